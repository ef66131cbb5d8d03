/*
 * Checks how a man on foot, his car, two cameras and the on-screen buttons act together through
 * one shared bridge. Make builds the world; the tests then move the man into trigger volumes or
 * change bridge_ fields, let time run, and read the outcome from the bridge, the buttons and the
 * cameras. The two tests that use the bridge install it before they build the scene. The camera
 * test leaves it out and switches the cameras by hand.
 */
#include "platform/carkit/player_trigger_handler.h"

#include "carkit_fixture.h"
#include "platform/carkit/cameras.h"
#include "platform/carkit/character_control.h"
#include "platform/carkit/vehicle_view.h"
#include "platform/ui/ui_elements.h"

namespace zv::testing {
namespace {

using Handler = KitFixture;

// The volume is a child of the car, so local is an offset from the car and the volume travels with
// it.
GameObject* Volume(Scene& s, GameObject* car, const char* tag, Vec3 local) {
  GameObject* v = s.CreateObject(std::string("volume_") + tag, car);
  v->set_tag(tag);
  v->transform().set_local_position(local);
  auto* c = v->AddComponent<BoxCollider>();
  c->size = {1.2f, 2, 1.2f};
  c->is_trigger = true;
  return v;
}

struct World {
  GameObject *car, *man, *cam, *get_in, *get_out, *door;
  UiText* speed;
};

// The handler is handed only the door. The spawn point and the cameras are not passed to it, so
// treat the object names and tags used here as part of the setup.
World Make(Scene& s) {
  World w{};
  CarBuild def;
  def.name = "main_game_car";
  def.position = {0, 0.6f, 0};
  w.car = BuildCar(s, def);
  // Covers x from -2.2 to -1.0 and z from -0.3 to 0.9 beside the car, so the tests put the man at
  // its middle, (-1.6, 0.3).
  Volume(s, w.car, "HandleTrigger", {-1.6f, 0.5f, 0.3f});
  Volume(s, w.car, "OpenCar_BaggageTrigger", {0, 0.5f, -3.0f});
  GameObject* spawn = s.CreateObject("carpoint_player_spawn", w.car);
  // Same x and z as the door volume: a man who gets out here stands inside it again, and the
  // get-in button can return.
  spawn->transform().set_local_position({-1.6f, 0.1f, 0.3f});
  w.door = s.CreateObject("car_FL_door", w.car);
  // This is the closed pose; the seating test measures how far the door has swung as an angle from
  // it.
  w.door->transform().set_local_euler_angles({-90, 0, 0});
  w.man = s.CreateObject("man");
  w.man->set_tag("Player");
  w.man->transform().set_position({-8, 0.1f, 0});
  auto* cap = w.man->AddComponent<CapsuleCollider>();
  cap->radius = 0.3f;
  cap->height = 1.4f;
  cap->center = {0, 1.1f, 0};
  auto* rb = w.man->AddComponent<RigidBody>();
  rb->mass = 70;
  rb->freezeRotation = true;
  rb->allowSleep = false;
  w.man->AddComponent<CharacterControl>();
  auto* h = w.man->AddComponent<PlayerTriggerHandler>();
  h->driver_door = w.door;
  w.cam = s.CreateObject("Main Camera");
  w.cam->AddComponent<PlayerCamera>()->target = w.man;
  w.cam->AddComponent<VehicleCamera>()->target = w.car;
  w.get_in = s.CreateObject("getInVehicle");
  w.get_out = s.CreateObject("button_get_out");
  GameObject* text = s.CreateObject("speed_text");
  w.speed = text->AddComponent<UiText>();
  auto* view = w.car->AddComponent<VehicleView>();
  view->car = w.car;
  view->get_out_button = w.get_out;
  view->speed_text = w.speed;
  return w;
}

TEST_F(Handler, DoorTriggersSetTheStateAndTheGetInButton) {
  DrivingBridge::Install(&bridge_);
  bridge_.in_car_ = false;
  World w{};
  Build([&](Scene& s) {
    w = Make(s);
    bridge_.get_in = w.get_in;
  });
  Run(1);
  EXPECT_FALSE(w.get_in->activeSelf());
  EXPECT_EQ(bridge_.state, 0);
  w.man->transform().set_position({-1.6f, 0.05f, 0.3f});
  Run(0.2);
  EXPECT_EQ(bridge_.state, 6);
  EXPECT_TRUE(w.get_in->activeSelf());
  w.man->transform().set_position({0, 0.05f, -3.0f});
  Run(0.2);
  EXPECT_FALSE(w.get_in->activeSelf());
  EXPECT_EQ(bridge_.state, 1);
  bridge_.opening = true;  // a part is moving: the state holds
  // The man is still in the rear volume, so an update would put 1 back. Staying at 0 shows that
  // the state is left alone while opening is set.
  bridge_.state = 0;
  Run(0.2);
  EXPECT_EQ(bridge_.state, 0);
  w.man->transform().set_position({-8, 0.05f, 0});
  bridge_.opening = false;
  bridge_.state = 1;
  Run(0.2);
  EXPECT_EQ(bridge_.state, 0);
}

TEST_F(Handler, SeatsAndUnseatsWithTheInCarFlag) {
  DrivingBridge::Install(&bridge_);
  bridge_.in_car_ = false;
  World w{};
  Build([&](Scene& s) {
    w = Make(s);
    bridge_.get_in = w.get_in;
  });
  Run(0.5);
  w.man->transform().set_position({-1.6f, 0.05f, 0.3f});
  Run(0.5);
  ASSERT_TRUE(w.get_in->activeSelf());
  EXPECT_FALSE(w.cam->GetComponent<VehicleCamera>()->enabled());
  // Setting the flag is all it takes: the handler sees the change and does the seating, the camera
  // switch and the door.
  bridge_.in_car_ = true;
  Run(0.2);
  auto* h = w.man->GetComponent<PlayerTriggerHandler>();
  EXPECT_TRUE(h->seated());
  EXPECT_FALSE(w.get_in->activeSelf());
  EXPECT_TRUE(w.cam->GetComponent<VehicleCamera>()->enabled());
  EXPECT_FALSE(w.cam->GetComponent<PlayerCamera>()->enabled());
  EXPECT_GT(AngleBetween(w.door->transform().local_rotation(), EulerToQuat({-90, 0, 0})), 30);
  EXPECT_TRUE(w.get_out->activeSelf()) << w.car->GetComponent<CarController>()->speed_kmh() << " "
                                       << w.speed->text;  // standing still, exit allowed

  bridge_.fwd = 1;
  Run(4);
  EXPECT_FALSE(w.get_out->activeSelf());  // too fast to get out
  EXPECT_NE(w.speed->text.find(" km/h"), std::string::npos);
  EXPECT_LT(Distance(w.man->transform().position(), w.car->transform().position()), 0.01f);
  // Braking for 4 seconds may leave the car rolling backwards, so the hand brake then holds it for
  // 3 more. The exit button needs a car that is nearly still.
  bridge_.fwd = 0;
  bridge_.back = -1;
  Run(4);
  bridge_.back = 0;
  bridge_.hand = true;
  Run(3);
  bridge_.hand = false;
  EXPECT_TRUE(w.get_out->activeSelf());
  // The car is still slow enough here, so the button is hidden by this flag alone.
  bridge_.exit_ok = false;
  Run(0.1);
  EXPECT_FALSE(w.get_out->activeSelf());
  bridge_.russian = true;
  Run(0.1);
  EXPECT_NE(w.speed->text.find(" км/ч"), std::string::npos);

  bridge_.in_car_ = false;
  Run(0.1);
  EXPECT_FALSE(h->seated());
  // The spawn point is a child of the car, so its world position is read now, after the drive.
  // Only x and z are compared, leaving the man's height free.
  const Vec3 spawn = engine_->scene().Find("carpoint_player_spawn")->transform().position();
  const Vec3 at = w.man->transform().position();
  EXPECT_LT(glm::length(Vec2(at.x - spawn.x, at.z - spawn.z)), 0.05f);
  EXPECT_TRUE(w.cam->GetComponent<PlayerCamera>()->enabled());
  EXPECT_FALSE(w.get_out->activeSelf());
  Run(1.5);
  EXPECT_LT(AngleBetween(w.door->transform().local_rotation(), EulerToQuat({-90, 0, 0})), 0.1f);
  EXPECT_TRUE(w.get_in->activeSelf())
      << w.car->transform().InverseTransformPoint(w.man->transform().position()).x << " "
      << w.car->transform().InverseTransformPoint(w.man->transform().position()).y << " "
      << w.car->transform()
             .InverseTransformPoint(w.man->transform().position())
             .z;  // beside the driver's door again
}

TEST_F(Handler, CameraViewsCycleThroughSwitchPoints) {
  World w{};
  Build([&](Scene& s) {
    w = Make(s);
    for (int i = 0; i < 2; ++i) {
      GameObject* p = s.CreateObject("camera_point", w.car);
      p->transform().set_local_position({0, 1.2f, 1.0f + i});
      w.cam->GetComponent<VehicleCamera>()->switch_points.push_back(p);
    }
  });
  Run(0.1);
  auto* vc = w.cam->GetComponent<VehicleCamera>();
  vc->set_enabled(true);
  w.cam->GetComponent<PlayerCamera>()->set_enabled(false);
  // Index 0 is the follow view and index n is switch_points[n - 1]: 2 picks the second point, at z
  // = 1 + 1 = 2.
  vc->view_index = 2;
  Run(0.1);
  EXPECT_LT(
      Distance(w.cam->transform().position(), w.car->transform().TransformPoint({0, 1.2f, 2})),
      0.01f);
  vc->view_index = 0;
  Run(3);
  const Vec3 rel = w.car->transform().InverseTransformPoint(w.cam->transform().position());
  EXPECT_NEAR(rel.z, -vc->follow_distance, 0.3f);
}

}  // namespace
}  // namespace zv::testing
