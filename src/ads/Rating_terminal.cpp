/*
 * Drives one conversation whose whole state is dialog_stage: a button handler sets the stage, and
 * UpdateInformation then redraws every label, the speech and the visible screens from it. Two
 * endless coroutines run beside the buttons. One measures the camera distance and writes
 * check_connection; the other reads that flag and the stage to decide whether to probe the
 * network. The stored key no_rating_save outlives the figure: two of the buttons write it, and the
 * spawner places no terminal once it exists.
 */
#include "ads/Rating_terminal.h"

#include <limits>

#include "ads/rating_terminal_texts.h"
#include "flow/player_name.h"
#include "flow/stored_keys.h"
#include "garage/garage_controller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/readable_fields.h"
#include "platform/net/link_service.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

// An unbound or destroyed target is skipped, so a template may leave out a part without stopping
// the rest of the redraw.
void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& ref, std::string text) {
  if (UiText* t = ref.get()) t->text = std::move(text);
}

// What each dialogue stage shows: rating, no, change mind, delete, offer screen, thanks.
struct StageView {
  bool rating, no, changemind, del, display, success;
};
// The row index is dialog_stage. Row 2 hides everything, so during the farewell neither the offer
// nor its buttons can be used while the figure waits to be removed.
constexpr StageView kStages[4] = {
    {true, true, false, false, true, false},
    {false, false, true, true, true, false},
    {false, false, false, false, false, false},
    {false, false, false, false, false, true},
};

}  // namespace

void Rating_terminal::Awake() {
  Expose("ButtonReview", [this] { ButtonReview(); });
  Expose("ButtonNo", [this] { ButtonNo(); });
  Expose("ButtonDelete", [this] { ButtonDelete(); });
  Expose("ButtonGoToGP", [this] { ButtonGoToGP(); });
  Expose("UpdateInformation", [this] { UpdateInformation(); });
}

// The stage, sex, name and garage must be in place before UpdateInformation, which reads all four.
// The coroutines come last because the distance check needs main_camera and effect_obj.
void Rating_terminal::Start() {
  sex_charact = store().GetInt(keys::sexual_character);
  dialog_stage = 0;
  check_connection = false;
  garage_controller = scene().Find("Garage_controller");
  main_camera = scene().Find("Main Camera");
  effect_obj = scene().Find("Effect_darkUI");
  player_name = LoadPlayerName(store());
  UpdateInformation();
  StartCoroutine(Check_player_distance(), "Check_player_distance");
  StartCoroutine(_netChecker(), "_netChecker");
}

// Language 1 is Russian. Another number, or a garage object or component that can't be found,
// gives English.
bool Rating_terminal::Russian() const {
  GameObject* g = garage_controller.get();
  const auto* garage = g ? g->GetComponent<Garage_controller>() : nullptr;
  return garage && garage->language_nomber == 1;
}

// Safe to repeat, since it derives everything from the current fields and changes none of them.
// Handlers must set dialog_stage before calling it, or the previous stage is drawn again.
void Rating_terminal::UpdateInformation() {
  const bool russian = Russian();
  const RatingTerminalLabels& l = RatingLabels(russian);
  SetText(text_term_display, l.term_display);
  SetText(text_button_no, l.button_no);
  SetText(text_button_delete, l.button_delete);
  SetText(text_button_rating, l.button_rating);
  SetText(text_button_changemind, l.button_changemind);
  SetText(text_no_connect, l.no_connect);
  SetText(text_button_to_gp, l.button_to_gp);
  SetText(text_dialog, RatingSpeech(russian, dialog_stage, sex_charact, player_name));
  // A stage outside 0 to 3 uses row 0, which keeps the array index in range. Stage 1, for example,
  // swaps the rating and no buttons for change mind and delete and leaves the offer screen on.
  const StageView& v = kStages[dialog_stage >= 0 && dialog_stage < 4 ? dialog_stage : 0];
  SetShown(Button_rating, v.rating);
  SetShown(Button_no, v.no);
  SetShown(Button_changemind, v.changemind);
  SetShown(Button_delete, v.del);
  SetShown(UI_terminal_display, v.display);
  SetShown(UI_display_success, v.success);
}

void Rating_terminal::PlayClick() {
  if (auto* source = gameObject()->GetComponent<AudioSource>()) {
    source->clip = click;
    source->Play();
  }
}

void Rating_terminal::OpenStorePage() {
  net::LinkService& links = net::LinkService::Of(engine());
  links.Open(links.settings().store_page);
}

// Goes straight to the thanks, without waiting to learn whether the player really rated. It
// doesn't write no_rating_save, so the terminal can be placed again later.
void Rating_terminal::ButtonReview() {
  OpenStorePage();
  if (Animator* a = Animator_human.get()) a->SetBool("dialog_success_pose", true);
  dialog_stage = 3;
  UpdateInformation();
  PlayClick();
}

void Rating_terminal::ButtonNo() {
  if (Animator* a = Animator_human.get()) a->SetBool("dialog_next_pose", true);
  dialog_stage = 1;
  UpdateInformation();
  PlayClick();
}

void Rating_terminal::ButtonDelete() {
  if (Animator* a = Animator_human.get()) a->SetBool("dialog_next_pose", true);
  dialog_stage = 2;
  UpdateInformation();
  // Written at once rather than after the six-second delay, so the choice is already recorded if
  // the scene ends before DeleteTerminal finishes.
  store().SetInt(keys::no_rating_save, 1);
  StartCoroutine(DeleteTerminal(), "DeleteTerminal");
  PlayClick();
}

// Leaves the dialogue stage and the figure as they are; the stored key only keeps the spawner from
// placing another one.
void Rating_terminal::ButtonGoToGP() {
  OpenStorePage();
  store().SetInt(keys::no_rating_save, 1);
  PlayClick();
}

Routine Rating_terminal::Check_player_distance() {
  while (true) {
    co_await WaitSeconds{kDistancePeriod};
    GameObject* cam = main_camera.get();
    // With no camera the distance counts as the largest float, which hides the interface and shows
    // the dark effect. Otherwise at 30 the interface is off and the effect on, at 10 both are on,
    // and at 5 only the interface is on.
    const float d = cam ? Distance(transform().position(), cam->transform().position())
                        : std::numeric_limits<float>::max();
    SetShown(effect_obj, d >= kDarkEffectDistance);
    // This flag is also the gate for _netChecker, so walking away stops new probes but not one
    // already under way.
    check_connection = d < kInterfaceDistance;
    SetShown(UI_rating_terminal, check_connection);
  }
}

Routine Rating_terminal::_netChecker() {
  // Each run probes (when near and still talking), waits 3 s and hands over to the next.
  while (true) {
    if (check_connection && dialog_stage < 2) {
      net::LinkService& links = net::LinkService::Of(engine());
      probe_ = net::WebRequestService::Of(engine()).Get(links.settings().probe_address);
      // The wait holds a bare pointer to the request, so probe_ must keep it alive until the
      // coroutine resumes and the error has been read.
      co_await WaitUntil{probe_.get()};
      const bool connected = probe_->error().empty();
      probe_.reset();
      // The stage may have moved on while the probe ran: stages 2 and 3 keep their screens.
      if (dialog_stage < 2) {
        SetShown(UI_display_no_connection, !connected);
        SetShown(UI_terminal_display, connected);
      }
      log().Info(connected ? "connection" : "no connection");
    }
    // Stands outside the condition so that the loop also pauses when no probe is due; otherwise it
    // would spin without ever giving the frame back.
    co_await WaitSeconds{kProbePause};
  }
}

Routine Rating_terminal::DeleteTerminal() {
  co_await WaitSeconds{kDeleteDelay};
  scene().Destroy(gameObject());
}

// HasKey tests only that the key exists, so even a stored 0 would block the terminal. An empty
// list must be turned away before the draw, as there would be no index to pick.
void Rating_terminal_spawn::Start() {
  if (store().HasKey(keys::no_rating_save) || spawn_terminal_points.empty() || !terminal) return;
  const int n = static_cast<int>(spawn_terminal_points.size());
  spawn_point = spawn_terminal_points[static_cast<size_t>(random().Range(0, n))];
  GameObject* at = spawn_point.get();
  if (!at) return;
  scene().Instantiate(*terminal, at->transform().position(), at->transform().rotation());
}

const FieldTable* Rating_terminal::readable_fields() const {
  // Built on the first call and kept for the life of the program, so the returned pointer stays
  // valid.
  static const FieldTable kFields = {
      ZV_FIELD(Rating_terminal, dialog_stage),     ZV_FIELD(Rating_terminal, sex_charact),
      ZV_FIELD(Rating_terminal, check_connection), ZV_FIELD(Rating_terminal, player_name),
      ZV_FIELD(Rating_terminal, main_camera),      ZV_FIELD(Rating_terminal, effect_obj),
  };
  return &kFields;
}

const FieldTable* Rating_terminal_spawn::readable_fields() const {
  static const FieldTable kFields = {ZV_FIELD(Rating_terminal_spawn, spawn_point)};
  return &kFields;
}

}  // namespace zv::game
