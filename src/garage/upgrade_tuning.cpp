/*
 * Turns presses in the tuning menu into stored choices, charges the wallet where a price applies
 * and redraws the menu. Start loads choices, locks and purchases from the store before anything is
 * drawn; after that a press goes through payment, the member field, the store and FinishSelection,
 * in that order. Wheels and spoilers are paid for once and then reselected for nothing, while
 * colour, tint and suspension cost their price on each press. InsertAllParametrs redraws from the
 * members alone, and through DrawWheels it also puts the chosen wheel set on the cars.
 */
#include "garage/upgrade_tuning.h"

#include <algorithm>
#include <string>

#include "flow/stored_keys.h"
#include "flow/wallet.h"
#include "garage/garage_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/readable_fields.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

constexpr Color kTabOn{1, 1, 1, 1};
constexpr Color kTabOff{0.5f, 0.5f, 0.5f, 1};

void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& ref, std::string value) {
  if (UiText* t = ref.get()) t->text = std::move(value);
}

// Reads the leading number of a button's argument: "5" gives 5. Text with no number in front, or
// one too large for an int, makes stoi throw and gives 0.
int ArgInt(std::string_view arg) {
  try {
    return std::stoi(std::string(arg));
  } catch (...) {
    return 0;
  }
}

// Shows every button of a group except the chosen one, and only the chosen one's mark.
template <size_t N>
void DrawChoice(const std::array<ObjectRef, N>& buttons, const std::array<ObjectRef, N>& marks,
                int first, int last, int chosen) {
  // A choice outside the group leaves its buttons and marks as they were. With 1..6 and choice 3,
  // button 3 gives way to mark 3 and the other five show buttons without marks.
  if (chosen < first || chosen > last) return;
  for (int i = first; i <= last; ++i) {
    SetShown(buttons[static_cast<size_t>(i)], i != chosen);
    SetShown(marks[static_cast<size_t>(i)], i == chosen);
  }
}

}  // namespace

// Holds only until Start, which sets these flags again from the store.
Upgrade_tuning::Upgrade_tuning() {
  unlock_spoiler[2] = true;
  unlock_spoiler[3] = true;
}

void Upgrade_tuning::Awake() {
  Expose("button_select_menu_changewheels", [this] { button_select_menu_changewheels(); });
  Expose("button_select_menu_changecolors", [this] { button_select_menu_changecolors(); });
  Expose("button_select_menu_changetinted", [this] { button_select_menu_changetinted(); });
  Expose("button_select_menu_changesuspens", [this] { button_select_menu_changesuspens(); });
  Expose("button_select_menu_changespoiler", [this] { button_select_menu_changespoiler(); });
  // Wheel and spoiler buttons have one exposed name per number, so the loop variable is captured
  // by value; colour, tint and suspension share one name each and get their number as text.
  for (int set = 1; set <= 6; ++set) {
    Expose("button_select_wheel_0" + std::to_string(set),
           [this, set] { button_select_wheel(set); });
  }
  Expose("button_select_color", [this](std::string_view a) { button_select_color(ArgInt(a)); });
  Expose("button_select_tinted", [this](std::string_view a) { button_select_tinted(ArgInt(a)); });
  Expose("button_select_suspension",
         [this](std::string_view a) { button_select_suspension(ArgInt(a)); });
  Expose("button_select_no_spoiler", [this] { button_select_no_spoiler(); });
  for (int s = 1; s <= 3; ++s) {
    Expose("button_select_spoiler_" + std::to_string(s), [this, s] { button_select_spoiler(s); });
  }
  Expose("InsertAllParametrs", [this] { InsertAllParametrs(); });
  Expose("DapCar", [this] { DapCar(); });
}

void Upgrade_tuning::Start() {
  Store& s = store();
  // A choice that was never stored counts as 1, the first entry of its group.
  auto choice = [&s](const char* key) { return s.HasKey(key) ? s.GetInt(key) : 1; };
  my_wheels = choice(keys::my_wheels_save);
  my_color = choice(keys::my_color_save);
  my_suspension = choice(keys::my_suspension_save);
  my_tinted = choice(keys::my_tinted_save);
  my_spoiler = choice(keys::my_spoiler_save);
  random_color_r = s.GetFloat(keys::random_color_r_save);
  random_color_g = s.GetFloat(keys::random_color_g_save);
  random_color_b = s.GetFloat(keys::random_color_b_save);

  // Only the presence of the key counts, not its value: a part is locked as long as its key is
  // missing. Purchases below are read the same way, a present key meaning bought.
  for (int set = 3; set <= 6; ++set) {
    unlock_wheel[static_cast<size_t>(set)] = !s.HasKey(keys::UnlockWheel(set));
  }
  for (int sp = 2; sp <= 3; ++sp) {
    unlock_spoiler[static_cast<size_t>(sp)] = !s.HasKey(keys::UnlockSpoiler(sp));
  }
  for (int set = 2; set <= 6; ++set) {
    wheel_purchased[static_cast<size_t>(set)] = s.HasKey(keys::WheelPurchased(set));
  }
  for (int sp = 1; sp <= 3; ++sp) {
    spoiler_purchased[static_cast<size_t>(sp)] = s.HasKey(keys::SpoilerPurchased(sp));
  }

  // Must follow the loading above, since it draws from those members. It also applies the wheels,
  // so no wheel call stands among the Assign calls below.
  InsertAllParametrs();
  SearchWheelsCollidersOnScene();
  AssignColor();
  AssignTinted();
  AssignSuspension();
  AssignSpoiler();
  PlaceGarageCar();

  for (int set = 2; set <= 5; ++set) {
    SetText(text_cost_moneys_wheel[static_cast<size_t>(set)],
            std::to_string(cost_wheel[static_cast<size_t>(set)]));
  }
  for (int sp = 1; sp <= 3; ++sp) {
    SetText(text_cost_moneys_spoiler[static_cast<size_t>(sp)],
            std::to_string(cost_spoiler[static_cast<size_t>(sp)]));
  }
}

// Looked up on the same object at each call; null when there is none, so callers test it before
// use.
Garage_controller* Upgrade_tuning::garage() const {
  return gameObject()->GetComponent<Garage_controller>();
}

// There is one source for all sounds of the menu, so a new clip replaces the one before it.
// Without a source the menu works silently.
void Upgrade_tuning::Play(const std::string& clip) {
  auto* source = gameObject()->GetComponent<AudioSource>();
  if (!source) return;
  source->clip = clip;
  source->Play();
}

// Exactly one page stays on: its panel is shown with icon and label in white, and the other four
// are hidden with theirs in half grey.
void Upgrade_tuning::SelectPage(Page page) {
  Play(click_sound);
  for (int p = 0; p < kPageCount; ++p) {
    const bool on = p == page;
    SetShown(page_panels[static_cast<size_t>(p)], on);
    if (UiImage* icon = page_icons[static_cast<size_t>(p)].get())
      icon->color = on ? kTabOn : kTabOff;
    if (UiText* text = page_texts[static_cast<size_t>(p)].get())
      text->color = on ? kTabOn : kTabOff;
  }
  InsertAllParametrs();
  if (Garage_controller* g = garage()) g->InsertAllText();
}

// The caller has already set and stored its choice. Colour, tint and suspension are applied by
// their callers, the spoiler here, and the wheels inside InsertAllParametrs.
void Upgrade_tuning::FinishSelection(bool spoiler) {
  if (spoiler) AssignSpoiler();
  DapCar();
  InsertAllParametrs();
  if (Garage_controller* g = garage()) g->InsertAllText();
}

void Upgrade_tuning::button_select_wheel(int set) {
  if (set < 1 || set > 6) return;
  const size_t i = static_cast<size_t>(set);
  if (set == 1 || wheel_purchased[i]) {
    Play(install_sound);
  } else {
    // Payment comes before any change, so a refused purchase opens the shop and leaves the choice,
    // the flag and the store alone. Set 3, for example, costs 2500 at first; once its flag is set,
    // later presses skip this branch.
    if (!Wallet::Spend(store(), {cost_wheel[i], 0})) {
      if (Garage_controller* g = garage()) g->button_shop_enter();
      return;
    }
    wheel_purchased[i] = true;
    store().SetInt(keys::WheelPurchased(set), 1);
    Play(purchased_sound);
  }
  my_wheels = set;
  store().SetInt(keys::my_wheels_save, my_wheels);
  FinishSelection(false);
}

// Removing the spoiler costs nothing and keeps the purchases, so a bought one can be put back
// free.
void Upgrade_tuning::button_select_no_spoiler() {
  Play(install_sound);
  my_spoiler = 1;
  store().SetInt(keys::my_spoiler_save, my_spoiler);
  FinishSelection(true);
}

void Upgrade_tuning::button_select_spoiler(int spoiler) {
  if (spoiler < 1 || spoiler > 3) return;
  const size_t i = static_cast<size_t>(spoiler);
  if (spoiler_purchased[i]) {
    Play(install_sound);
  } else {
    if (!Wallet::Spend(store(), {cost_spoiler[i], 0})) {
      if (Garage_controller* g = garage()) g->button_shop_enter();
      return;
    }
    spoiler_purchased[i] = true;
    store().SetInt(keys::SpoilerPurchased(spoiler), 1);
    Play(purchased_sound);
  }
  // Choice 1 means no spoiler, so spoiler 1 is stored as choice 2 and spoiler 3 as choice 4.
  my_spoiler = spoiler + 1;
  store().SetInt(keys::my_spoiler_save, my_spoiler);
  FinishSelection(true);
}

// Compares only and takes no money; the caller spends afterwards. A balance equal to the price is
// enough: 300 pays for a colour at 300, 299 opens the shop.
bool Upgrade_tuning::CanPayOrOpenShop(int32_t price) {
  if (Wallet::moneys < price) {
    if (Garage_controller* g = garage()) g->button_shop_enter();
    return false;
  }
  return true;
}

void Upgrade_tuning::button_select_color(int nomber_color) {
  if (!CanPayOrOpenShop(cost_all_colors)) return;
  Play(painting_sound);
  Wallet::Spend(store(), {cost_all_colors, 0});
  // Choice 5 is the random colour. Its three parts are drawn anew on each press and stored, so the
  // same colour can be loaded at the next start; choices 1..4 leave the last drawn parts as they
  // are.
  if (nomber_color == 5) {
    random_color_r = static_cast<float>(random().Range(0, 100));
    random_color_g = static_cast<float>(random().Range(0, 100));
    random_color_b = static_cast<float>(random().Range(0, 100));
    store().SetFloat(keys::random_color_r_save, random_color_r);
    store().SetFloat(keys::random_color_g_save, random_color_g);
    store().SetFloat(keys::random_color_b_save, random_color_b);
  }
  my_color = nomber_color;
  store().SetInt(keys::my_color_save, my_color);
  // Comes after the colour members are set, so that the new choice is the one applied.
  AssignColor();
  FinishSelection(false);
}

void Upgrade_tuning::button_select_tinted(int nomber_tinted) {
  if (!CanPayOrOpenShop(cost_all_tinted)) return;
  Play(click_sound);
  Wallet::Spend(store(), {cost_all_tinted, 0});
  my_tinted = nomber_tinted;
  store().SetInt(keys::my_tinted_save, my_tinted);
  AssignTinted();
  FinishSelection(false);
}

void Upgrade_tuning::button_select_suspension(int nomber_suspens) {
  if (!CanPayOrOpenShop(cost_all_suspens)) return;
  Play(install_sound);
  Wallet::Spend(store(), {cost_all_suspens, 0});
  my_suspension = nomber_suspens;
  store().SetInt(keys::my_suspension_save, my_suspension);
  AssignSuspension();
  FinishSelection(false);
}

// Picks the language first, because the Draw methods below copy select_text_multilang into their
// labels. Language 1 gives Russian; any other, or no garage controller, gives English.
void Upgrade_tuning::InsertAllParametrs() {
  Garage_controller* g = garage();
  const bool russian = g && g->language_nomber == 1;
  select_text_multilang = russian ? select_text_rus : select_text_eng;
  SetText(text_nospoiler_select, russian ? "убрать" : "demount");
  DrawWheels();
  DrawColors();
  DrawTintAndSuspension();
  DrawSpoilers();
}

// A stored choice outside 1..6 is brought into range here, where it is applied, like every
// other choice: otherwise no set would be chosen and both cars would keep all six.
void Upgrade_tuning::DrawWheels() {
  my_wheels = std::clamp(my_wheels, 1, 6);
  ShowWheelSet(my_wheels);
  DrawChoice(Button_select_wheel, Image_ok_corner_wheel, 1, 6, my_wheels);
  for (size_t set = 3; set <= 6; ++set) {
    SetShown(Image_block_corner_wheel[set], unlock_wheel[set]);
    // Has to come after DrawChoice, which shows every button but the chosen one and would bring a
    // locked set's button back.
    if (unlock_wheel[set]) SetShown(Button_select_wheel[set], false);
  }
  // Set 1 is free and has no price panel, so its label is written without a purchase check.
  SetText(text_wheel_select[1], select_text_multilang);
  for (size_t set = 2; set <= 6; ++set) {
    SetShown(panel_cost_in_wheel[set], !wheel_purchased[set]);
    SetText(text_wheel_select[set], wheel_purchased[set] ? select_text_multilang : "");
  }
}

void Upgrade_tuning::DrawColors() {
  // The random colour has no mark of its own: with choice 5 all four fixed colours are offered and
  // none is marked. The random button stays shown even then, so another colour can be rolled.
  if (my_color >= 1 && my_color <= 4) {
    DrawChoice(Button_select_color, Image_ok_corner_color, 1, 4, my_color);
  } else if (my_color == 5) {
    for (size_t c = 1; c <= 4; ++c) {
      SetShown(Button_select_color[c], true);
      SetShown(Image_ok_corner_color[c], false);
    }
  }
  SetShown(Button_select_colorrandom, true);
  const std::string price = std::to_string(cost_all_colors);
  for (size_t c = 1; c <= 4; ++c) SetText(text_cost_moneys_color[c], price);
  SetText(text_cost_moneys_colorrandom, price);
}

// Nothing is ever owned here, so prices are written for all three choices, the current one
// included.
void Upgrade_tuning::DrawTintAndSuspension() {
  DrawChoice(Button_select_tinted, Image_ok_corner_tinted, 1, 3, my_tinted);
  const std::string tint_price = std::to_string(cost_all_tinted);
  for (size_t t = 1; t <= 3; ++t) SetText(text_cost_moneys_tinted[t], tint_price);
  DrawChoice(Button_select_suspens, Image_ok_corner_suspens, 1, 3, my_suspension);
  const std::string suspension_price = std::to_string(cost_all_suspens);
  for (size_t t = 1; t <= 3; ++t) SetText(text_cost_moneys_suspens[t], suspension_price);
}

// Two numberings meet here: buttons and marks go by choice, locks, prices and labels by spoiler.
// With my_spoiler at 3, mark 3 is shown, while the label of that same part is
// text_spoiler_select[2].
void Upgrade_tuning::DrawSpoilers() {
  DrawChoice(Button_select_spoiler, Image_ok_corner_spoiler, 1, 4, my_spoiler);
  for (size_t sp = 2; sp <= 3; ++sp) {
    SetShown(Image_block_corner_spoiler[sp], unlock_spoiler[sp]);
    // The spoiler's button is the choice after it (choice 1 is "no spoiler").
    if (unlock_spoiler[sp]) SetShown(Button_select_spoiler[sp + 1], false);
  }
  for (size_t sp = 1; sp <= 3; ++sp) {
    SetShown(panel_cost_in_spoiler[sp], !spoiler_purchased[sp]);
    SetText(text_spoiler_select[sp], spoiler_purchased[sp] ? select_text_multilang : "");
  }
}

// The table is built on the first call and shared by all instances, so the returned pointer stays
// valid.
const FieldTable* Upgrade_tuning::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Upgrade_tuning, my_wheels),         ZV_FIELD(Upgrade_tuning, my_color),
      ZV_FIELD(Upgrade_tuning, my_suspension),     ZV_FIELD(Upgrade_tuning, my_tinted),
      ZV_FIELD(Upgrade_tuning, my_spoiler),        ZV_FIELD(Upgrade_tuning, random_color_r),
      ZV_FIELD(Upgrade_tuning, random_color_g),    ZV_FIELD(Upgrade_tuning, random_color_b),
      ZV_FIELD(Upgrade_tuning, cost_wheel),        ZV_FIELD(Upgrade_tuning, cost_spoiler),
      ZV_FIELD(Upgrade_tuning, cost_all_colors),   ZV_FIELD(Upgrade_tuning, cost_all_tinted),
      ZV_FIELD(Upgrade_tuning, cost_all_suspens),  ZV_FIELD(Upgrade_tuning, unlock_wheel),
      ZV_FIELD(Upgrade_tuning, unlock_spoiler),    ZV_FIELD(Upgrade_tuning, wheel_purchased),
      ZV_FIELD(Upgrade_tuning, spoiler_purchased), ZV_FIELD(Upgrade_tuning, select_text_multilang),
  };
  return &kFields;
}

}  // namespace zv::game
