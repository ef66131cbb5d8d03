// The city scene as the game builds it and as a player meets it: the objects the controllers
// bind exist under the names the console uses, and the city's pieces work together (prompt
// triggers, doorways, keys, the river).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/carkit/car_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/readable_fields.h"
#include "platform/render/graphics.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city/city_plan.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

TEST(CityScene, BuildsTheNamedObjectsAndBindsTheFindCarButton) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  for (const char* name :
       {"main_game_car", "main_character_man", "Main Camera", "carpoint_player_spawn",
        "minimap_car_icon", "minimap_car_backflash", "button_find_teleport_car",
        "ui_panel_error_find_car", "text_near_road1", "text_near_road2", "Game_controller",
        "Garage_controller", "GameControl", "horn", "horn_2"}) {
    EXPECT_NE(t.scene().Find(name), nullptr) << name;
  }
  auto* button = t.scene().Find("button_find_teleport_car")->GetComponent<UiButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->on_click.Describe(), "Game_controller.ButtonTeleportMainCar()");
  // The effects the controllers show and hide are particle systems.
  for (const char* name :
       {"normalExhaustGas1", "nitro_effect_1", "nitro_effect_2", "fountain_water"}) {
    GameObject* o = t.scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NE(o->GetComponent<ParticleSystem>(), nullptr) << name;
  }
  // The spawn point rides with the car.
  GameObject* car = t.scene().Find("main_game_car");
  EXPECT_EQ(t.scene().Find("carpoint_player_spawn")->parent(), car);
  EXPECT_LT(Distance(t.scene().Find("carpoint_player_spawn")->transform().position(),
                     car->transform().position()),
            3.0f);
}

// Before a character is chosen the agent still says something, in the city's language; once
// one is, it greets the player by name.
TEST(CityScene, TheAgentSpeaksBeforeACharacterIsChosenAndByNameAfter) {
  struct Case {
    const char* system_language;
    int sex;  // 0: none chosen
    const char* speech_starts;
    const char* button;
  };
  const Case cases[] = {
      {"ru", 0, "Привет! Я тебя", "хорошо"},
      {"en", 0, "Hello! I haven't", "understand"},
      {"ru", 2, "Привет красавица Жора%s{}!", "поняла"},
      {"en", 1, "Hello handsome Жора%s{}!", "understand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system_language) + " " + std::to_string(c.sex));
    testing::TestEngine t;
    t.engine.mutable_device().system_language = c.system_language;
    if (c.sex != 0) {
      t.engine.store().SetInt("sexual_character", c.sex);
      t.engine.store().SetString("playername_save", "Жора%s{}");
    }
    ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
    const std::string speech =
        t.scene().Find("ui_house_agent/UI_dealer_dialog/text_dialog")->GetComponent<UiText>()->text;
    EXPECT_EQ(speech.rfind(c.speech_starts, 0), 0u) << speech;
    // The label is written when the player stands by the agent.
    const Vec3 agent = t.scene().Find("house_agent")->transform().position();
    t.engine.console().Execute("teleport main_character_man " + std::to_string(agent.x + 1) +
                               " 20.8 " + std::to_string(agent.z + 1));
    for (int i = 0; i < 30; ++i) t.Step();
    EXPECT_EQ(t.scene()
                  .Find("ui_house_agent/UI_game_buttonBuyHouse/UI_game_buttonBuyHouse_text")
                  ->GetComponent<UiText>()
                  ->text,
              c.button);
  }
}

// The prompt triggers are real volumes: a first start at the start place shows prompt 1, and
// walking up to the car's door shows prompt 2 once the first has gone.
TEST(CityScene, PromptTriggersFireWhereThePlayerStands) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  for (int i = 0; i < 180; ++i) t.Step();
  EXPECT_TRUE(t.engine.store().HasKey("startPrompt_save"));
  EXPECT_TRUE(t.scene().Find("UI_game_prompt/prompt_window")->activeInHierarchy());
  for (int i = 0; i < 12 * 60; ++i) t.Step();  // the first prompt's ten seconds
  const Vec3 door = t.scene().Find("prompt_trigger_nearcar")->transform().position();
  t.engine.console().Execute("teleport main_character_man " + std::to_string(door.x) + " 20.8 " +
                             std::to_string(door.z));
  for (int i = 0; i < 180; ++i) t.Step();
  EXPECT_TRUE(t.engine.store().HasKey("nearcarPrompt_save"));
}

// Through the doorway the player lands in the interior under its dim ambient with its lamps
// lit; back out, the city's own lighting returns.
TEST(CityScene, DoorwaysTakeThePlayerInAndOutWithTheirLight) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  const RenderSettings city;
  auto walk_into = [&t](const char* door) {
    const Vec3 at = t.scene().Find(door)->transform().position();
    t.engine.console().Execute("teleport main_character_man " + std::to_string(at.x) + " " +
                               std::to_string(at.y + 0.8f) + " " + std::to_string(at.z));
    for (int i = 0; i < 30; ++i) t.Step();
  };
  Graphics& graphics = *t.engine.service<Graphics>();
  GameObject* player = t.scene().Find("main_character_man");
  walk_into("interior_door_outside");
  EXPECT_LT(Distance(player->transform().position(),
                     t.scene().Find("interior_room")->transform().position()),
            20.0f);
  EXPECT_FLOAT_EQ(graphics.settings().ambient_light.r, 0.2f);
  EXPECT_TRUE(t.scene().Find("int_lights")->activeSelf());
  for (int i = 0; i < 120; ++i) t.Step();  // leave the arrival point
  walk_into("interior_door_inside");
  EXPECT_GT(Distance(player->transform().position(),
                     t.scene().Find("interior_room")->transform().position()),
            100.0f);
  EXPECT_FLOAT_EQ(graphics.settings().ambient_light.r, city.ambient_light.r);
  EXPECT_FALSE(t.scene().Find("int_lights")->activeSelf());
}

// On a desktop the keys walk the player and drive the car through the on-screen controls.
TEST(CityScene, KeysWalkAndDrive) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  Input& in = t.engine.input();
  GameObject* player = t.scene().Find("main_character_man");
  const Vec3 start = player->transform().position();
  in.SetKey("w", true);
  for (int i = 0; i < 60; ++i) t.Step();
  in.SetKey("w", false);
  EXPECT_GT(Distance(player->transform().position(), start), 2.0f);

  t.engine.console().Execute("teleport main_character_man 773.0 20.8 1017.8 45");
  for (int i = 0; i < 30; ++i) t.Step();
  t.engine.console().Execute("click getInVehicle");
  for (int i = 0; i < 120; ++i) t.Step();
  in.SetKey("up", true);
  for (int i = 0; i < 180; ++i) t.Step();
  auto* car = t.scene().Find("main_game_car")->GetComponent<CarController>();
  EXPECT_GT(car->speed_kmh(), 10.0f);
  in.SetKey("up", false);
  in.SetKey("space", true);  // the handbrake in the car
  for (int i = 0; i < 120; ++i) t.Step();
  EXPECT_LT(car->speed_kmh(), 2.0f);
}

// A car driven into the river reloads the city once and comes back on the nearest road,
// not over the water again (which reloaded the city for ever).
TEST(CityScene, ACarInTheRiverComesBackOnARoad) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  LogCapture capture(t.engine.log());
  t.engine.console().Execute("teleport main_game_car 1645 25 500 0");
  for (int i = 0; i < 10 * 60; ++i) t.Step();
  int reloads = 0;
  for (const std::string& line : capture.lines())
    reloads += line.find("reloading scene") != std::string::npos;
  EXPECT_EQ(reloads, 1);
  const Vec3 car = t.scene().Find("main_game_car")->transform().position();
  EXPECT_FALSE(city::TheCityPlan().IsWater({car.x, car.z})) << car.x << " " << car.z;
  EXPECT_LT(city::TheCityPlan().DistanceToRoad({car.x, car.z}), 8.0f);
}

// Every component the city is made of that the game design names lists its fields for the
// console's `get`, and every listed field reads without trouble.
TEST(CityScene, TheDesignsComponentsListTheirReadableFields) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  std::set<std::string> listed;
  size_t fields = 0;
  t.scene().ForEachComponent([&](Component& c) {
    const FieldTable* table = c.readable_fields();
    if (!table) return;
    listed.insert(c.type_name());
    for (const ReadableField& f : table->all()) {
      EXPECT_FALSE(f.name.empty()) << c.type_name();
      f.read(c);  // object references of destroyed objects read as "none", never dangle
      ++fields;
    }
  });
  for (const char* name :
       {"Game_controller", "GameControl", "Nitro", "Exhaust_Gas_control", "Int_teleport_point",
        "Car_noexit_collider_controll", "Garage_controller", "Upgrade_tuning", "Drop_object",
        "secretpack", "moneta", "MoneySpawnPoint", "UIGame_promt", "Prompts_trigger_controller",
        "houses_sentence_buy", "house_sale", "blackout_display", "UI_ratio_size"}) {
    EXPECT_TRUE(listed.count(name)) << name;
  }
  EXPECT_GT(fields, 100u);
}

// A walker who ends in the river bed (a teleport, an old save) stands on the nearest bank by
// the next position pass; the pass after stores the bank.
TEST(CityScene, AWalkerInTheRiverBedIsBroughtToTheBank) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  t.engine.console().Execute("teleport main_character_man 1680 9 1310 0");
  for (int i = 0; i < 3 * 60; ++i) t.Step();
  const Vec3 p = t.scene().Find("main_character_man")->transform().position();
  EXPECT_FALSE(city::TheCityPlan().IsWater({p.x, p.z})) << p.x << " " << p.z;
  EXPECT_GT(p.x, 1690.0f);  // the east bank is the nearer, a few steps from its edge
  EXPECT_LT(p.x, 1696.0f);
  EXPECT_NEAR(p.z, 1310, 10.0f);
  EXPECT_NEAR(p.y, city::TheCityPlan().ground_height, 1.0f);
  for (int i = 0; i < 3 * 60; ++i) t.Step();
  EXPECT_NEAR(t.engine.store().GetFloat("player_posX"), p.x, 0.5f);
}

// The car's engine starts at the upgrades' level 0, not at the kit's top values: until the
// garage's first refresh, no stored level can leave it faster than bought.
TEST(CityScene, ThePlayerCarStartsAtUpgradeLevelZero) {
  testing::TestEngine t;
  app::AppOptions options;
  options.headless = true;
  app::InstallServices(t.engine, options);
  scenes::RegisterGameScenes(t.engine);
  ASSERT_TRUE(t.engine.LoadSceneNow(scenes::kCityScene));
  const auto* car = t.scene().Find("main_game_car")->GetComponent<CarController>();
  EXPECT_FLOAT_EQ(car->engine_power, 60);
  EXPECT_FLOAT_EQ(car->max_forward_speed_kmh, 100);
}

}  // namespace
}  // namespace zv
