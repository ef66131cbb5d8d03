// The tuning menu: five page tabs and five pages of tiles. A tile shows its part's picture
// with its selected and lock marks on the corner; over the tile lies its select button (shown
// while the part can be chosen); on it the price panel with the money icon and the owned-item
// label.
#include <string>

#include "garage/garage_controller.h"
#include "garage/tuning_part_looks.h"
#include "garage/upgrade_tuning.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace zv::city {

namespace {

constexpr Color kSheet{0.07f, 0.09f, 0.13f, 0.92f};
constexpr Color kCard{0.13f, 0.16f, 0.22f, 0.95f};
constexpr Color kSelect{0.12f, 0.5f, 0.95f, 0.35f};
constexpr Color kGreen{0.22f, 0.86f, 0.32f, 1};
constexpr Color kSlot{0.28f, 0.3f, 0.36f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTileSize{270, 330};

using game::SpoilerLookOf;
using game::Upgrade_tuning;
using game::WheelSetLookOf;

// Pivot and anchor are the same point, so pos is the distance from a point of the parent to the
// same point of the new rectangle. With anchor {0.5, 1} and pos {0, -20} the top edge lies 20
// below the parent's top edge; positive y goes up.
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
                  Vec2 size, Color color, const std::string& sprite, int order = 0) {
  GameObject* o = Rect(s, name, parent, anchor, pos, size, order);
  auto* image = o->AddComponent<UiImage>();
  image->color = color;
  image->sprite = sprite;
  return o;
}

UiText* Text(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
             Vec2 size, float font, std::string text, Color color = kWhite) {
  GameObject* o = Rect(s, name, parent, anchor, pos, size, 5);
  auto* t = o->AddComponent<UiText>();
  t->text = std::move(text);
  t->font_size = font;
  t->color = color;
  return t;
}

GameObject* Button(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                   Vec2 size, Color color, const std::string& sprite, Component* target,
                   const std::string& op, const std::string& arg = "") {
  GameObject* o = Image(s, name, parent, anchor, pos, size, color, sprite, 1);
  o->AddComponent<UiButton>()->on_click = {target, op, arg};
  return o;
}

// Where Tile stores what it creates. Each pointer leads to a field of Upgrade_tuning, and a null
// one means the tile goes without that part. The button has no such choice: Tile writes through
// its pointer unchecked, so it must be set.
struct TileRefs {
  ObjectRef* button = nullptr;
  ObjectRef* ok_mark = nullptr;
  ObjectRef* lock_mark = nullptr;
  ObjectRef* price_panel = nullptr;  // null: a plain price text without a panel
  Ref<UiText>* price = nullptr;
  Ref<UiText>* label = nullptr;
};

// The strings give names, sprites and the operation; whether an optional part is made depends on
// the pointer in TileRefs. Wheel set 1 passes the name panel_cost_in_wheel1, yet gets no price
// panel because its pointer is null.
struct TileSpec {
  std::string slot;     // the tile's own object
  std::string picture;  // sprite of the part
  Color tint = kWhite;  // colour swatches are tinted pictures
  std::string button;   // names of the parts laid over the picture
  std::string op;
  std::string arg;
  std::string ok_mark;
  std::string lock_mark;    // empty: never locked
  std::string price_panel;  // empty: price text straight on the tile
  std::string price;        // empty: free
  std::string label;        // empty: no owned-item label
};

void Tile(Scene& s, GameObject* page, int index, Upgrade_tuning& t, const TileSpec& def,
          const TileRefs& r) {
  // Tiles are 270 wide and 290 apart, which leaves gaps of 20. Index 0 is centred at -700 and
  // index 5 at 750, so six tiles span -835 to 885 and fit the page, which reaches 930 to either
  // side.
  const float x = -700.0f + 290.0f * static_cast<float>(index);
  GameObject* tile = Image(s, def.slot, page, {0.5f, 1}, {x, -20}, kTileSize, kCard, "tile_back");
  // The marks hang from this picture's top right corner. Its right edge is 110 from the tile's
  // middle, and the marks' 17 more makes 127, which is 8 inside the tile's edge at 135.
  GameObject* picture =
      Image(s, def.slot + "_picture", tile, {0.5f, 1}, {0, -20}, {220, 190}, def.tint, def.picture);
  *r.button = Button(s, def.button, tile, kCentre, {0, 0}, kTileSize, kSelect, "tile_select", &t,
                     def.op, def.arg);
  // The marks sit on the tile's top right corner, over the picture's.
  if (r.ok_mark)
    *r.ok_mark = Image(s, def.ok_mark, picture, {1, 1}, {17, 12}, {70, 70}, kGreen, "corner_ok", 3);
  if (r.lock_mark) {
    *r.lock_mark =
        Image(s, def.lock_mark, picture, {1, 1}, {17, 12}, {70, 70}, kSlot, "corner_lock", 4);
  }
  if (r.price) {
    // Icon and number hang from the panel if there is one, so hiding the panel hides them too.
    // Otherwise they hang from the tile, lowered by 120: the tile's middle is 165 above its bottom
    // edge, so they are centred at 45, close to the 49 of a panel (14 plus half of 70).
    GameObject* holder = tile;
    if (r.price_panel) {
      holder =
          Image(s, def.price_panel, tile, {0.5f, 0}, {0, 14}, {240, 70}, kSheet, "price_panel", 2);
      *r.price_panel = holder;
    }
    Image(s, def.slot + "_money_icon", holder, {0, 0.5f}, {10, r.price_panel ? 0.0f : -120.0f},
          {50, 50}, kWhite, "icon_money", 2);
    *r.price = Text(s, def.price, holder, {1, 0.5f}, {-12, r.price_panel ? 0.0f : -120.0f},
                    {170, 60}, 40, "0");
  }
  if (r.label) *r.label = Text(s, def.label, tile, {0.5f, 0}, {0, 20}, {250, 60}, 36, "", kGreen);
}

// The pages lie on the same rectangle and are made inactive, so showing one means hiding the one
// before it. A page starts 130 below the panel's top, right under the tabs, which take 10 to 130.
GameObject* Page(Scene& s, GameObject& panel, const char* name) {
  GameObject* page = Rect(s, name, &panel, {0.5f, 1}, {0, -130}, {1860, 360});
  page->SetActive(false);
  return page;
}

// The reference arrays are indexed by the set number from 1, while tile positions start at 0,
// hence set - 1 in the call to Tile.
void WheelPage(Scene& s, GameObject& panel, Upgrade_tuning& t) {
  GameObject* page = Page(s, panel, "Panel_wheelpanels");
  t.page_panels[Upgrade_tuning::kWheels] = page;
  for (int set = 1; set <= 6; ++set) {
    const std::string n = std::to_string(set);
    const size_t i = static_cast<size_t>(set);
    // Filled by position: button, selected mark, lock, price panel, price, label. The three nulls
    // are replaced below for the sets that need them.
    TileRefs r{&t.Button_select_wheel[i], &t.Image_ok_corner_wheel[i], nullptr, nullptr, nullptr,
               &t.text_wheel_select[i]};
    // Set 1 has neither price nor lock, set 2 only a price, sets 3 to 6 both.
    if (set >= 3) r.lock_mark = &t.Image_block_corner_wheel[i];
    if (set >= 2) {
      r.price_panel = &t.panel_cost_in_wheel[i];
      r.price = &t.text_cost_moneys_wheel[i];
    }
    Tile(s, page, set - 1, t,
         {"wheel_slot" + n, WheelSetLookOf(set).picture, kWhite, "Button_select_wheel" + n,
          "button_select_wheel_0" + n, "", "Image_ok_corner_wheel" + n,
          "Image_block_corner_wheel" + n, "panel_cost_in_wheel" + n, "text_cost_moneys_wheel" + n,
          "text_wheel" + n + "_select"},
         r);
  }
  // Not written at start-up: the scene's own text, matching the price.
  if (UiText* six = t.text_cost_moneys_wheel[6].get()) six->text = std::to_string(t.cost_wheel[6]);
}

void ColorPage(Scene& s, GameObject& panel, Upgrade_tuning& t) {
  GameObject* page = Page(s, panel, "Panel_colorpanels");
  t.page_panels[Upgrade_tuning::kColors] = page;
  // The swatch takes its tint from car_color while the page is built, so the colours must be
  // filled in before this runs; a later change of the array does not reach the tile.
  for (int c = 1; c <= 4; ++c) {
    const std::string n = std::to_string(c);
    const size_t i = static_cast<size_t>(c);
    Tile(s, page, c - 1, t,
         {"color_slot" + n, "paint_swatch", t.car_color[i], "Button_select_color" + n,
          "button_select_color", n, "Image_ok_corner_color" + n, "", "",
          "text_cost_moneys_color" + n, ""},
         {&t.Button_select_color[i], &t.Image_ok_corner_color[i], nullptr, nullptr,
          &t.text_cost_moneys_color[i], nullptr});
  }
  // The random choice is argument 5 of the operation the four colours share, on the tile with
  // index 4. It keeps its button and price in fields of their own and has no selected mark, that
  // pointer being null.
  Tile(
      s, page, 4, t,
      {"color_slot_random", "paint_swatch_rainbow", kWhite, "Button_select_colorrandom",
       "button_select_color", "5", "color_random_mark", "", "", "text_cost_moneys_colorrandom", ""},
      {&t.Button_select_colorrandom, nullptr, nullptr, nullptr, &t.text_cost_moneys_colorrandom,
       nullptr});
}

// Serves the tint and suspension pages. names and pictures count from 0, the reference arrays from
// 1, so choice c reads names[c - 1] and fills buttons[c]; element 0 is not touched.
void ChoicePage(Scene& s, GameObject& panel, Upgrade_tuning& t, Upgrade_tuning::Page which,
                const char* page_name, const char* op, const char* const names[3],
                const char* const pictures[3], std::array<ObjectRef, 4>& buttons,
                std::array<ObjectRef, 4>& marks, std::array<Ref<UiText>, 4>& prices) {
  GameObject* page = Page(s, panel, page_name);
  t.page_panels[which] = page;
  for (int c = 1; c <= 3; ++c) {
    const size_t i = static_cast<size_t>(c);
    const std::string suffix = names[c - 1];
    // op only forms object names here; the operation itself follows from which. Suspension choice
    // 2 is named Button_select_suspens_down but calls button_select_suspension with the argument
    // 2. A page other than kTinted gets the suspension operation, so a third use of this helper
    // would need its own case.
    Tile(s, page, c - 1, t,
         {std::string(page_name) + "_" + suffix, pictures[c - 1], kWhite,
          std::string("Button_select_") + op + suffix,
          std::string("button_select_") +
              (which == Upgrade_tuning::kTinted ? "tinted" : "suspension"),
          std::to_string(c), std::string("Image_ok_corner_") + op + suffix, "", "",
          std::string("text_cost_moneys_") + op + suffix, ""},
         {&buttons[i], &marks[i], nullptr, nullptr, &prices[i], nullptr});
  }
}

void SpoilerPage(Scene& s, GameObject& panel, Upgrade_tuning& t) {
  GameObject* page = Page(s, panel, "Panel_spoilerpanels");
  t.page_panels[Upgrade_tuning::kSpoiler] = page;
  // No spoiler is choice 1 for the buttons and selected marks, which pushes spoiler 1 to element 2
  // there.
  Tile(s, page, 0, t,
       {"spoiler_slot_none", "spoiler_none", kWhite, "Button_select_nospoiler",
        "button_select_no_spoiler", "", "Image_ok_corner_nospoiler", "", "", "",
        "text_nospoiler_select"},
       {&t.Button_select_spoiler[1], &t.Image_ok_corner_spoiler[1], nullptr, nullptr, nullptr,
        &t.text_nospoiler_select});
  for (int sp = 1; sp <= 3; ++sp) {
    const std::string n = std::to_string(sp);
    const size_t i = static_cast<size_t>(sp);
    // Two ways of counting meet: button and selected mark use i + 1, while lock, price and label
    // use i. Spoiler 3 has its button in element 4 and its price in element 3.
    TileRefs r{&t.Button_select_spoiler[i + 1],
               &t.Image_ok_corner_spoiler[i + 1],
               nullptr,
               &t.panel_cost_in_spoiler[i],
               &t.text_cost_moneys_spoiler[i],
               &t.text_spoiler_select[i]};
    if (sp >= 2) r.lock_mark = &t.Image_block_corner_spoiler[i];
    Tile(s, page, sp, t,
         {"spoiler_slot" + n, SpoilerLookOf(sp).picture, kWhite, "Button_select_spoiler" + n,
          "button_select_spoiler_" + n, "", "Image_ok_corner_spoiler" + n,
          "Image_block_corner_spoiler" + n, "panel_cost_in_spoiler" + n,
          "text_cost_moneys_spoiler" + n, "text_spoiler" + n + "_select"},
         r);
  }
}

struct TabSpec {
  const char* button;
  const char* op;
  const char* icon_name;
  const char* icon;
  const char* text_name;
  const char* word;
  Ref<UiText> game::Garage_controller::*garage_text;
};

void Tabs(Scene& s, GameObject& panel, Upgrade_tuning& t) {
  // page_panels is filled by page constant, page_icons and page_texts by row number, so the rows
  // must stand in the order of the constants for a tab to match its page. The loop reads
  // kPageCount rows, so there must be at least that many.
  static const TabSpec kTabs[] = {
      {"button_select_menu_changewheels", "button_select_menu_changewheels", "icon_wheel_select",
       "tab_wheels", "text_change_wheels", "change wheels",
       &game::Garage_controller::text_changewheels},
      {"button_select_menu_changecolors", "button_select_menu_changecolors", "icon_color_select",
       "tab_paint", "text_change_color", "change color",
       &game::Garage_controller::text_changecolors},
      {"button_select_menu_changetinted", "button_select_menu_changetinted", "icon_tinted_select",
       "tab_tint", "text_change_tinted", "tinting the glass",
       &game::Garage_controller::text_changetinted},
      {"button_select_menu_changesuspens", "button_select_menu_changesuspens",
       "icon_suspens_select", "tab_suspension", "text_change_suspens", "suspension",
       &game::Garage_controller::text_changesuspension},
      {"button_select_menu_changespoiler", "button_select_menu_changespoiler",
       "icon_spoiler_select", "tab_spoiler", "text_change_spoiler", "spoiler",
       &game::Garage_controller::text_changespoiler},
  };
  auto* garage = t.gameObject()->GetComponent<game::Garage_controller>();
  for (int i = 0; i < Upgrade_tuning::kPageCount; ++i) {
    const TabSpec& tab = kTabs[i];
    const float x = -740.0f + 370.0f * static_cast<float>(i);
    GameObject* b =
        Button(s, tab.button, &panel, {0.5f, 1}, {x, -10}, {350, 120}, kCard, "tab", &t, tab.op);
    t.page_icons[static_cast<size_t>(i)] =
        Image(s, tab.icon_name, b, {0.5f, 1}, {0, -8}, {64, 64}, kWhite, tab.icon, 2)
            ->GetComponent<UiImage>();
    UiText* word = Text(s, tab.text_name, b, {0.5f, 0}, {0, 4}, {340, 46}, 28, tab.word);
    t.page_texts[static_cast<size_t>(i)] = word;
    // The same text component is then held by both objects, so a word changed through the
    // controller shows on the tab.
    if (garage) garage->*tab.garage_text = word;
  }
}

}  // namespace

// Needs t to sit on a game object already, because the controller is looked up beside it, and
// needs its colours and the price of wheel set 6, which are read during the build. The tabs are
// left active and the pages inactive, so one has to be opened through page_panels afterwards.
void BuildTuningInterface(Scene& scene, GameObject& panel, Upgrade_tuning& t) {
  auto* back_sheet = panel.AddComponent<UiImage>();
  back_sheet->color = kSheet;
  back_sheet->sprite = "sheet";
  Tabs(scene, panel, t);
  WheelPage(scene, panel, t);
  ColorPage(scene, panel, t);
  static const char* const kTintNames[3] = {"0", "50", "90"};
  static const char* const kTintPictures[3] = {"glass_tint_0", "glass_tint_50", "glass_tint_90"};
  ChoicePage(scene, panel, t, Upgrade_tuning::kTinted, "Panel_tintedpanels", "tinted", kTintNames,
             kTintPictures, t.Button_select_tinted, t.Image_ok_corner_tinted,
             t.text_cost_moneys_tinted);
  static const char* const kSuspensNames[3] = {"_neutral", "_down", "_up"};
  static const char* const kSuspensPictures[3] = {"suspension_neutral", "suspension_down",
                                                  "suspension_up"};
  ChoicePage(scene, panel, t, Upgrade_tuning::kSuspens, "Panel_suspenspanels", "suspens",
             kSuspensNames, kSuspensPictures, t.Button_select_suspens, t.Image_ok_corner_suspens,
             t.text_cost_moneys_suspens);
  SpoilerPage(scene, panel, t);

  auto* garage = t.gameObject()->GetComponent<game::Garage_controller>();
  // Above the panel's top left corner, so the row of tiles keeps the panel's whole width.
  GameObject* back =
      Button(scene, "button_tuning_exit_to_upgrademenu", &panel, {0, 1}, {20, 140}, {300, 120},
             kSlot, "button_back", garage, "button_tuning_exit_to_upgrademenu");
  if (garage) {
    garage->text_button_back_to_menuupgrades = Text(scene, "text_button_back_to_menuupgrades", back,
                                                    kCentre, {0, 0}, {280, 70}, 44, "back");
  }
}

}  // namespace zv::city
