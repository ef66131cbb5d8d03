// The garage's interface, laid out as a phone game's garage on the 1920x1080 canvas: a
// header with the avatar, the menu title and the wallet; the feature bars on the left; the
// main menu's big buttons; the upgrade cards with their level marks and price panels; the
// shop and settings sheets; the fade overlays. On the game interface: the garage button, the
// wallet, the part-found panel. Sprites are names the renderer draws in code.
#include <string>

#include "garage/garage_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

constexpr Color kSheet{0.07f, 0.09f, 0.13f, 0.92f};
constexpr Color kCard{0.13f, 0.16f, 0.22f, 0.95f};
constexpr Color kButton{0.12f, 0.5f, 0.95f, 1};
constexpr Color kAccent{1, 0.58f, 0.1f, 1};
constexpr Color kGreen{0.22f, 0.86f, 0.32f, 1};
constexpr Color kSlot{0.28f, 0.3f, 0.36f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};

using game::Garage_controller;

// Pivot follows anchor, so a child is placed by the same point on itself and on its parent. The
// header's wallet at {1, 0.5} with x = -170 ends 170 left of the bar's right edge, which leaves
// room for the settings button taking 24 to 144 from that edge.
GameObject* Rect(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                 Vec2 size, int order = 0) {
  GameObject* o = s.CreateObject(name, parent);
  auto* r = o->AddComponent<UiRect>();
  r->anchor = anchor;
  r->pivot = anchor;
  r->position = pos;
  r->size = size;
  r->order = order;
  return o;
}

GameObject* Image(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                  Vec2 size, Color color, const std::string& sprite = "") {
  GameObject* o = Rect(s, name, parent, anchor, pos, size);
  auto* image = o->AddComponent<UiImage>();
  image->color = color;
  image->sprite = sprite;
  return o;
}

UiText* Text(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
             Vec2 size, float font, std::string text, Color color = kWhite,
             UiText::Align align = UiText::Align::kCenter) {
  GameObject* o = Rect(s, name, parent, anchor, pos, size, 1);
  auto* t = o->AddComponent<UiText>();
  t->text = std::move(text);
  t->font_size = font;
  t->color = color;
  t->align = align;
  return t;
}

// The press is kept as a component, an operation name and an argument string, so an operation
// renamed in the target must be renamed here too; a mismatch would not stop the build. A null
// target leaves on_click as the new component has it, which the shop's first slot relies on.
GameObject* Button(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                   Vec2 size, Color color, const std::string& sprite, Component* target,
                   const std::string& operation, const std::string& argument = "") {
  GameObject* o = Image(s, name, parent, anchor, pos, size, color, sprite);
  auto* b = o->AddComponent<UiButton>();
  if (target) b->on_click = {target, operation, argument};
  return o;
}

// A money or gold-part amount: its icon and its number.
UiText* Amount(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
               const char* icon, float font, const std::string& text) {
  // The row ends at 258 of the box's 260 whatever the font: the number starts at font + 18 and is
  // 240 - font wide. At 44 the icon is 52 wide and the number begins at 62, 10 after it.
  GameObject* box = Rect(s, name + "_box", parent, anchor, pos, {260, font + 20});
  Image(s, name + "_icon", box, {0, 0.5f}, {0, 0}, {font + 8, font + 8}, kWhite, icon);
  return Text(s, name, box, {0, 0.5f}, {font + 18, 0}, {240 - font, font + 16}, font, text, kWhite,
              UiText::Align::kLeft);
}

GameObject* Overlay(Scene& s, const char* name, GameObject* parent) {
  GameObject* o = Image(s, name, parent, kCentre, {0, 0}, {1920, 1080}, {0, 0, 0, 1});
  // Order 100 lies above the shop's 10, the settings' 11 and the part-found panel's 20, so a fade
  // covers open sheets. With raycast_target off, the overlay is not itself a target for presses.
  o->GetComponent<UiRect>()->order = 100;
  o->GetComponent<UiRect>()->full_screen = true;
  o->GetComponent<UiImage>()->raycast_target = false;
  o->SetActive(false);
  return o;
}

void BuildHeader(Scene& s, GameObject& root, Garage_controller& g) {
  GameObject* bar =
      Image(s, "garage_header", &root, {0.5f, 1}, {0, 0}, {0, 130}, kSheet, "header_bar");
  // The width of 0 given in the size is made up by stretch_width, so the bar follows its parent's
  // width and the height of 130 is the part of the size that counts.
  bar->GetComponent<UiRect>()->stretch_width = true;
  g.avatar_image =
      Image(s, "avatar_image", bar, {0, 0.5f}, {24, 0}, {104, 104}, kWhite, "avatar_frame")
          ->GetComponent<UiImage>();
  g.text_player_name = Text(s, "text_player_name", bar, {0, 0.5f}, {140, 22}, {300, 50}, 34,
                            "Player", kWhite, UiText::Align::kLeft);

  // Three title modes; exactly one label and its icon show.
  g.my_garage_avatar = Rect(s, "my_garage_avatar", bar, {0, 0.5f}, {470, 0}, {84, 84});
  // The icon is a child of an empty rectangle and its image component is kept apart, so the sprite
  // can be changed without touching the object that is switched on and off. maingarage_icon is
  // read now and must hold its sprite name before the build.
  g.maingarage_image = Image(s, "maingarage_image", g.my_garage_avatar.get(), kCentre, {0, 0},
                             {84, 84}, kAccent, g.maingarage_icon)
                           ->GetComponent<UiImage>();
  g.my_garage_text = Rect(s, "my_garage_text", bar, {0, 0.5f}, {570, 0}, {520, 90});
  g.text_menugarage_name = Text(s, "text_menugarage_name", g.my_garage_text.get(), {0, 0.5f},
                                {0, 0}, {520, 80}, 56, "my garage", kWhite, UiText::Align::kLeft);
  // The three icons share x = 470 and the three labels x = 570, so a mode left active would be
  // drawn over another. They are all created active; BuildGarageInterface switches the shop and
  // settings pairs off at the end.
  g.shop_avatar = Image(s, "shop_avatar", bar, {0, 0.5f}, {470, 0}, {84, 84}, kAccent, "icon_shop");
  g.shop_text = Rect(s, "shop_text", bar, {0, 0.5f}, {570, 0}, {520, 90});
  g.text_menugarage_name_shop = Text(s, "text_menugarage_name_shop", g.shop_text.get(), {0, 0.5f},
                                     {0, 0}, {520, 80}, 56, "shop", kWhite, UiText::Align::kLeft);
  g.setting_avatar =
      Image(s, "setting_avatar", bar, {0, 0.5f}, {470, 0}, {84, 84}, kAccent, "icon_gear");
  g.setting_text = Rect(s, "setting_text", bar, {0, 0.5f}, {570, 0}, {520, 90});
  g.text_menugarage_name_setting =
      Text(s, "text_menugarage_name_setting", g.setting_text.get(), {0, 0.5f}, {0, 0}, {520, 80},
           56, "settings", kWhite, UiText::Align::kLeft);

  GameObject* wallet =
      Image(s, "garage_wallet", bar, {1, 0.5f}, {-170, 0}, {620, 96}, kCard, "pill");
  g.text_money = Amount(s, "text_money", wallet, {0, 0.5f}, {20, 0}, "icon_money", 44, "0");
  g.text_gold_parts =
      Amount(s, "text_gold_parts", wallet, {0, 0.5f}, {330, 0}, "icon_gold_part", 44, "0");
  Button(s, "button_setting_enter", bar, {1, 0.5f}, {-24, 0}, {120, 120}, kCard, "icon_gear", &g,
         "button_setting_enter");
}

// Caption, bar and number of one feature; the bar's fill scales from its left end.
ObjectRef FeatureRow(Scene& s, GameObject* panel, const std::string& what, float y,
                     Ref<UiText>& caption, Ref<UiText>& number, const char* word) {
  caption = Text(s, "text_feature_" + what, panel, {0, 1}, {30, y}, {250, 50}, 34, word, kWhite,
                 UiText::Align::kLeft);
  number = Text(s, "text_feature_" + what + "_float", panel, {1, 1}, {-30, y}, {140, 50}, 34, "0.0",
                kAccent, UiText::Align::kRight);
  GameObject* back = Image(s, "feature_" + what + "_back", panel, {0, 1}, {30, y - 56}, {400, 26},
                           kSlot, "bar_back");
  GameObject* line = Image(s, "feature_" + what + "_line", back, {0, 0.5f}, {0, 0}, {400, 26},
                           kAccent, "bar_fill");
  return line;
}

void BuildFeaturePanel(Scene& s, GameObject& root, Garage_controller& g) {
  GameObject* panel = Image(s, "ui_leftfeaturepanel", &root, {0, 0.5f}, {30, 60}, {460, 360},
                            kSheet, "panel_rounded");
  g.ui_leftfeaturepanel = panel;
  // Rows are 110 apart. The last one starts 240 down and its bar ends at 240 + 56 + 26 = 322,
  // within the panel's 360; a fourth row would need a higher panel.
  g.feature_power_line =
      FeatureRow(s, panel, "power", -20, g.text_feature_power, g.text_feature_power_float, "power");
  g.feature_speed_line = FeatureRow(s, panel, "speed", -130, g.text_feature_speed,
                                    g.text_feature_speed_float, "speed");
  g.feature_control_line = FeatureRow(s, panel, "control", -240, g.text_feature_control,
                                      g.text_feature_control_float, "control");
}

GameObject* BigButton(Scene& s, const std::string& name, GameObject* parent, Vec2 pos,
                      const char* icon, Garage_controller& g, const std::string& op,
                      Ref<UiText>& label, const std::string& label_name, const char* word,
                      Color color = kButton) {
  GameObject* b = Button(s, name, parent, {0.5f, 0}, pos, {400, 170}, color, "button_big", &g, op);
  Image(s, name + "_icon", b, {0, 0.5f}, {24, 0}, {110, 110}, kWhite, icon);
  label = Text(s, label_name, b, {1, 0.5f}, {-20, 0}, {250, 80}, 44, word, kWhite,
               UiText::Align::kRight);
  return b;
}

void BuildMainPanel(Scene& s, GameObject& root, Garage_controller& g) {
  GameObject* panel = Rect(s, "ui_mainpanel", &root, {0.5f, 0}, {0, 40}, {1900, 200});
  g.ui_mainpanel = panel;
  BigButton(s, "button_upgrade_enter", panel, {-430, 0}, "icon_upgrades", g, "button_upgrade_enter",
            g.text_button_menuupgrades, "text_button_menuupgrades", "upgrades");
  BigButton(s, "button_shop_enter", panel, {0, 0}, "icon_shop", g, "button_shop_enter",
            g.text_button_menushop, "text_button_menushop", "shop", kAccent);
  BigButton(s, "button_garage_exit", panel, {430, 0}, "icon_to_game", g, "button_garage_exit",
            g.text_button_back_to_game, "text_button_back_to_game", "to game", kGreen);

  // The pack collection's progress, beside the main menu.
  GameObject* packs =
      Image(s, "secretpack_panel", &root, {0, 0}, {30, 260}, {360, 110}, kCard, "pill");
  Image(s, "secretpack_icon", packs, {0, 0.5f}, {16, 0}, {80, 80}, kWhite, "icon_secretpack");
  // This panel hangs from the garage root and not from ui_mainpanel, so hiding the main menu does
  // not hide it; it has to be switched through its own reference.
  g.secretpack_panel = packs;
  g.text_count_secretpack = Text(s, "text_count_secretpack", packs, {1, 0.5f}, {-24, 0}, {230, 70},
                                 48, "0/20", kWhite, UiText::Align::kRight);
  // Takes the same corner as the count panel, {30, 260}, and is likewise made active. The build
  // does not choose between them, so code that shows one has to hide the other.
  GameObject* done =
      Image(s, "secretpack_panel_comlete", &root, {0, 0}, {30, 260}, {460, 130}, kCard, "pill");
  Image(s, "secretpack_complete_icon", done, {0, 0.5f}, {16, 0}, {90, 90}, kWhite, "icon_nitro");
  g.secretpack_panel_comlete = done;
  g.text_nitro_complete = Text(s, "text_nitro_complete", done, {1, 1}, {-20, -10}, {330, 54}, 40,
                               "complete", kGreen, UiText::Align::kRight);
  g.text_nitro_unlocked = Text(s, "text_nitro_unlocked", done, {1, 0}, {-20, 10}, {330, 50}, 34,
                               "nitro unlocked", kWhite, UiText::Align::kRight);
}

// The fields one card fills. They are references, so a card cannot leave one out, and they are
// used only during the call. The initialiser goes by position: price_panel and max_object share a
// type, as do the single texts, so a swapped pair would compile and put a value in the wrong
// place.
struct UpgradeCardRefs {
  Ref<UiText>& name;
  ObjectRef& price_panel;
  ObjectRef& max_object;
  Ref<UiText>& max_text;
  Ref<UiText>& money;
  Ref<UiText>& parts;
  std::array<ObjectRef, Garage_controller::kMaxLevel>& marks;
};

// what is used in two forms: whole in the card and level names, shortened in the price names.
// powerengine becomes power, anything else speed, so maxspeed gives upgrade_card_maxspeed but
// buttonpanel_cost_speedupgrade. A third kind of upgrade would need more than this two-way choice,
// or its price names would repeat those of speed.
void UpgradeCard(Scene& s, GameObject* panel, const std::string& what, float x, const char* icon,
                 Garage_controller& g, const std::string& op, const UpgradeCardRefs& r) {
  GameObject* card = Image(s, "upgrade_card_" + what, panel, {0.5f, 1}, {x, -20}, {390, 560}, kCard,
                           "panel_rounded");
  Image(s, "upgrade_icon_" + what, card, {0.5f, 1}, {0, -20}, {140, 140}, kWhite, icon);
  r.name = Text(s, "text_upgrade_" + what + "_name", card, {0.5f, 1}, {0, -170}, {370, 60}, 40, "");
  // Slots of 48 stand 60 apart from -150 on, which leaves gaps of 12. Names count from 1 and the
  // array from 0: on the engine card marks[0] is the mark named green_powerengine_lvl_1.
  for (int i = 0; i < Garage_controller::kMaxLevel; ++i) {
    const float mx = -150.0f + 60.0f * static_cast<float>(i);
    GameObject* slot = Image(s, what + "_lvl_slot_" + std::to_string(i + 1), card, {0.5f, 1},
                             {mx, -250}, {48, 28}, kSlot, "level_slot");
    // The green mark is a child of its grey slot and has the same size, so hiding the mark
    // uncovers the empty slot.
    r.marks[static_cast<size_t>(i)] = Image(s, "green_" + what + "_lvl_" + std::to_string(i + 1),
                                            slot, kCentre, {0, 0}, {48, 28}, kGreen, "level_mark");
  }
  // The purchase button lies on the price panel, so it is shown only below the top level.
  GameObject* price = Image(
      s, "buttonpanel_cost_" + std::string(what == "powerengine" ? "power" : "speed") + "upgrade",
      card, {0.5f, 0}, {0, 30}, {360, 200}, kButton, "button_price");
  // Alpha 0 makes this an unseen press area over the whole price panel. The two amounts are its
  // children, so hiding the button alone would take the prices away as well.
  GameObject* buy = Button(s, op, price, kCentre, {0, 0}, {360, 200}, {1, 1, 1, 0}, "", &g, op);
  r.price_panel = price;
  r.money = Amount(s,
                   "text_button_upgrade_" + std::string(what == "powerengine" ? "power" : "speed") +
                       "_money_cost",
                   buy, {0, 1}, {40, -30}, "icon_money", 44, "0");
  r.parts = Amount(s,
                   "text_button_upgrade_" + std::string(what == "powerengine" ? "power" : "speed") +
                       "_goldpart_cost",
                   buy, {0, 0}, {40, 30}, "icon_gold_part", 44, "0");
  const std::string short_name = what == "powerengine" ? "power" : "speed";
  // Same place and size as the price panel, so the two are alternatives and must be switched
  // together. The card starts with the price showing and this plate hidden.
  GameObject* max = Image(s, "textobj_button_upgrade_" + short_name + "_maxlvl", card, {0.5f, 0},
                          {0, 30}, {360, 200}, kSlot, "button_price");
  r.max_object = max;
  r.max_text = Text(s, "text_button_upgrade_" + short_name + "_maxlvl", max, kCentre, {0, 0},
                    {340, 80}, 44, "max lvl", kGreen);
  max->SetActive(false);
}

// Three cards of 390 at -410, 0 and 410 reach 605 to either side, exactly half the panel's 1210,
// so wider cards need a wider panel.
void BuildUpgradePanel(Scene& s, GameObject& root, Garage_controller& g) {
  GameObject* panel = Rect(s, "ui_upgradepanel", &root, {1, 0.5f}, {-30, -40}, {1210, 820});
  g.ui_upgradepanel = panel;
  UpgradeCard(s, panel, "powerengine", -410, "icon_engine", g, "button_upgrade_powerengine",
              {g.text_upgrade_powerengine_name, g.buttonpanel_cost_powerupgrade,
               g.textobj_button_upgrade_power_maxlvl, g.text_button_upgrade_power_maxlvl,
               g.text_button_upgrade_power_money_cost, g.text_button_upgrade_power_goldpart_cost,
               g.green_powerengine_lvl});
  UpgradeCard(s, panel, "maxspeed", 0, "icon_speedometer", g, "button_upgrade_maxspeed",
              {g.text_upgrade_maxspeed_name, g.buttonpanel_cost_speedupgrade,
               g.textobj_button_upgrade_speed_maxlvl, g.text_button_upgrade_speed_maxlvl,
               g.text_button_upgrade_speed_money_cost, g.text_button_upgrade_speed_goldpart_cost,
               g.green_maxspeed_lvl});
  // Built apart from UpgradeCard because tuning has no level marks, price or top-level plate; its
  // button only calls the operation that enters tuning.
  GameObject* tuning = Image(s, "upgrade_card_tuning", panel, {0.5f, 1}, {410, -20}, {390, 560},
                             kCard, "panel_rounded");
  Image(s, "upgrade_icon_tuning", tuning, {0.5f, 1}, {0, -20}, {140, 140}, kWhite, "icon_tuning");
  g.text_upgrade_tuning_name =
      Text(s, "text_upgrade_tuning_name", tuning, {0.5f, 1}, {0, -170}, {370, 60}, 40, "tuning");
  GameObject* open = Button(s, "button_tuning_enter", tuning, {0.5f, 0}, {0, 30}, {360, 200},
                            kAccent, "button_price", &g, "button_tuning_enter");
  g.text_button_menutuning =
      Text(s, "text_button_menutuning", open, kCentre, {0, 0}, {340, 80}, 48, "open");
  GameObject* back =
      Button(s, "button_upgrade_exit_to_maingarage", panel, {0, 0}, {0, 0}, {300, 130}, kSlot,
             "button_back", &g, "button_upgrade_exit_to_maingarage");
  g.text_button_back_to_maingarage =
      Text(s, "text_button_back_to_maingarage", back, kCentre, {0, 0}, {280, 70}, 44, "back");
}

// Display data only. The prize is a text: changing "+ 500" here changes the words on the card,
// while the exchange itself is left to the operation the button calls.
struct ShopSlot {
  const char* number;
  const char* prize_icon;
  const char* prize;
  const char* price_icon;  // empty: the advert's slot
};

void BuildShop(Scene& s, GameObject& root, Garage_controller& g) {
  GameObject* shop =
      Image(s, "ui_shoppanel", &root, kCentre, {0, -40}, {1500, 760}, kSheet, "sheet");
  shop->GetComponent<UiRect>()->order = 10;
  shop->GetComponent<UiRect>()->modal = true;
  g.ui_shoppanel = shop;
  const ShopSlot slots[] = {
      {"1", "icon_money_stack", "+ 400", "icon_video"},  // a watched advert pays 400
      {"2", "icon_money_stack", "+ 500", "icon_gold_part"},
      {"3", "icon_gold_part_big", "+ 1", "icon_money"}};
  // names, labels, ops and words run parallel to slots and are read by the same index, so a new
  // slot needs an entry in each of them, a higher loop bound and room for another column.
  Ref<UiText>* names[] = {&g.text_shop_slot1_name, &g.text_shop_slot2_name,
                          &g.text_shop_slot3_name};
  Ref<UiText>* labels[] = {&g.text_shop_slot1_button, &g.text_shop_slot2_button,
                           &g.text_shop_slot3_button};
  // The first entry has no effect: that button is made with a null target, and Button then ignores
  // the operation.
  const char* ops[] = {"", "button_shop_change_parts_to_money",
                       "button_shop_change_money_to_parts"};
  const char* words[] = {"free", "exchange", "exchange"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = slots[i].number;
    // Columns 430 wide stand 470 apart, so the outer edges are at 685 of the 750 on either side of
    // the sheet's middle. A card ends 600 below the sheet's top, 30 above the back button, which
    // fills 20 to 130 from the bottom.
    GameObject* card =
        Image(s, "shop_slot" + n, shop, {0.5f, 1}, {-470.0f + 470.0f * static_cast<float>(i), -40},
              {430, 560}, kCard, "panel_rounded");
    *names[i] = Text(s, "text_shop_slot" + n + "_name", card, {0.5f, 1}, {0, -20}, {400, 60}, 42,
                     words[i], kAccent);
    Image(s, "shop_slot" + n + "_prize_icon", card, {0.5f, 1}, {0, -100}, {180, 180}, kWhite,
          slots[i].prize_icon);
    Text(s, "shop_slot" + n + "_prize", card, {0.5f, 1}, {0, -290}, {400, 70}, 52, slots[i].prize);
    // Slot 1's button belongs to the rewarded advert, which binds it.
    GameObject* b =
        Button(s, "button_shop_slot" + n, card, {0.5f, 0}, {0, 24}, {380, 150},
               i == 0 ? kGreen : kButton, "button_price", i == 0 ? nullptr : &g, ops[i]);
    Image(s, "button_shop_slot" + n + "_icon", b, {0, 0.5f}, {24, 0}, {80, 80}, kWhite,
          slots[i].price_icon);
    *labels[i] =
        Text(s, "text_shop_slot" + n + "_button", b, {1, 0.5f}, {-20, 0}, {250, 80}, 46, "");
  }
  GameObject* back = Button(s, "button_shop_exit", shop, {0.5f, 0}, {0, 20}, {320, 110}, kSlot,
                            "button_back", &g, "button_shop_exit");
  g.text_shop_button_back =
      Text(s, "text_shop_button_back", back, kCentre, {0, 0}, {300, 70}, 44, "back");
  shop->SetActive(false);
}

GameObject* OptionButton(Scene& s, const std::string& name, GameObject* parent, Vec2 pos,
                         Garage_controller& g, const std::string& op, const std::string& arg,
                         Ref<UiText>& label, const std::string& label_name, const char* word) {
  GameObject* b =
      Button(s, name, parent, {0.5f, 1}, pos, {380, 120}, kCard, "button_option", &g, op, arg);
  label = Text(s, label_name, b, kCentre, {0, 0}, {360, 80}, 42, word, {0.85f, 0.85f, 0.85f, 1});
  return b;
}

void BuildSettings(Scene& s, GameObject& root, Garage_controller& g) {
  GameObject* sheet =
      Image(s, "ui_settingpanel", &root, kCentre, {0, -40}, {1300, 900}, kSheet, "sheet");
  // Order 11 against the shop's 10 puts the settings on top should both be active.
  sheet->GetComponent<UiRect>()->order = 11;
  sheet->GetComponent<UiRect>()->modal = true;
  g.ui_settingpanel = sheet;
  // A section with buttons takes 190: a heading of 60 at y, the buttons of 120 at y - 60, and 10
  // to spare. The headings therefore stand at -30, -220, -410 and -600, and the last has the
  // slider beneath it.
  g.text_quality_graphic = Text(s, "text_quality_graphic", sheet, {0.5f, 1}, {0, -30}, {900, 60},
                                42, "graphics quality", kAccent);
  // Both buttons of a pair call one operation and differ in the argument. Quality counts from 1,
  // high being 1 and low 2, while language and map count from 0, so these numbers can change only
  // together with the operation.
  OptionButton(s, "button_quality_high", sheet, {-210, -90}, g, "button_quality", "1",
               g.text_button_quality_high, "text_button_quality_high", "high");
  OptionButton(s, "button_quality_low", sheet, {210, -90}, g, "button_quality", "2",
               g.text_button_quality_low, "text_button_quality_low", "low");
  g.text_language_game = Text(s, "text_language_game", sheet, {0.5f, 1}, {0, -220}, {900, 60}, 42,
                              "language", kAccent);
  OptionButton(s, "button_language_en", sheet, {-210, -280}, g, "button_language", "0",
               g.text_button_language_en, "text_button_language_en", "english");
  OptionButton(s, "button_language_ru", sheet, {210, -280}, g, "button_language", "1",
               g.text_button_language_ru, "text_button_language_ru", "russian");
  g.text_minimap =
      Text(s, "text_minimap", sheet, {0.5f, 1}, {0, -410}, {900, 60}, 42, "map", kAccent);
  OptionButton(s, "button_minimap_north", sheet, {-210, -470}, g, "button_minimap", "0",
               g.text_button_minimap_north, "text_button_minimap_north", "north up");
  OptionButton(s, "button_minimap_heading", sheet, {210, -470}, g, "button_minimap", "1",
               g.text_button_minimap_heading, "text_button_minimap_heading", "turns with view");
  g.text_sound_volume = Text(s, "text_sound_volume", sheet, {0.5f, 1}, {0, -600}, {900, 60}, 42,
                             "volume of sounds", kAccent);
  // The slider draws its own track, fill and one knob at its value.
  GameObject* slider = Rect(s, "ui_settings_sound_slider", sheet, {0.5f, 1}, {0, -670}, {800, 60});
  auto* volume = slider->AddComponent<UiSlider>();
  // The callback holds a Ref and not the bare reference g, and asks it for the controller at each
  // change, so a change that comes when there is none is ignored.
  Ref<Garage_controller> garage(&g);
  // The new value is dropped, since ChangeVol takes no argument; the slider is stored in
  // ui_settings_sound_slider below, where the controller can reach it.
  volume->on_changed = [garage](float) {
    if (Garage_controller* c = garage.get()) c->ChangeVol();
  };
  g.ui_settings_sound_slider = slider;
  // The label keeps left of the link arrow the button draws at its right end.
  GameObject* privacy = Button(s, "button_privacy_policy", sheet, {0, 0}, {40, 30}, {660, 110},
                               kCard, "button_link", &g, "button_privacy_policy");
  g.text_privacypolicy =
      Text(s, "text_privacypolicy", privacy, {0, 0.5f}, {16, 0}, {560, 90}, 34, "privacy policy");
  GameObject* back = Button(s, "button_setting_exit", sheet, {1, 0}, {-40, 30}, {320, 110}, kSlot,
                            "button_back", &g, "button_setting_exit");
  g.text_button_settings_back =
      Text(s, "text_button_settings_back", back, kCentre, {0, 0}, {300, 70}, 44, "back");
  sheet->SetActive(false);
}

// The game interface's garage button, wallet and part-found panel.
void BuildGameInterface(Scene& s, GameObject& canvas, Garage_controller& g) {
  // The parent is the game's canvas, so this button, the wallet and the part-found panel are
  // outside ui_garage and do not go on or off with it.
  GameObject* garage_button =
      Button(s, "button_garage_enter", &canvas, {0, 1}, {30, -30}, {280, 150}, kAccent,
             "button_garage", &g, "button_garage_enter");
  Image(s, "button_garage_enter_icon", garage_button, {0, 0.5f}, {16, 0}, {90, 90}, kWhite,
        "icon_garage");
  g.text_garage_button =
      Text(s, "text_garage_button", garage_button, {1, 0.5f}, {-14, 0}, {150, 60}, 38, "Garage");
  GameObject* wallet =
      Image(s, "game_wallet", &canvas, {0.5f, 1}, {0, -24}, {620, 90}, kSheet, "pill");
  // A second pair of amounts, separate from text_money and text_gold_parts in the garage header. A
  // change in the balance has to be written to both pairs.
  g.text_money_ingame =
      Amount(s, "text_money_ingame", wallet, {0, 0.5f}, {20, 0}, "icon_money", 42, "0");
  g.text_gold_parts_ingame =
      Amount(s, "text_gold_parts_ingame", wallet, {0, 0.5f}, {330, 0}, "icon_gold_part", 42, "0");

  // Right of the middle: clear of the hint above, the seller's speech on the left and the
  // column of map, find-car and driving buttons on the right.
  GameObject* found = Image(s, "ui_panel_find_drop", &canvas, {1, 0.5f}, {-260, -25}, {420, 220},
                            kSheet, "panel_rounded");
  found->GetComponent<UiRect>()->order = 20;
  g.ui_panel_find_drop = found;
  // wheel03sprite is only the first picture; the image component is kept so that another sprite
  // can be put in. The name must be set in g before the build.
  g.image_drop_panel =
      Image(s, "image_drop_panel", found, {0.5f, 1}, {0, -12}, {140, 140}, kWhite, g.wheel03sprite)
          ->GetComponent<UiImage>();
  g.text_drop_unlock =
      Text(s, "text_drop_unlock", found, {0.5f, 0}, {0, 10}, {400, 56}, 40, "unlocked !", kGreen);
  found->SetActive(false);
}

}  // namespace

// The tuning panel is made here with the rest of the garage and filled by the tuning builder.
GameObject* GarageTuningPanel(Scene& scene) { return scene.Find("ui_tuningpanel"); }

// g must have its sprite names set first, as the builders read them. The tuning strip is only
// created here, under the name GarageTuningPanel searches for, so renaming it breaks that lookup.
void BuildGarageInterface(Scene& scene, CityObjects& city, Garage_controller& g) {
  g.ui_game = city.canvas;
  GameObject* root = Rect(scene, "ui_garage", nullptr, kCentre, {0, 0}, {1920, 1080});
  g.ui_garage = root;
  BuildHeader(scene, *root, g);
  BuildFeaturePanel(scene, *root, g);
  BuildMainPanel(scene, *root, g);
  BuildUpgradePanel(scene, *root, g);
  // A strip along the bottom: the display car stays in view above it while it is tuned.
  g.ui_tuningpanel = Rect(scene, "ui_tuningpanel", root, {0.5f, 0}, {0, 20}, {1880, 500});
  BuildShop(scene, *root, g);
  BuildSettings(scene, *root, g);
  g.blackout_garage = Overlay(scene, "blackout_garage", root);
  // Without a canvas the garage itself is still built, but the in-game references such as
  // text_money_ingame and blackout_game are not filled, so code that uses them must allow for
  // that.
  if (city.canvas) {
    BuildGameInterface(scene, *city.canvas, g);
    g.blackout_game = Overlay(scene, "blackout_game", city.canvas);
  }
  // What stays active beneath the root is the state in which the garage opens: the header with the
  // garage title, the feature bars and the main menu. The shop and settings sheets were already
  // hidden by their builders.
  g.ui_upgradepanel->SetActive(false);
  g.ui_tuningpanel->SetActive(false);
  g.shop_avatar->SetActive(false);
  g.shop_text->SetActive(false);
  g.setting_avatar->SetActive(false);
  g.setting_text->SetActive(false);
  // Hidden as a whole once the parts are set, so activating ui_garage alone brings up that opening
  // state.
  root->SetActive(false);
}

}  // namespace zv::city
