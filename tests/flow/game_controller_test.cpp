/*
 * Runs Game_controller in a small scene with simulated time and checks what it does to object
 * placement, UI objects, the store and static game flags. A test fills fixture_ or seeds store_
 * first, because Start() builds the scene from them; it then moves objects, advances the clock
 * with Run() and reads the results back. The store outlives each engine, so a second Start()
 * behaves like restarting the game on the same save. Many run lengths end just before or just
 * after a timer is due, so changing one can shift which pass an assertion sees.
 */
#include "flow/game_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "car/game_control.h"
#include "garage/garage_controller.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "prompts/uigame_promt.h"
#include "support/test_engine.h"

namespace zv::game {
namespace {

// A small city: the objects Game_controller is bound to and nothing else.
struct Fixture {
  // The three lists are empty by default, so a test that needs teleport points, banks or rivers
  // must fill them before Start(); later changes do not reach the scene already built.
  std::vector<Vec3> teleport_points;
  std::vector<Vec3> bank_points;
  std::vector<RiverBed> river_beds;
  // Local to the car, which is the spawn point's parent, so the world position turns with the
  // car's yaw. Tests therefore read it from the scene instead of adding it to the car's position.
  Vec3 car_spawn_offset{-1.6f, 0.1f, 0.3f};

  // Creates the objects before the controller so that its references can be filled in directly.
  // The names matter, because the tests find the objects again by name.
  void Build(Scene& s) const {
    GameObject* car = s.CreateObject("main_game_car");
    s.CreateObject("carpoint_player_spawn", car)->transform().set_local_position(car_spawn_offset);
    GameObject* horn = s.CreateObject("horn", car);
    horn->AddComponent<AudioSource>();
    GameObject* horn2 = s.CreateObject("horn_2", car);
    // A looping source does not end by itself, so the horn button test can tell that HornOff is
    // what silences it.
    horn2->AddComponent<AudioSource>()->loop = true;
    GameObject* player = s.CreateObject("main_character_man");
    GameObject* cam = s.CreateObject("Main Camera");
    cam->AddComponent<PlayerCamera>();
    // The scene starts on foot: the player camera is on and the vehicle camera off. The minimap
    // test enables the vehicle camera to get the driving view.
    cam->AddComponent<VehicleCamera>()->set_enabled(false);
    GameObject* icon = s.CreateObject("minimap_car_icon");
    GameObject* flash = s.CreateObject("minimap_car_backflash", icon);
    GameObject* button = s.CreateObject("button_find_teleport_car");
    GameObject* panel = s.CreateObject("ui_panel_error_find_car");
    s.CreateObject("Drop_wheel03");
    s.CreateObject("Drop_spoiler02");
    s.CreateObject("Drop_wheel06");

    auto* gc = s.CreateObject("Game_controller")->AddComponent<Game_controller>();
    gc->main_camera = cam;
    gc->main_game_car = car;
    gc->main_character_man = player;
    gc->minimap_car_icon = icon;
    gc->minimap_car_backflash = flash;
    gc->button_find_teleport_car = button;
    gc->ui_panel_error_find_car = panel;
    gc->horn = horn->GetComponent<AudioSource>();
    gc->horn_2 = horn2->GetComponent<AudioSource>();
    GameObject* points = s.CreateObject("teleport_points");
    for (const Vec3& p : teleport_points) {
      GameObject* o = s.CreateObject("tp", points);
      o->transform().set_position(p);
      // Differs from the car's default yaw of 45, so a teleport that moved the car without turning
      // it would be noticed.
      o->transform().set_euler_angles({0, 90, 0});
      gc->teleport_points.push_back(o);
    }
    gc->river_beds = river_beds;
    for (const Vec3& p : bank_points) {
      // Bank points share the parent of the teleport points but go into their own list. Both kinds
      // are placed by world position.
      GameObject* o = s.CreateObject("bank", points);
      o->transform().set_position(p);
      gc->bank_points.push_back(o);
    }
  }
};

class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are statics, so values left by one test would otherwise carry over into the next one
    // in the same process.
    GameControl::driving = false;
    Garage_controller::moneys = 0;
    Garage_controller::gold_parts = 0;
    UIGame_promt::prompt_active = false;
    UIGame_promt::prompt_nomber = 0;
    // The log must exist before the store, which is opened with a reference to it.
    log_ = std::make_unique<testing::TestEngine::QuietLog>();
    store_ = Store::OpenInMemory(*log_);
  }

  // Starts (or restarts) the city over the same store.
  testing::TestEngine& Start() {
    // Quitting explicitly lets the old controller do its quit save before the new scene reads the
    // store. The old engine is then destroyed before its successor is created. References and
    // object pointers obtained before a restart are invalid afterwards.
    if (t_) t_->engine.Quit();
    t_.reset();
    t_ = std::make_unique<testing::TestEngine>(store_.get());
    // The local copy is captured by value, so the loader lambda does not depend on the test object
    // or on later edits to fixture_.
    Fixture f = fixture_;
    t_->Load([f](Scene& s) { f.Build(s); });
    return *t_;
  }
  // Returns null when no object has that name, which the collected drops test relies on. The other
  // helpers dereference the result, so they need a name that exists.
  GameObject* Obj(const char* name) { return t_->scene().Find(name); }
  Game_controller& Gc() { return *Obj("Game_controller")->GetComponent<Game_controller>(); }
  Vec3 Pos(const char* name) { return Obj(name)->transform().position(); }
  float Yaw(const char* name) { return Obj(name)->transform().euler_angles().y; }

  Fixture fixture_;
  std::unique_ptr<testing::TestEngine::QuietLog> log_;
  std::unique_ptr<Store> store_;
  // Declared last so that it is destroyed first: the engine holds a raw pointer to the store, and
  // the store was opened on the log.
  std::unique_ptr<testing::TestEngine> t_;
};

// Compares each axis separately, so a failure names the one that is off. The tolerance leaves room
// for float rounding, as neighbouring floats near 1000 are already about 0.0001 apart.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(GameControllerTest, FirstStartUsesTheDefaults) {
  Start();
  ExpectNear(Pos("main_game_car"), {774.4f, 20.65f, 1015.8f});
  EXPECT_NEAR(Yaw("main_game_car"), 45, 1e-3);
  ExpectNear(Pos("main_character_man"), {761.1f, 20.8f, 1031.7f});
  EXPECT_NEAR(Yaw("main_character_man"), 135, 1e-3);
  EXPECT_FALSE(Obj("button_find_teleport_car")->activeSelf());
  EXPECT_FALSE(Obj("ui_panel_error_find_car")->activeSelf());
  // The player camera follows the character.
  EXPECT_EQ(Obj("Main Camera")->GetComponent<PlayerCamera>()->target.get(),
            Obj("main_character_man"));
}

TEST_F(GameControllerTest, StoredHeightsGainTheirOffsets) {
  store_->SetFloat("player_posY", 20.0f);
  store_->SetFloat("maincar_posY", 20.0f);
  Start();
  // The player gains 1.0 and the car 0.5 on load, so the same stored 20 gives 21 and 20.5.
  EXPECT_NEAR(Pos("main_character_man").y, 21.0f, 1e-4);
  EXPECT_NEAR(Pos("main_game_car").y, 20.5f, 1e-4);
}

TEST_F(GameControllerTest, StartingInTheCarPutsThePlayerAtTheSpawnPoint) {
  store_->SetInt("player_incar", 1);
  store_->SetFloat("maincar_rotY", 90);
  auto& t = Start();
  const Vec3 spawn = Pos("carpoint_player_spawn");
  ExpectNear(Pos("main_character_man"), spawn);
  // The player takes over the car's yaw of 90 and not his own default of 135.
  EXPECT_NEAR(Yaw("main_character_man"), 90, 1e-3);
  t.Run(2.6);  // one position pass, on foot
  EXPECT_EQ(store_->GetInt("player_incar"), 0);
  // Within 6 m of the car the sample is not refreshed: the seeded start placement is stored,
  // never the world's origin.
  EXPECT_NEAR(store_->GetFloat("player_posX"), spawn.x, 1e-3);
  EXPECT_NEAR(store_->GetFloat("player_posZ"), spawn.z, 1e-3);
}

// Getting out and standing by the car: the pass samples the player there, so a restart starts
// beside the car and not where he got in.
TEST_F(GameControllerTest, APlayerBesideTheCarIsSampledAndARestartStartsThere) {
  auto& t = Start();
  Obj("main_character_man")->transform().set_position({600, 20, 900});  // walking far away
  // Position passes come every 2.5 s; the extra 0.05 s makes sure that the first one has run.
  t.Run(2.55);
  EXPECT_NEAR(store_->GetFloat("player_posX"), 600, 1e-3);
  const Vec3 car = Pos("main_game_car");
  Obj("main_game_car")->transform().set_position({620, 20.6f, 900});  // driven here, got out
  // About 2.3 m from the car, so this covers sampling at close range after the car itself has
  // moved.
  Obj("main_character_man")->transform().set_position({618, 20, 901});
  t.Run(2.5);
  EXPECT_NEAR(store_->GetFloat("player_posX"), 618, 1e-3);
  EXPECT_NEAR(store_->GetFloat("player_posZ"), 901, 1e-3);
  Start();
  // The height is the stored 20 plus the player's load offset of 1.
  ExpectNear(Pos("main_character_man"), {618, 21, 901});
  // Guards the setup: the car must have started somewhere other than x 620 for the move to mean
  // anything.
  EXPECT_NE(car.x, 620);
}

// The quit save does not store the last pass's samples, up to 2.5 s old, but where the player
// and the car are at that moment.
TEST_F(GameControllerTest, TheQuitSaveTakesFreshSamples) {
  auto& t = Start();
  t.Run(2.55);
  Obj("main_character_man")->transform().set_position({650, 20, 950});
  Obj("main_game_car")->transform().set_position({700, 20.6f, 980});
  Obj("main_game_car")->transform().set_euler_angles({0, 200, 0});
  // Ends at 4.55 s, before the second pass at 5 s, so only the quit save can have stored the new
  // places.
  t.Run(2.0);
  t_->engine.Quit();
  EXPECT_NEAR(store_->GetFloat("player_posX"), 650, 1e-3);
  EXPECT_NEAR(store_->GetFloat("player_posZ"), 950, 1e-3);
  EXPECT_NEAR(store_->GetFloat("maincar_posX"), 700, 1e-3);
  EXPECT_NEAR(store_->GetFloat("maincar_posZ"), 980, 1e-3);
  EXPECT_NEAR(store_->GetFloat("maincar_rotY"), 200, 1e-3);
}

TEST_F(GameControllerTest, AWalkerInARiverBedIsBroughtToTheNearestBankPoint) {
  // The bed spans x 1600 to 1690 and z 0 to 2000. The cases at heights 8 and 8.5 inside it are
  // rescued, while the one at 20.6 is not.
  fixture_.river_beds = {{{1600, 0}, {1690, 2000}, 20}};
  fixture_.bank_points = {{1596, 20.5f, 1000}, {1694, 20.5f, 1000}, {1596, 20.5f, 1300}};
  struct Case {
    Vec3 at;
    Vec3 after;
  };
  const Case cases[] = {
      {{1610, 8, 1280}, {1596, 20.5f, 1300}},  // in the bed near the west bank
      {{1680, 8.5f, 1010}, {1694, 20.5f, 1000}},
      {{1650, 20.6f, 1000}, {1650, 20.6f, 1000}},  // on a bridge over the river: left alone
      {{1580, 8, 1000}, {1580, 8, 1000}},          // low, but not over the river
  };
  for (const Case& c : cases) {
    // Each case gets a fresh start, so its 2.55 s covers exactly the first pass. The place saved
    // by the previous case does not matter, since the player is moved right after.
    auto& t = Start();
    Obj("main_character_man")->transform().set_position(c.at);
    t.Run(2.55);
    ExpectNear(Pos("main_character_man"), c.after);
    EXPECT_NEAR(store_->GetFloat("player_posY"), c.at.y, 1e-3);  // the sample before the rescue
  }
}

TEST_F(GameControllerTest, QuitBeforeTheFirstPassStoresTheRestoredPlacement) {
  store_->SetFloat("player_posX", 700);
  store_->SetFloat("player_posY", 20);
  store_->SetFloat("player_posZ", 900);
  Start();
  t_->engine.Quit();
  EXPECT_NEAR(store_->GetFloat("player_posX"), 700, 1e-3);
  EXPECT_NEAR(store_->GetFloat("player_posY"), 21, 1e-3);  // the placed height is stored
  EXPECT_NEAR(store_->GetFloat("maincar_posX"), 774.4f, 1e-3);
  EXPECT_NEAR(store_->GetFloat("maincar_rotY"), 45, 1e-3);
  // Quitting also saves the wallet, although its first two-second save is not due yet.
  EXPECT_TRUE(store_->HasKey("moneys_save"));
}

TEST_F(GameControllerTest, WalletIsSavedEveryTwoSeconds) {
  auto& t = Start();
  Garage_controller::moneys = 1234;
  Garage_controller::gold_parts = 5;
  // Stops at 1.9 s, short of the first save; the next 0.2 s crosses the 2 s mark.
  t.Run(1.9);
  EXPECT_FALSE(store_->HasKey("moneys_save"));
  t.Run(0.2);
  EXPECT_EQ(store_->GetInt("moneys_save"), 1234);
  EXPECT_EQ(store_->GetInt("goldparts_save"), 5);
}

TEST_F(GameControllerTest, FallenPlayerIsLiftedAndTheStoreLagsOnePass) {
  auto& t = Start();
  LogCapture capture(t.log);
  const Vec3 car = Pos("main_game_car");
  Obj("main_character_man")->transform().set_position({car.x + 20, -12, car.z});
  t.Run(2.55);
  EXPECT_NEAR(Pos("main_character_man").y, 21, 1e-4);
  EXPECT_NEAR(Pos("main_character_man").x, car.x + 20, 1e-3);
  // The pass stores its sample before lifting the player, so the store still holds -12 while the
  // scene shows 21. The next pass stores the corrected height.
  EXPECT_NEAR(store_->GetFloat("player_posY"), -12, 1e-4);
  EXPECT_TRUE(capture.Contains("save_player_position"));
  EXPECT_TRUE(capture.Contains("save_car_position"));
  t.Run(2.5);
  EXPECT_NEAR(store_->GetFloat("player_posY"), 21, 1e-4);
}

TEST_F(GameControllerTest, StrayPlayerAndCarAreBroughtBack) {
  auto& t = Start();
  Obj("main_game_car")->transform().set_position({2600, 20.6f, 1000});
  Obj("main_character_man")->transform().set_position({-600, 20, 1000});
  t.Run(2.55);
  // Anything outside the city goes to a fixed place, one for the car and another for the player,
  // whatever the side it left on.
  ExpectNear(Pos("main_game_car"), {1260.6f, 21, 949.1f});
  ExpectNear(Pos("main_character_man"), {1273.4f, 21, 958.1f});
  EXPECT_NEAR(store_->GetFloat("maincar_posX"), 2600, 1e-3);  // sampled before the correction
  // A car below 10 m (not -10) is lifted too.
  Obj("main_game_car")->transform().set_position({900, 9, 1000});
  t.Run(2.5);
  // Only the height changes here; x and z are kept because the car is still within the city.
  ExpectNear(Pos("main_game_car"), {900, 21, 1000});
}

// Stored positions and yaws that are not finite read as absent: the defaults apply.
TEST_F(GameControllerTest, NonFiniteStoredPlacesReadAsAbsent) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  store_->SetFloat("maincar_posX", nan);
  store_->SetFloat("maincar_posY", 20.0f);
  store_->SetFloat("maincar_posZ", -inf);
  store_->SetFloat("maincar_rotY", inf);
  store_->SetFloat("player_posX", 700);
  store_->SetFloat("player_posY", std::numeric_limits<float>::max());  // +0.5 stays finite
  store_->SetFloat("player_posZ", inf);
  store_->SetFloat("player_rotY", nan);
  Start();
  // Each coordinate falls back on its own: x and z take their defaults, while the valid stored
  // height of 20 still counts and gains 0.5.
  ExpectNear(Pos("main_game_car"), {774.4f, 20.5f, 1015.8f});
  EXPECT_NEAR(Yaw("main_game_car"), 45, 1e-3);
  const Vec3 player = Pos("main_character_man");
  EXPECT_NEAR(player.x, 700, 1e-3);
  // Exact equality works because the height offset is far smaller than the gap between floats of
  // this size, so the sum rounds back to the same maximum.
  EXPECT_EQ(player.y, std::numeric_limits<float>::max());
  EXPECT_NEAR(player.z, 1031.7f, 1e-3);
  EXPECT_NEAR(Yaw("main_character_man"), 135, 1e-3);
}

// A place that is not a number is outside the city: the rescue brings it back, and the
// find-car help works again.
TEST_F(GameControllerTest, NonFinitePlayerAndCarAreBroughtBack) {
  auto& t = Start();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Obj("main_game_car")->transform().set_position({nan, 20, 1000});
  Obj("main_character_man")
      ->transform()
      .set_position({800, std::numeric_limits<float>::infinity(), nan});
  t.Run(2.55);
  ExpectNear(Pos("main_game_car"), {1260.6f, 21, 949.1f});
  // One bad coordinate replaces the whole place: the player's x of 800 was valid but is not kept.
  ExpectNear(Pos("main_character_man"), {1273.4f, 21, 958.1f});
  // Puts the car about 500 m from the rescued player, far enough for the find-car button to
  // appear.
  Obj("main_game_car")->transform().set_position({774.4f, 20.65f, 1015.8f});
  t.Run(5.1);  // the next pass samples the rescued player; the distance check follows
  EXPECT_TRUE(Obj("button_find_teleport_car")->activeSelf());
  EXPECT_TRUE(std::isfinite(store_->GetFloat("player_posZ")));
  EXPECT_TRUE(std::isfinite(store_->GetFloat("maincar_posX")));
}

TEST_F(GameControllerTest, DrivingStoresOnlyTheInCarFlag) {
  auto& t = Start();
  GameControl::driving = true;
  Obj("main_character_man")->transform().set_position({100, 20, 100});
  t.Run(2.55);
  EXPECT_EQ(store_->GetInt("player_incar"), 1);
  // While driving, the player's own position is not written, but the pass still stores the car's.
  EXPECT_FALSE(store_->HasKey("player_posX"));
  EXPECT_TRUE(store_->HasKey("maincar_posX"));
  GameControl::driving = false;
}

TEST_F(GameControllerTest, FindCarButtonFarFromTheCarAboveHeight15) {
  auto& t = Start();
  const Vec3 car = Pos("main_game_car");
  // 81 m away but low: once a position pass has sampled the height (15 or below), the check
  // that follows hides the button.
  Obj("main_character_man")->transform().set_position({car.x + 81, 15, car.z});
  t.Run(6.1);
  EXPECT_FALSE(Obj("button_find_teleport_car")->activeSelf());
  // Cleared so that the checks below can only pass if the second half raises the prompt. Emptying
  // the store also removes any record that it was already shown.
  UIGame_promt::prompt_active = false;
  store_->DeleteAll();
  Obj("main_character_man")->transform().set_position({car.x + 81, 20, car.z});
  t.Run(5.1);
  EXPECT_TRUE(Obj("button_find_teleport_car")->activeSelf());
  EXPECT_TRUE(UIGame_promt::prompt_active);
  EXPECT_TRUE(UIGame_promt::prompt_stopactive);
  EXPECT_EQ(UIGame_promt::prompt_nomber, 6);
  EXPECT_EQ(store_->GetInt("lostMyCarPrompt_save"), 1);
  // Once per saved game.
  UIGame_promt::prompt_active = false;
  Start();
  Obj("main_character_man")->transform().set_position({car.x + 81, 20, car.z});
  // Uses t_ because the restart destroyed the engine that t refers to.
  t_->Run(5.1);
  EXPECT_FALSE(UIGame_promt::prompt_active);
}

TEST_F(GameControllerTest, TeleportPicksOnlyPointsStrictlyBetween10And40) {
  // Seen from the camera at z 0, the distances are 10, 40, 25 and 30. Both limits are excluded,
  // leaving 25 as candidate 0 and 30 as candidate 1.
  fixture_.teleport_points = {{0, 20, 10}, {0, 20, 40}, {0, 20, 25}, {0, 20, 30}};
  auto& t = Start();
  // Distances are measured from the camera, not from the player, who stays at his default place
  // here.
  Obj("Main Camera")->transform().set_position({0, 20, 0});
  for (int pick : {0, 1}) {
    // Queues the next random integer, making the choice of candidate predictable.
    t.engine.random().QueueInt(pick);
    Gc().ButtonTeleportMainCar();
    ExpectNear(Pos("main_game_car"), pick == 0 ? Vec3(0, 20, 25) : Vec3(0, 20, 30));
    EXPECT_NEAR(Yaw("main_game_car"), 90, 1e-3);
  }
  EXPECT_TRUE(Gc().visible_button_teleport);
  // The candidate list must be empty after each use, or points from an earlier press would stay in
  // the draw.
  EXPECT_TRUE(Gc().near_teleport_points.empty());
}

TEST_F(GameControllerTest, TwoCandidatesAreEquallyLikely) {
  fixture_.teleport_points = {{0, 20, 12}, {0, 20, 38}};
  auto& t = Start();
  Obj("Main Camera")->transform().set_position({0, 20, 0});
  int near_count = 0;
  for (int i = 0; i < 400; ++i) {
    Gc().ButtonTeleportMainCar();
    near_count += Pos("main_game_car").z < 20 ? 1 : 0;
  }
  // With even odds, 400 draws give 200 on average with a standard deviation of 10, so these limits
  // lie five deviations out and a fair choice almost never fails.
  EXPECT_GT(near_count, 150);
  EXPECT_LT(near_count, 250);
  (void)t;
}

TEST_F(GameControllerTest, SuccessfulTeleportFlashesHonksAndHoldsTheButtonBack) {
  fixture_.teleport_points = {{0, 20, 20}};
  auto& t = Start();
  Obj("Main Camera")->transform().set_position({0, 20, 0});
  Obj("main_character_man")->transform().set_position({0, 20, 0});
  Gc().ButtonTeleportMainCar();
  auto* horn = Obj("horn")->GetComponent<AudioSource>();
  // The honk comes about 1 s after the teleport: none at 0.9 s, one at 1.1 s. The minimap flash is
  // already on by then.
  t.Run(0.9);
  EXPECT_EQ(horn->play_count(), 0);
  EXPECT_TRUE(Obj("minimap_car_backflash")->activeSelf());
  t.Run(0.2);
  EXPECT_EQ(horn->play_count(), 1);
  // Far from the car again within 10 s: the check leaves the button hidden.
  Obj("main_character_man")->transform().set_position({0, 20, 200});
  t.Run(4.0);
  EXPECT_FALSE(Obj("minimap_car_backflash")->activeSelf());  // 5 s highlight is over
  EXPECT_FALSE(Obj("button_find_teleport_car")->activeSelf());
  t.Run(8.5);  // past the 10 s window, at the next check
  EXPECT_TRUE(Obj("button_find_teleport_car")->activeSelf());
}

TEST_F(GameControllerTest, NoPointNearbyShowsThePanelForJustOverFiveSeconds) {
  fixture_.teleport_points = {{0, 20, 500}};
  auto& t = Start();
  const Vec3 car_before = Pos("main_game_car");
  Gc().ButtonTeleportMainCar();
  // Runs a single frame before looking at the panel. The runs after it end on either side of the 5
  // s mark.
  t.Step();
  EXPECT_TRUE(Obj("ui_panel_error_find_car")->activeSelf());
  t.Run(4.9);
  EXPECT_TRUE(Obj("ui_panel_error_find_car")->activeSelf());
  t.Run(0.2);
  EXPECT_FALSE(Obj("ui_panel_error_find_car")->activeSelf());
  // A failed search must leave the car where it was.
  ExpectNear(Pos("main_game_car"), car_before);
}

TEST_F(GameControllerTest, CollectedDropsAreRemovedAtStart) {
  // The stored key has the plain number 3, while the scene object is named with two digits,
  // Drop_wheel03.
  store_->SetInt("unlock_wheel3_save", 1);
  store_->SetInt("unlock_wheel6_save", 1);
  auto& t = Start();
  t.Step();
  EXPECT_EQ(Obj("Drop_wheel03"), nullptr);
  EXPECT_EQ(Obj("Drop_wheel06"), nullptr);
  // No unlock key was stored for this drop, so it has to stay.
  EXPECT_NE(Obj("Drop_spoiler02"), nullptr);
}

TEST_F(GameControllerTest, MinimapIconFollowsTheCarOnFootOnly) {
  auto& t = Start();
  Obj("Main Camera")->transform().set_euler_angles({10, 30, 0});
  t.Step();
  const Vec3 car = Pos("main_game_car");
  // The icon copies the car's x and z but sits at a fixed local height of -62.3, whatever the
  // car's own height.
  ExpectNear(Obj("minimap_car_icon")->transform().local_position(), {car.x, -62.3f, car.z});
  EXPECT_NEAR(Obj("minimap_car_icon")->transform().local_euler_angles().y, 30, 1e-3);
  EXPECT_TRUE(Obj("minimap_car_icon")->activeSelf());
  // Enabling the vehicle camera alone hides the icon; GameControl::driving stays false throughout
  // this test.
  Obj("Main Camera")->GetComponent<VehicleCamera>()->set_enabled(true);
  t.Step();
  EXPECT_FALSE(Obj("minimap_car_icon")->activeSelf());
}

TEST_F(GameControllerTest, HornButtonHoldsTheSecondHorn) {
  Start();
  auto* horn2 = Obj("horn_2")->GetComponent<AudioSource>();
  Gc().HornOn();
  EXPECT_TRUE(horn2->isPlaying());
  Gc().HornOff();
  EXPECT_FALSE(horn2->isPlaying());
}

}  // namespace
}  // namespace zv::game
