// Every screen of the city laid out on five screens, from a small phone to a tablet and a
// long phone, in both languages: no element may leave the screen, no drawn text may leave
// its own rectangle or lack a letter in the fonts or show English in the Russian interface,
// and no element may overlap another that is neither its parent nor its child. Texts count by their
// drawn letters, measured with the game's own fonts, so a Russian label that runs over its icon
// fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "car/game_control.h"
#include "garage/garage_controller.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_joystick.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_system.h"
#include "realestate/realestate_texts.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

struct Box {
  int node;
  std::string name;
  Vec2 min, max;
  bool glyph = false;  // the glyph a sprite draws in its element: the element's texts avoid it
};

bool Drawn(const UiNode& n) {
  const GameObject& o = *n.object;
  if (o.GetComponent<UiButton>() || o.GetComponent<UiSlider>() || o.GetComponent<UiJoystick>() ||
      o.GetComponent<UiInputField>()) {
    return true;
  }
  const auto* image = o.GetComponent<UiImage>();
  return image && image->enabled() && image->color.a > 0.01f;
}

std::string Name(const UiNode& n) { return n.object->name(); }

// A layer that fills its parent exactly (a tile's select button, a card's hit area) is part
// of the parent: what lies on the parent lies on it too.
int Holder(const UiLayout& layout, int i) {
  const auto& nodes = layout.nodes();
  while (true) {
    const UiNode& n = nodes[static_cast<size_t>(i)];
    if (n.parent < 0) return i;
    const UiNode& p = nodes[static_cast<size_t>(n.parent)];
    const Vec2 d1 = glm::abs(n.min - p.min), d2 = glm::abs(n.max - p.max);
    if (glm::max(glm::max(d1.x, d1.y), glm::max(d2.x, d2.y)) > 0.5f) return i;
    i = n.parent;
  }
}

// Latin words a Russian text may hold: the keys of a computer, and the garage header's
// name, "Player" in both languages by design.
bool HasLatinWord(std::string text) {
  for (const char* allowed : {"WASD", "Player"}) {
    for (size_t at; (at = text.find(allowed)) != std::string::npos;)
      text.erase(at, strlen(allowed));
  }
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

struct LayoutCheck {
  const UiFonts& fonts;
  std::string failures;
  int count = 0;
  bool russian = false;

  void Fail(const std::string& what) {
    if (++count <= 60) failures += "\n  " + what;
  }

  // `safe` is the rectangle the notch leaves, where everything but full-screen layers stays.
  void Run(const UiLayout& layout, Vec2 safe_min, Vec2 safe_max, const std::string& where) {
    std::vector<Box> boxes;
    const auto& nodes = layout.nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
      const UiNode& n = nodes[i];
      if (n.blocked || n.rect->full_screen) continue;  // under a modal panel; fades
      if (n.world >= 0) continue;  // in the world (a speaker's bubble), under the interface
      const int index = static_cast<int>(i);
      if (Drawn(n)) boxes.push_back({index, Name(n), n.min, n.max});
      Vec2 gmin, gmax;
      if (const auto* image = n.object->GetComponent<UiImage>();
          image && SpriteGlyphArea(image->sprite.c_str(), n.min, n.max, gmin, gmax)) {
        boxes.push_back({index, Name(n) + " glyph", gmin, gmax, true});
      }
      const auto* text = n.object->GetComponent<UiText>();
      if (text && text->enabled() && !text->text.empty()) {
        Vec2 lo, hi;
        fonts.TextBounds(text->text, text->font_size * n.scale, n.min, n.max, text->align, lo, hi);
        if (lo.x < n.min.x - 1 || hi.x > n.max.x + 1 || lo.y < n.min.y - 1 || hi.y > n.max.y + 1) {
          Fail(where + ": the text of " + Name(n) + " (\"" + text->text + "\") runs out of it");
        }
        boxes.push_back({index, Name(n) + " text", lo, hi});
        if (!fonts.MissingGlyphs(text->text).empty()) {
          Fail(where + ": " + Name(n) + " (\"" + text->text + "\") has letters the fonts lack");
        }
        if (russian && HasLatinWord(text->text)) {
          Fail(where + ": " + Name(n) + " shows \"" + text->text + "\" in the Russian interface");
        }
      }
    }
    for (const Box& b : boxes) {
      if (b.min.x < safe_min.x - 0.5f || b.min.y < safe_min.y - 0.5f ||
          b.max.x > safe_max.x + 0.5f || b.max.y > safe_max.y + 0.5f) {
        Fail(where + ": " + b.name + " is not whole on the screen");
      }
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t k = i + 1; k < boxes.size(); ++k) {
        const Box& a = boxes[i];
        const Box& b = boxes[k];
        if (a.glyph || b.glyph) {
          // A glyph is a part of its element beside the element's children: only its own
          // element and that element's ancestors may lie under it.
          const Box& g = a.glyph ? a : b;
          const Box& o = a.glyph ? b : a;
          if (layout.IsWithin(g.node, o.node)) continue;
        } else {
          const int ha = Holder(layout, a.node), hb = Holder(layout, b.node);
          if (layout.IsWithin(ha, hb) || layout.IsWithin(hb, ha)) continue;
        }
        const Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
        if (hi.x - lo.x > 1 && hi.y - lo.y > 1) {
          Fail(where + ": " + a.name + " overlaps " + b.name);
        }
      }
    }
  }
};

struct Screen {
  const char* name;
  const char* shows;  // an element the screen must show, so a screen that failed to open fails
  std::function<void(testing::TestEngine&)> show;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

void Cmd(testing::TestEngine& t, const std::string& line) { t.engine.console().Execute(line); }

void Show(testing::TestEngine& t, const char* name, bool on = true) {
  if (GameObject* o = t.scene().Find(name)) o->SetActive(on);
}

// What can be on screen together on foot: a hint, a seller's speech and button, the get-in
// and car-openings buttons, the found-part panel and the find-car error.
void OnFoot(testing::TestEngine& t) {
  Show(t, "prompt_window");
  Show(t, "ui_house_agent/UI_dealer_dialog");
  Show(t, "ui_house_agent/UI_game_buttonBuyHouse");
  Cmd(t, "teleport main_character_man 772.9 20.8 1017.3 135");  // at the driver's door
  Show(t, "button_open_carElements");
  Show(t, "ui_panel_find_drop");
  Show(t, "ui_panel_error_find_car");
}

void Driving(testing::TestEngine& t) {
  game::GameControl::driving = true;
  t.Step();
  t.Step();
  OnFoot(t);
  Show(t, "ui_house_agent/UI_dealer_dialog", false);
  Show(t, "ui_house_agent/UI_game_buttonBuyHouse", false);
  Show(t, "getInVehicle", false);
  Show(t, "button_get_out_vehicle");
  Show(t, "nitro_button");
  Show(t, "nitro_panel");
}

void Garage(testing::TestEngine& t) { Cmd(t, "click button_garage_enter"); }

const Screen kScreens[] = {
    {"on foot", "button_incar_text", OnFoot},
    {"driving", "button_get_out_vehicle", Driving},
    {"garage", "button_upgrade_enter", Garage},
    {"upgrades", "button_upgrade_maxspeed",
     [](testing::TestEngine& t) {
       Garage(t);
       Cmd(t, "click button_upgrade_enter");
     }},
    {"tuning wheels", "Button_select_wheel2",
     [](testing::TestEngine& t) {
       Garage(t);
       Cmd(t, "click button_upgrade_enter");
       Cmd(t, "click button_tuning_enter");
     }},
    {"tuning paint", "Button_select_color2",
     [](testing::TestEngine& t) {
       Garage(t);
       Cmd(t, "click button_upgrade_enter");
       Cmd(t, "click button_tuning_enter");
       Cmd(t, "click button_select_menu_changecolors");
     }},
    {"tuning tint", "Button_select_tinted50",
     [](testing::TestEngine& t) {
       Garage(t);
       Cmd(t, "click button_upgrade_enter");
       Cmd(t, "click button_tuning_enter");
       Cmd(t, "click button_select_menu_changetinted");
     }},
    {"tuning suspension", "Button_select_suspens_up",
     [](testing::TestEngine& t) {
       Garage(t);
       Cmd(t, "click button_upgrade_enter");
       Cmd(t, "click button_tuning_enter");
       Cmd(t, "click button_select_menu_changesuspens");
     }},
    {"tuning spoiler", "Button_select_spoiler1",
     [](testing::TestEngine& t) {
       Garage(t);
       Cmd(t, "click button_upgrade_enter");
       Cmd(t, "click button_tuning_enter");
       Cmd(t, "click button_select_menu_changespoiler");
     }},
    {"shop", "button_shop_exit",
     [](testing::TestEngine& t) {
       Garage(t);
       Cmd(t, "click button_shop_enter");
     }},
    {"settings", "ui_settings_sound_slider",
     [](testing::TestEngine& t) {
       Garage(t);
       Cmd(t, "click button_setting_enter");
     }},
    {"nitro unlocked", "text_nitro_unlocked",
     [](testing::TestEngine& t) {
       Garage(t);
       Show(t, "secretpack_panel", false);
       Show(t, "secretpack_panel_comlete");
     }},
};

struct Size {
  float w, h;
  SafeArea safe{};
};
constexpr Size kSizes[] = {{800, 480}, {1280, 720}, {1024, 768}, {2048, 1536}, {2400, 1080}};
// The long phone again with its notch on the left (landscape) and a home bar at the bottom.
constexpr Size kNotched{2400, 1080, {110, 0, 0, 40}};

void StartCity(testing::TestEngine& t, float language) {
  game::GameControl::driving = false;  // class-level: an earlier test in this process may drive
  t.store.SetFloat("language", language);
  t.store.SetString("playername_save", "Константин");
  t.store.SetInt("sexual_character", 1);
  testing::LoadCity(t);
  t.Run(1.0);  // the start-up fade is over
}

class CityLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(CityLayout, FitsEverySizeInBothLanguagesWithoutOverlaps) {
  const Screen& screen = GetParam();
  UiFonts fonts;
  ASSERT_TRUE(fonts.Load()) << "the interface fonts are missing";
  LayoutCheck check{fonts, {}};
  std::vector<Size> sizes(std::begin(kSizes), std::end(kSizes));
  sizes.push_back(kNotched);
  for (const float language : {0.0f, 1.0f}) {
    for (const Size& size : sizes) {
      // The city starts on a device of this size: the screen fitting decides from it.
      DeviceInfo device;
      device.screen_width = static_cast<int>(size.w);
      device.screen_height = static_cast<int>(size.h);
      device.safe_area = size.safe;
      testing::TestEngine t(1, device);
      StartCity(t, language);
      screen.show(t);
      t.Run(1.0);
      auto* ui = t.engine.service<UiSystem>();
      ASSERT_NE(ui, nullptr);
      check.russian = language == 1;
      ui->Layout(size.w, size.h);
      EXPECT_NE(ui->layout().Find(t.scene().Find(screen.shows)), nullptr)
          << screen.name << " does not show " << screen.shows;
      check.Run(ui->layout(), {size.safe.left, size.safe.top},
                {size.w - size.safe.right, size.h - size.safe.bottom},
                std::string(screen.name) + (language == 1 ? " ru " : " en ") +
                    std::to_string(static_cast<int>(size.w)) + "x" +
                    std::to_string(static_cast<int>(size.h)) +
                    (size.safe.left > 0 ? " notch" : ""));
      game::GameControl::driving = false;
    }
  }
  EXPECT_EQ(check.count, 0) << check.count << " faults:" << check.failures;
}

INSTANTIATE_TEST_SUITE_P(Screens, CityLayout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// The minimap is drawn inside its frame on every screen, a long phone with a notch included.
TEST(CityMinimap, TheViewSitsInItsFrameOnEveryScreen) {
  testing::TestEngine t;
  StartCity(t, 0);
  auto* ui = t.engine.service<UiSystem>();
  GameObject* frame = t.scene().Find("minimap_frame");
  auto* camera = t.scene().Find("minimap_camera")->GetComponent<Camera>();
  ASSERT_TRUE(ui && frame && camera);
  for (const Size& size : kSizes) {
    for (const SafeArea safe : {SafeArea{}, SafeArea{0, 0, 110, 0}}) {
      t.engine.mutable_device().screen_width = static_cast<int>(size.w);
      t.engine.mutable_device().screen_height = static_cast<int>(size.h);
      t.engine.mutable_device().safe_area = safe;
      ui->Layout(size.w, size.h);
      const UiNode* n = ui->layout().Find(frame);
      ASSERT_NE(n, nullptr);
      const Vec4 v = camera->viewport;
      // The view's pixels, top left origin, lie inside the frame and fill all but its border.
      const Vec2 lo{v.x * size.w, (1 - v.y - v.w) * size.h};
      const Vec2 hi{(v.x + v.z) * size.w, (1 - v.y) * size.h};
      EXPECT_GE(lo.x, n->min.x);
      EXPECT_GE(lo.y, n->min.y);
      EXPECT_LE(hi.x, n->max.x);
      EXPECT_LE(hi.y, n->max.y);
      EXPECT_GT((hi.x - lo.x) * (hi.y - lo.y), 0.9f * (n->max.x - n->min.x) * (n->max.y - n->min.y))
          << size.w << "x" << size.h;
      EXPECT_LE(n->max.x, size.w - safe.right + 0.5f);
    }
  }
}

// A camera at `eye` looking north (+z), as the street's walker would.
WorldView LookingNorthFrom(Vec3 eye, float aspect) {
  WorldView v;
  v.eye = eye;
  v.clip = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1200.0f) *
           glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::translate(Mat4(1.0f), -eye);
  return v;
}

// A bought house's owner sign is drawn in the world: on the screen from the street in front
// of the house, gone from far away.
TEST(CityOwnerSigns, TheSignOfABoughtHouseIsSeenFromTheStreet) {
  testing::TestEngine t;
  t.store.SetInt("purchased_house1_save", 1);
  t.store.SetInt("sentence_buy_house_save", 1);
  StartCity(t, 1);
  auto* ui = t.engine.service<UiSystem>();
  GameObject* sign = t.scene().Find("table_purchased_house_1");
  ASSERT_TRUE(ui && sign);
  EXPECT_EQ(sign->GetComponent<UiText>()->text, "Владелец дома: Константин");
  UiLayout layout;
  const WorldView near = LookingNorthFrom({350, 22, 2102}, 1280.0f / 720);  // 12 m from it
  layout.Compute(t.scene(), 1280, 720, {}, &near);
  const UiNode* n = layout.Find(sign);
  ASSERT_NE(n, nullptr) << "the sign is not drawn";
  ASSERT_GE(n->world, 0);
  const WorldPanelView& panel = layout.world_panels()[static_cast<size_t>(n->world)];
  for (const Vec2& corner : panel.quad) {
    EXPECT_GT(corner.x, 0);
    EXPECT_LT(corner.x, 1280);
    EXPECT_GT(corner.y, 0);
    EXPECT_LT(corner.y, 720);
  }
  EXPECT_LT(panel.quad[0].x, panel.quad[1].x);  // reads left to right
  UiFonts fonts;
  ASSERT_TRUE(fonts.Load());
  EXPECT_TRUE(fonts.MissingGlyphs("Квартира №15 Владелец: Константин").empty());

  const WorldView far = LookingNorthFrom({350, 22, 2004}, 1280.0f / 720);
  layout.Compute(t.scene(), 1280, 720, {}, &far);
  EXPECT_EQ(layout.Find(sign), nullptr) << "drawn from 110 m away";
}

// The agent's and the sellers' speech bubbles hold every thing they can say, in both
// languages, with the longest name the name field takes (16 letters, wide Cyrillic ones).
TEST(CitySpeechBubbles, EverySpeechFitsItsBubble) {
  testing::TestEngine t;
  StartCity(t, 1);
  UiFonts fonts;
  ASSERT_TRUE(fonts.Load()) << "the interface fonts are missing";
  const std::string name = "Шшшшшшшшшшшшшшшш";
  struct Bubble {
    std::string text;  // the speech's text element
    std::vector<std::string> says;
  };
  std::vector<Bubble> bubbles;
  for (const bool russian : {false, true}) {
    Bubble agent{"ui_house_agent/UI_dealer_dialog/text_dialog", {}};
    for (const int stage : {0, 1})
      for (const int sex : {1, 2})
        agent.says.push_back(game::realestate_texts::AgentDialog(russian, stage, sex, name));
    bubbles.push_back(agent);
    for (const int house : {1, 2, 3}) {
      bubbles.push_back(
          {"ui_house_sale_0" + std::to_string(house) + "/UI_dealer_dialog/text_dialog",
           {game::realestate_texts::SellerDialog(russian, house, name),
            game::realestate_texts::SellerDialog(russian, 4, name)}});
    }
  }
  int checked = 0;
  for (const Bubble& b : bubbles) {
    GameObject* o = t.scene().Find(b.text);
    ASSERT_NE(o, nullptr) << b.text;
    const auto* text = o->GetComponent<UiText>();
    const auto* rect = o->GetComponent<UiRect>();
    ASSERT_TRUE(text && rect) << b.text;
    for (const std::string& says : b.says) {
      if (says.empty()) continue;
      Vec2 lo, hi;
      fonts.TextBounds(says, text->font_size, {0, 0}, rect->size, text->align, lo, hi);
      EXPECT_TRUE(lo.x >= -1 && lo.y >= -1 && hi.x <= rect->size.x + 1 && hi.y <= rect->size.y + 1)
          << b.text << ": \"" << says << "\" runs " << hi.y - lo.y << " high in a " << rect->size.y
          << " high bubble";
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
}

}  // namespace
}  // namespace zv
