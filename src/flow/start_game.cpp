/*
 * Runs the main menu as three screens chosen by flags: the idle menu, the character choice and the
 * name entry. Start sets the flags and texts, the button methods switch the flags, and Update
 * reads them each frame to show the matching screen, so the buttons make no screen calls of their
 * own. Camera movement passes from the idle drift in Update to a coroutine once a character is
 * chosen. A new game's character, continue mark and name go to the store before the city scene is
 * loaded.
 */
#include "flow/start_game.h"

#include <algorithm>

#include "flow/language_default.h"
#include "flow/stored_keys.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"
#include "platform/net/link_service.h"
#include "platform/store/store.h"
#include "platform/ui/utf8_text.h"

namespace zv::game {

namespace {

void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& t, const std::string& s) {
  if (UiText* text = t.get()) text->text = s;
}

// The share of the remaining way to cover this frame: rate 0.05 at 0.02 s gives 0.001. The clamp
// keeps a very long frame from overshooting the target.
float GlideFactor(float rate, float dt) { return std::clamp(rate * dt, 0.0f, 1.0f); }

// Pairs a text field with its two wordings. The pointer to member lets one constant table serve
// without an instance; FillTexts applies it to this.
struct MenuWords {
  Ref<UiText> Start_game::*target;
  const char* russian;
  const char* english;
};

constexpr MenuWords kMenuWords[] = {
    {&Start_game::text_game_name, "Зорване", "ZORVANE"},
    {&Start_game::text_button_continue, "продолжить", "continue"},
    {&Start_game::text_button_newgame, "новая игра", "new game"},
    {&Start_game::text_button_othergames, "другие игры", "other games"},
    {&Start_game::text_choose_character, "выбери персонажа", "choose a character"},
    {&Start_game::text_error_name, "введите имя", "enter your name"},
    {&Start_game::text_header_choose_name, "выбери имя", "choose a name"},
    {&Start_game::text_button_name_select, "выбрать", "select"},
};

}  // namespace

void Start_game::Awake() {
  Expose("ButtonContinueGame", [this] { ButtonContinueGame(); });
  Expose("ButtonNewGame", [this] { ButtonNewGame(); });
  Expose("ButtonOtherGames", [this] { ButtonOtherGames(); });
  Expose("ButtonNextAdvice", [this] { ButtonNextAdvice(); });
  Expose("ButtonChoose", [this](std::string_view arg) {
    ButtonChoose(arg == "1" ? 1 : arg == "2" ? 2 : 0);  // 0 picks no one, as an unbound button
  });
  Expose("ButtonStartGame", [this] { ButtonStartGame(); });
  Expose("InputError", [this] { InputError(); });
  ExposeRoutine("Move_camera_to_human", [this] { return Move_camera_to_human(); });
  ExposeRoutine("Animation_choose_man", [this] { return Animation_choose_man(); });
  ExposeRoutine("Animation_choose_woman", [this] { return Animation_choose_woman(); });
}

void Start_game::Start() {
  // Must come first: Advices and FillTexts both choose by language_nomber.
  language_nomber = LoadOrDefaultLanguage(store(), engine().device().system_language);
  const int n = static_cast<int>(Advices().size());
  advice_nomber = random().Range(0, n);
  last_advice_nomber = advice_nomber;
  ShowAdvice(advice_nomber);
  FillTexts();
  main_menu = true;
  choose_menu = choose_menu_selected = choose_man = choose_woman = false;
  // Uses the same key that ButtonContinueGame tests, so the dimmed colour goes with a button that
  // does nothing.
  if (UiText* t = text_button_continue.get()) {
    t->color = store().HasKey(keys::continue_save) ? kContinueShown : kContinueDimmed;
  }
  cam_move_timer = 0;
  if (GameObject* cam = Main_camera.get()) {
    if (GameObject* p0 = camera_default_point0.get()) {
      cam->transform().set_position(p0->transform().position());
    }
  }
  SetShown(input_error_text, false);
}

// Any value but 1 selects the English tips, while FillTexts leaves the words untouched for values
// other than 0 and 1.
const std::vector<std::string>& Start_game::Advices() const {
  return language_nomber == 1 ? ru_advices : en_advices;
}

void Start_game::ShowAdvice(int index) {
  const auto& tips = Advices();
  // With an empty tip list no index passes, and the text stays as it was.
  if (index >= 0 && index < static_cast<int>(tips.size())) {
    SetText(text_advice, tips[static_cast<size_t>(index)]);
  }
}

void Start_game::FillTexts() {
  if (language_nomber != 1 && language_nomber != 0) return;
  const bool russian = language_nomber == 1;
  for (const MenuWords& w : kMenuWords) SetText(this->*w.target, russian ? w.russian : w.english);
}

void Start_game::Update() {
  const float dt = delta_time();
  ErrorLineStep(dt);
  if (main_menu) IdleCameraStep(dt);
  if (choose_menu) {
    ShowScreens(false, true, false, true);
    GameObject* cam = Main_camera.get();
    GameObject* point = camera_choosemenu_point.get();
    if (cam && point) {
      // Holds the camera at the choice viewpoint until someone is chosen; from then on
      // Move_camera_to_human sets the position.
      if (!choose_man && !choose_woman)
        cam->transform().set_position(point->transform().position());
      cam->transform().set_local_euler_angles(point->transform().local_euler_angles());
    }
  }
  if (choose_menu_selected) ShowScreens(false, false, true, true);
}

void Start_game::ErrorLineStep(float dt) {
  if (!input_error) return;
  SetShown(input_error_text, true);
  input_error_timer += dt;
  if (input_error_timer > 0.1f) {
    if (GameObject* o = input_error_text.get()) {
      if (auto* t = o->GetComponentInChildren<UiText>()) {
        t->color = {kErrorColor.r, kErrorColor.g, kErrorColor.b, input_error_text_a};
      }
    }
    // The clamp stops at exactly 0, which the test below takes as the end of the fade.
    input_error_text_a = std::clamp(input_error_text_a - 0.6f * dt, 0.0f, 1.0f);
  }
  if (input_error_text_a <= 0) {
    SetShown(input_error_text, false);
    input_error = false;
  }
}

// One cycle lasts 50 s: 25 s toward point 1, 25 s back toward point 0, then the timer starts
// again. The glides cover a share of the remaining way, so a leg never quite arrives; at ordinary
// frame rates 25 s at rate 0.05 closes about 71% of the distance.
void Start_game::IdleCameraStep(float dt) {
  cam_move_timer += dt;
  // At exactly the half period both glides run, first toward point 1, then back toward 0.
  if (cam_move_timer <= kDriftHalfPeriod) GlideCamera(camera_default_point1, dt);
  if (cam_move_timer >= kDriftHalfPeriod && cam_move_timer < 2 * kDriftHalfPeriod) {
    GlideCamera(camera_default_point0, dt);
  }
  if (cam_move_timer > 2 * kDriftHalfPeriod) cam_move_timer = 0;
  ShowScreens(true, false, false, false);
}

void Start_game::GlideCamera(const ObjectRef& target, float dt) {
  GameObject* cam = Main_camera.get();
  GameObject* point = target.get();
  if (!cam || !point) return;
  Transform& t = cam->transform();
  const Vec3 p = t.position();
  t.set_position(p + (point->transform().position() - p) * GlideFactor(0.05f, dt));
  // Angle by angle on the values as read, the way the drift has always eased.
  const Vec3 e = t.local_euler_angles();
  t.set_local_euler_angles(e +
                           (point->transform().local_euler_angles() - e) * GlideFactor(0.06f, dt));
}

// Sets all five objects on each call, so showing one screen also hides what the previous one left
// visible. The two characters share one flag and appear together.
void Start_game::ShowScreens(bool main, bool choice, bool name, bool characters) {
  SetShown(UI_main_start, main);
  SetShown(UI_choose_character, choice);
  SetShown(UI_choose_character_name, name);
  SetShown(MainCharacter_man, characters);
  SetShown(MainCharacter_woman, characters);
}

void Start_game::PlayClick() {
  auto* source = gameObject()->GetComponent<AudioSource>();
  if (!source) return;
  source->clip = click_sound;
  source->Play();
}

void Start_game::ButtonContinueGame() {
  if (!store().HasKey(keys::continue_save)) return;
  PlayClick();
  engine().LoadScene(kCityScene);
}

void Start_game::ButtonNewGame() {
  PlayClick();
  Store& s = store();
  // Has to be read before DeleteAll. Just the key's presence is kept; whatever value it held, it
  // comes back as 1.
  const bool no_rating = s.HasKey(keys::no_rating_save);
  s.DeleteAll();
  if (no_rating) s.SetInt(keys::no_rating_save, 1);
  main_menu = false;
  choose_menu = true;
  choose_menu_selected = false;
}

void Start_game::ButtonOtherGames() {
  PlayClick();
  net::LinkService& links = net::LinkService::Of(engine());
  // A link set on the component wins over the configured one.
  links.Open(other_games_link.empty() ? links.settings().other_games : other_games_link);
}

void Start_game::ButtonNextAdvice() {
  PlayClick();
  const int n = static_cast<int>(Advices().size());
  advice_nomber = random().Range(0, n);
  // Redraws at most three times, so a list with a single tip cannot loop forever. If all four
  // draws repeat the last tip, the shown text stays; with two equally likely tips that happens
  // once in 16 presses.
  for (int again = 0; again < 3 && advice_nomber == last_advice_nomber; ++again) {
    advice_nomber = random().Range(0, n);
  }
  if (advice_nomber != last_advice_nomber) {
    ShowAdvice(advice_nomber);
    last_advice_nomber = advice_nomber;
  }
}

// Records the chosen character, starts the dance and the camera glide, and moves on to the name
// screen. The choose_man or choose_woman flag has to be set before the glide starts, because
// Move_camera_to_human picks its target from it.
void Start_game::ButtonChoose(int sexual) {
  PlayClick();
  if (sexual == 2) {
    choose_woman = true;
    player_name = "Karina";
    store().SetInt(keys::sexual_character, 2);
    StartCoroutine(Animation_choose_woman(), "Animation_choose_woman");
  } else if (sexual == 1) {
    choose_man = true;
    player_name = "Kostya";
    store().SetInt(keys::sexual_character, 1);
    StartCoroutine(Animation_choose_man(), "Animation_choose_man");
  }
  // The field starts with the character's default name, so the player can go on without typing.
  if (UiInputField* f = name_field.get()) f->SetText(player_name);
  StartCoroutine(Move_camera_to_human(), "Move_camera_to_human");
  // Clearing both flags stops Update from driving the camera, which would otherwise work against
  // the glide.
  main_menu = false;
  choose_menu = false;
  choose_menu_selected = true;
  store().SetInt(keys::continue_save, 1);
}

void Start_game::ButtonStartGame() {
  PlayClick();
  if (UiInputField* f = name_field.get()) player_name = f->text();
  // Counts code points, not bytes: two Cyrillic letters take four bytes in UTF-8 but are still too
  // short. A refused name is neither stored nor followed by a scene load.
  if (utf8::CountCodePoints(player_name) < kMinNameLength) {
    InputError();
    return;
  }
  store().SetString(keys::playername_save, player_name);
  engine().LoadScene(kCityScene);
}

// Restarts the fade from full opacity, so another refusal during a fade shows the line clearly
// again. Update does the rest through ErrorLineStep.
void Start_game::InputError() {
  input_error_timer = 0;
  input_error_text_a = 1;
  if (GameObject* o = input_error_text.get()) {
    if (auto* t = o->GetComponentInChildren<UiText>()) t->color = kErrorColor;
  }
  input_error = true;
}

// Moves the camera in a straight line from the choice viewpoint to the chosen character's; step 25
// is the halfway point. References are resolved anew at each step, and a step with one missing
// moves nothing but still waits. Rotation is left as it was.
Routine Start_game::Move_camera_to_human() {
  // 51 placements, t = 0, 0.02, ..., 1 (counted in steps so the last one lands on 1).
  for (int step = 0; step <= 50; ++step) {
    const float t = std::min(static_cast<float>(step) * 0.02f, 1.0f);
    GameObject* cam = Main_camera.get();
    GameObject* from = camera_choosemenu_point.get();
    GameObject* to = choose_man     ? camera_man_point.get()
                     : choose_woman ? camera_woman_point.get()
                                    : nullptr;
    if (cam && from && to) {
      cam->transform().set_position(
          Lerp(from->transform().position(), to->transform().position(), t));
    }
    co_await WaitSeconds{0.01};
  }
}

// Raises one dance flag for 0.1 s and lowers it again. The reference is taken by value so that the
// coroutine keeps its own copy across the wait, and it is resolved again afterwards in case the
// animator has gone.
Routine Start_game::Dance(Ref<Animator> animator) {
  const int r = random().Range(0, 30);
  // Draws 0 to 10 give dance_1, 11 to 20 dance_2 and higher ones dance_3.
  const char* flag = r <= 10 ? "dance_1" : r <= 20 ? "dance_2" : "dance_3";
  if (Animator* a = animator.get()) a->SetBool(flag, true);
  co_await WaitSeconds{0.1};
  if (Animator* a = animator.get()) a->SetBool(flag, false);
}

Routine Start_game::Animation_choose_man() { return Dance(Animator_man); }
Routine Start_game::Animation_choose_woman() { return Dance(Animator_woman); }

const FieldTable* Start_game::readable_fields() const {
  // Lists the menu's state, not its scene bindings. Being static, the table is built once and the
  // returned pointer stays valid.
  static const FieldTable kFields = {
      ZV_FIELD(Start_game, main_menu),
      ZV_FIELD(Start_game, choose_menu),
      ZV_FIELD(Start_game, choose_menu_selected),
      ZV_FIELD(Start_game, choose_man),
      ZV_FIELD(Start_game, choose_woman),
      ZV_FIELD(Start_game, player_name),
      ZV_FIELD(Start_game, input_error),
      ZV_FIELD(Start_game, input_error_timer),
      ZV_FIELD(Start_game, input_error_text_a),
      ZV_FIELD(Start_game, cam_move_timer),
      ZV_FIELD(Start_game, language_nomber),
      ZV_FIELD(Start_game, advice_nomber),
      ZV_FIELD(Start_game, last_advice_nomber),
  };
  return &kFields;
}

}  // namespace zv::game
