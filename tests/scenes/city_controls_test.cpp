// The player's controls in the city, driven the way a player drives them: a finger on the
// on-screen control, a key, the game controller, the console's hold. Each source of each
// control must set the shared value the car kit or the walker reads, with one sign
// convention (the back pedal runs -1..0), and let it go again.
#include <gtest/gtest.h>

#include <cmath>

#include "car/game_control.h"
#include "car/player_controls.h"
#include "platform/audio/audio_source.h"
#include "platform/carkit/camera_look.h"
#include "platform/carkit/cameras.h"
#include "platform/carkit/car_controller.h"
#include "platform/carkit/character_control.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_joystick.h"
#include "platform/ui/ui_system.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

using Kind = ControlSource::Kind;
using game::GameControl;

// One source of one control: what the device reports, and the shared value that follows.
struct SourceCase {
  const char* control;
  Kind kind;
  const char* source;  // element, key, axis or button; empty for the console
  int axis;            // a touch stick's axis
  float amount;        // what the device reports
  float expect;        // the shared value while it is held
};

constexpr Kind kTouch = Kind::kTouch, kKey = Kind::kKey, kAxis = Kind::kPadAxis,
               kButton = Kind::kPadButton;
constexpr Kind kConsole = static_cast<Kind>(99);

const SourceCase kCases[] = {
    {"accel_forward", kTouch, "button_gas", 0, 1, 1},
    {"accel_forward", kKey, "w", 0, 1, 1},
    {"accel_forward", kKey, "up", 0, 1, 1},
    {"accel_forward", kAxis, "righttrigger", 0, 0.5f, 0.5f},
    {"accel_forward", kConsole, "", 0, 1, 1},
    {"accel_back", kTouch, "button_brake", 0, 1, -1},
    {"accel_back", kKey, "s", 0, 1, -1},
    {"accel_back", kKey, "down", 0, 1, -1},
    {"accel_back", kAxis, "lefttrigger", 0, 1, -1},
    {"accel_back", kConsole, "", 0, 1, -1},  // the console holds a pedal by its depth
    {"steer", kTouch, "button_steer_left", 0, 1, -1},
    {"steer", kTouch, "button_steer_right", 0, 1, 1},
    {"steer", kKey, "a", 0, 1, -1},
    {"steer", kKey, "left", 0, 1, -1},
    {"steer", kKey, "d", 0, 1, 1},
    {"steer", kKey, "right", 0, 1, 1},
    {"steer", kAxis, "leftx", 0, -0.5f, -0.5f},
    {"steer", kConsole, "", 0, -0.25f, -0.25f},
    {"handbrake", kTouch, "button_handbrake", 0, 1, 1},
    {"handbrake", kKey, "space", 0, 1, 1},
    {"handbrake", kButton, "b", 0, 1, 1},
    {"handbrake", kConsole, "", 0, 1, 1},
    {"boost", kTouch, "button_boost", 0, 1, 1},
    {"boost", kKey, "left shift", 0, 1, 1},
    {"boost", kButton, "x", 0, 1, 1},
    {"boost", kConsole, "", 0, 1, 1},
    {"jump", kTouch, "button_jump", 0, 1, 1},
    {"jump", kKey, "space", 0, 1, 1},
    {"jump", kButton, "a", 0, 1, 1},
    {"jump", kConsole, "", 0, 1, 1},
    {"move_x", kTouch, "walking_stick", 0, 1, 1},
    {"move_x", kKey, "a", 0, 1, -1},
    {"move_x", kKey, "left", 0, 1, -1},
    {"move_x", kKey, "d", 0, 1, 1},
    {"move_x", kKey, "right", 0, 1, 1},
    {"move_x", kAxis, "leftx", 0, 0.5f, 0.5f},
    {"move_x", kConsole, "", 0, -1, -1},
    {"move_y", kTouch, "walking_stick", 1, 1, 1},
    {"move_y", kKey, "w", 0, 1, 1},
    {"move_y", kKey, "up", 0, 1, 1},
    {"move_y", kKey, "s", 0, 1, -1},
    {"move_y", kKey, "down", 0, 1, -1},
    {"move_y", kAxis, "lefty", 0, 1, -1},  // a stick pushed toward the player
    {"move_y", kConsole, "", 0, 1, 1},
    {"horn", kTouch, "button_horn", 0, 1, 1},
    {"horn", kKey, "h", 0, 1, 1},
    {"horn", kButton, "leftshoulder", 0, 1, 1},
    {"horn", kConsole, "", 0, 1, 1},
    {"look_x", kAxis, "rightx", 0, 0.5f, 0.5f},
    {"look_x", kConsole, "", 0, -1, -1},
    {"look_y", kAxis, "righty", 0, 1, -1},  // a stick pulled toward the player looks down
    {"look_y", kConsole, "", 0, 1, 1},
    {"get_in_out", kKey, "e", 0, 1, 1},
    {"get_in_out", kButton, "y", 0, 1, 1},
    {"get_in_out", kConsole, "", 0, 1, 1},
};

std::string Describe(const SourceCase& c) {
  static const char* kinds[] = {"touch", "key", "pad axis", "pad button"};
  const std::string kind = c.kind == kConsole ? "console" : kinds[static_cast<int>(c.kind)];
  return std::string(c.control) + " by " + kind + " " + c.source + " " + std::to_string(c.axis);
}

// Moves fingers where the window does in a frame: after the interface has settled the last
// frame's touches and before the components read them.
struct Screen : EngineService {
  UiSystem* ui = nullptr;
  int finger = 0;
  Vec2 to{0, 0};
  bool pending = false;
  void PollInput(Engine&) override {
    if (pending) ui->FingerMove(finger, to);
    pending = false;
  }
};

class CityControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driving bridge's values outlive a city; this one starts on foot with nothing held.
    GameControl::driving = GameControl::brake = GameControl::shift = GameControl::jump = false;
    GameControl::accelFwd = GameControl::accelBack = GameControl::steerAmount = 0;
    ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
    ui = t.engine.service<UiSystem>();
    walker = t.scene().Find("main_character_man")->GetComponent<CharacterControl>();
    horn = t.scene().Find("horn_2")->GetComponent<AudioSource>();
    car = t.scene().Find("main_game_car")->GetComponent<CarController>();
    look = t.scene().Find("Main Camera")->GetComponent<CameraLook>();
    screen = t.engine.AddService<Screen>();
    screen->ui = ui;
  }

  // A finger dragged across `by` screen pixels over `frames` frames.
  void Drag(int finger, Vec2 from, Vec2 by, int frames) {
    for (int i = 1; i <= frames; ++i) {
      screen->finger = finger;
      screen->to = from + by * (static_cast<float>(i) / static_cast<float>(frames));
      screen->pending = true;
      t.Step();
    }
  }

  // What the car kit, the walker and the horn read.
  float Shared(std::string_view control) const {
    if (control == "accel_forward") return GameControl::accelFwd;
    if (control == "accel_back") return GameControl::accelBack;
    if (control == "steer") return GameControl::steerAmount;
    if (control == "handbrake") return GameControl::brake ? 1.0f : 0.0f;
    if (control == "boost") return GameControl::shift ? 1.0f : 0.0f;
    if (control == "jump") return GameControl::jump ? 1.0f : 0.0f;
    if (control == "get_in_out") return GameControl::driving ? 1.0f : 0.0f;
    if (control == "move_x") return walker->move_input.x;
    if (control == "move_y") return walker->move_input.y;
    if (control == "horn") return horn->isPlaying() ? 1.0f : 0.0f;
    if (control == "look_x") return look->stick.x;
    if (control == "look_y") return look->stick.y;
    ADD_FAILURE() << "no shared value known for " << control;
    return NAN;
  }

  // A finger on the element's centre; a stick is pushed to its edge along the axis.
  void Finger(const SourceCase& c, bool down) {
    GameObject* o = t.scene().Find(c.source);
    ASSERT_NE(o, nullptr) << c.source;
    ASSERT_TRUE(o->activeInHierarchy()) << c.source;
    ui->Layout(1920, 1080);
    const UiNode* n = ui->layout().Find(o);
    ASSERT_NE(n, nullptr) << c.source;
    const Vec2 centre = (n->min + n->max) * 0.5f;
    const float radius = (n->max.x - n->min.x) * 0.5f;
    if (!down) return ui->FingerUp(5, centre);
    ASSERT_TRUE(ui->FingerDown(5, centre)) << c.source;
    if (o->GetComponent<UiJoystick>()) {
      ui->FingerMove(5, centre + (c.axis == 0 ? Vec2(radius, 0) : Vec2(0, -radius)) * c.amount);
    }
  }

  void Drive(const SourceCase& c, bool down) {
    Input& in = t.engine.input();
    switch (c.kind) {
      case kTouch:
        return Finger(c, down);
      case kKey:
        return in.SetKey(c.source, down);
      case kAxis:
        return in.SetPadAxis(c.source, down ? c.amount : 0);
      case kButton:
        return in.SetPadButton(c.source, down);
      default:
        t.engine.console().Execute(down ? "hold " + std::string(c.control) + " " +
                                              std::to_string(c.amount)
                                        : "release " + std::string(c.control));
    }
  }

  void StandAtTheDriversDoor() {
    const Vec3 door = t.scene().Find("handle_trigger")->transform().position();
    t.engine.console().Execute("teleport main_character_man " + std::to_string(door.x) + " " +
                               std::to_string(door.y) + " " + std::to_string(door.z));
    t.Run(0.5);
  }

  testing::TestEngine t;
  UiSystem* ui = nullptr;
  CharacterControl* walker = nullptr;
  AudioSource* horn = nullptr;
  CarController* car = nullptr;
  CameraLook* look = nullptr;
  Screen* screen = nullptr;
};

bool IsDrivingTouch(const SourceCase& c) {
  return c.kind == kTouch && std::string_view(c.source) != "walking_stick" &&
         std::string_view(c.source) != "button_jump" && std::string_view(c.source) != "button_horn";
}

TEST_F(CityControls, EverySourceOfEveryControlSetsItsSharedValueAndLetsGo) {
  // The cases cover the table: every source of every control, and nothing it lacks.
  for (const game::PlayerControl& pc : game::PlayerControls()) {
    bool console = false;
    for (const SourceCase& c : kCases) console |= c.control == pc.def.name && c.kind == kConsole;
    EXPECT_TRUE(console) << pc.def.name << " has no console case";
    for (const ControlSource& s : pc.def.sources) {
      bool found = false;
      for (const SourceCase& c : kCases) {
        found |=
            c.control == pc.def.name && c.kind == s.kind && c.source == s.name && c.axis == s.axis;
      }
      EXPECT_TRUE(found) << pc.def.name << " from " << s.name << " is not tried";
    }
  }
  auto run = [&](const SourceCase& c) {
    SCOPED_TRACE(Describe(c));
    ASSERT_TRUE(t.engine.input().HasControl(c.control));
    ASSERT_FLOAT_EQ(Shared(c.control), 0.0f);
    Drive(c, true);
    EXPECT_NEAR(Shared(c.control), c.expect, 1e-5f);
    Drive(c, false);
    GameControl::jump = false;  // a jump waits for the walker; this one is not wanted
    EXPECT_EQ(Shared(c.control), 0.0f);
  };
  // On foot: every source but the pedals and buttons shown only in the car.
  for (const SourceCase& c : kCases) {
    if (!IsDrivingTouch(c) && std::string_view(c.control) != "get_in_out") run(c);
  }
  // At the driver's door each source gets the player in, and after the lockout, out.
  for (const SourceCase& c : kCases) {
    if (std::string_view(c.control) != "get_in_out") continue;
    SCOPED_TRACE(Describe(c));
    StandAtTheDriversDoor();
    ASSERT_TRUE(t.scene().Find("getInVehicle")->activeInHierarchy());
    Drive(c, true);
    Drive(c, false);
    EXPECT_TRUE(GameControl::driving);
    t.Run(3.1);
    Drive(c, true);
    Drive(c, false);
    EXPECT_FALSE(GameControl::driving);
    t.Run(3.1);
  }
  // In the car: the on-screen pedals, steering, handbrake and boost.
  StandAtTheDriversDoor();
  t.engine.console().Execute("click getInVehicle");
  t.Run(0.5);
  ASSERT_TRUE(GameControl::driving);
  for (const SourceCase& c : kCases) {
    if (IsDrivingTouch(c)) run(c);
  }
}

// The back pedal through the real route (a finger on it): from rest the car backs away, and
// rolling forward it brakes to a stop without first speeding up.
TEST_F(CityControls, TheBackPedalReversesFromRestAndBrakesAtSpeed) {
  StandAtTheDriversDoor();
  t.engine.console().Execute("click getInVehicle");
  t.Run(1);
  const SourceCase back{"accel_back", kTouch, "button_brake", 0, 1, -1};
  const SourceCase gas{"accel_forward", kTouch, "button_gas", 0, 1, 1};
  Drive(back, true);
  t.Run(2);
  EXPECT_LT(car->forward_speed_kmh(), -5.0f);
  Drive(back, false);
  t.Run(3);

  Drive(gas, true);
  for (int i = 0; i < 15 * 60 && car->forward_speed_kmh() < 35; ++i) t.Step();
  Drive(gas, false);
  Drive(back, true);
  t.Step();  // the pedals change at the next physics step
  const float fast = car->forward_speed_kmh();
  ASSERT_GT(fast, 30.0f);
  float slowest = fast;
  bool never_faster = true;
  for (int i = 0; i < 60; ++i) {
    t.Step();
    never_faster &= car->forward_speed_kmh() <= slowest + 0.01f;
    slowest = std::min(slowest, car->forward_speed_kmh());
  }
  EXPECT_TRUE(never_faster);
  EXPECT_LT(slowest, fast - 20.0f);  // a brake (about 9 m/s^2), not the rolling drag
  EXPECT_GT(slowest, -1.0f);         // still going forward or stopped: braking, not reversing
  Drive(back, false);
}

// A drag on the free screen and the right stick turn the view about the player; after a
// moment without look input it eases back behind him. A drag begun on a control does not.
TEST_F(CityControls, DragsAndTheRightStickOrbitTheViewOnFootWhichEasesBack) {
  auto* camera = t.scene().Find("Main Camera")->GetComponent<PlayerCamera>();
  GameObject* player = t.scene().Find("main_character_man");
  const float facing = player->transform().euler_angles().y;
  t.Run(0.5);
  ui->Layout(1920, 1080);
  const float yaw0 = camera->yaw;
  EXPECT_NEAR(DeltaAngle(yaw0, facing), 0, 1);
  // A quarter of the screen's height to the right: 45 degrees with the default feel.
  const Vec2 free_spot{960, 300};
  ASSERT_FALSE(ui->FingerDown(3, free_spot));  // nothing of the interface there
  Drag(3, free_spot, {270, 0}, 10);
  EXPECT_NEAR(DeltaAngle(yaw0, camera->yaw), 45, 1);
  t.Run(1);  // still held on the screen: the view stays where the player turned it
  EXPECT_NEAR(DeltaAngle(yaw0, camera->yaw), 45, 1);
  ui->FingerUp(3, free_spot + Vec2(270, 0));
  t.Run(1);
  EXPECT_NEAR(DeltaAngle(yaw0, camera->yaw), 45, 1);
  t.Run(3);
  EXPECT_NEAR(DeltaAngle(camera->yaw, facing), 0, 2);

  t.engine.input().SetPadAxis("rightx", -1);  // full left for half a second
  t.Run(0.5);
  t.engine.input().SetPadAxis("rightx", 0);
  EXPECT_NEAR(DeltaAngle(facing, camera->yaw), -75, 3);

  t.Run(5);
  const float settled = camera->yaw;
  GameObject* stick = t.scene().Find("walking_stick");
  ui->Layout(1920, 1080);
  const UiNode* n = ui->layout().Find(stick);
  const Vec2 centre = (n->min + n->max) * 0.5f;
  ASSERT_TRUE(ui->FingerDown(4, centre));
  Drag(4, centre, {3, 0}, 3);  // a hair: inside the stick's dead zone, the player stands
  ui->FingerUp(4, centre);
  EXPECT_NEAR(DeltaAngle(settled, camera->yaw), 0, 0.5f);
}

// In the car the same drag looks about the car and springs back once let go.
TEST_F(CityControls, InTheCarADragLooksAroundAndSpringsBack) {
  StandAtTheDriversDoor();
  t.engine.console().Execute("click getInVehicle");
  t.Run(1);
  auto* camera = t.scene().Find("Main Camera")->GetComponent<VehicleCamera>();
  ASSERT_TRUE(camera->enabled());
  GameObject* cam = camera->gameObject();
  GameObject* car_object = t.scene().Find("main_game_car");
  const Vec3 behind = cam->transform().position() - car_object->transform().position();
  ui->Layout(1920, 1080);
  const Vec2 free_spot{960, 300};
  ASSERT_FALSE(ui->FingerDown(3, free_spot));
  Drag(3, free_spot, {540, 0}, 20);  // half the height: 90 degrees
  t.Run(1);
  EXPECT_NEAR(camera->look_yaw, 90, 1);
  const Vec3 side = cam->transform().position() - car_object->transform().position();
  const float turned = glm::degrees(std::acos(glm::dot(glm::normalize(Vec3(behind.x, 0, behind.z)),
                                                       glm::normalize(Vec3(side.x, 0, side.z)))));
  EXPECT_GT(turned, 60);  // the camera went round toward the car's side
  ui->FingerUp(3, free_spot + Vec2(540, 0));
  t.Run(1);
  EXPECT_LT(std::abs(camera->look_yaw), 1);
}

}  // namespace
}  // namespace zv
