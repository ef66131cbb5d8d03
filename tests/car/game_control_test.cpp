/*
 * Runs the car's control component in a small hand-built scene and checks the operations that the
 * interface calls by name: driving values, getting in and out, opening and closing car parts, and
 * switching the camera. The fixture builds the scene, wires the component's references and runs
 * 2.6 s before a test begins. Tests then set the trigger number or move the camera, call an
 * operation and step time in frames of 0.01 s. Much of the checking is about timing, so the
 * running total of seconds since the scene was loaded matters.
 */
#include "car/game_control.h"

#include <gtest/gtest.h>

#include "car/car_noexit_collider_controll.h"
#include "car/parent_to_sceneobject.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "prompts/uigame_promt.h"

namespace zv::game {
namespace {

class GameControlTest : public ::testing::Test {
 protected:
  GameControlTest() : store_(Store::OpenInMemory(log_)), engine_(log_, *store_) {
    log_.SilenceStderr();
    // Driving is a static value shared by all tests in the process, so it is cleared before the
    // scene is built.
    GameControl::driving = false;
    // The builder runs inside LoadSceneNow below and fills the fixture's raw pointers, which hold
    // nothing usable before that.
    engine_.RegisterScene(0, [this](Scene& s) {
      car_ = s.CreateObject("main_game_car");
      cam_ = s.CreateObject("Main Camera");
      cam_->transform().set_position({0, 2, -5});
      auto* vc = cam_->AddComponent<VehicleCamera>();
      // Two switch points besides the starting view make three views in the cycle.
      for (int i = 0; i < 2; ++i) vc->switch_points.push_back(s.CreateObject("point", car_));
      boot_ = s.CreateObject("car_baggage", car_);
      // Closed is -90 about x for both parts. The boot opens to -160 about x, the door to 70 about
      // y.
      boot_->transform().set_local_euler_angles({-90, 0, 0});
      door_ = s.CreateObject("car_BL_door", car_);
      door_->transform().set_local_euler_angles({-90, 0, 0});
      button_ = s.CreateObject("button_open_carElements");
      label_ = s.CreateObject("openbut_text")->AddComponent<UiText>();
      for (int i = 0; i < 5; ++i) volumes_[i] = s.CreateObject("volume", car_);
      open_ = s.CreateObject("openDoor")->AddComponent<AudioSource>();
      close_ = s.CreateObject("closeDoor")->AddComponent<AudioSource>();
      gc_ = s.CreateObject("GameControl")->AddComponent<GameControl>();
      gc_->controlMode = ControlMode::touch;
      gc_->main_game_car = car_;
      gc_->main_game_camera = cam_;
      gc_->car_baggage = boot_;
      gc_->car_BL_door = door_;
      gc_->button_open_carElements = button_;
      gc_->openbut_text = label_;
      // The order matters to the tests: volume 0 belongs to the boot, which is trigger number 1,
      // and volume 4 to the BL door, which is number 5. Number 6, the driver's door, has no volume
      // here.
      gc_->open_baggage_trigger = volumes_[0];
      gc_->open_bonnet_trigger = volumes_[1];
      gc_->open_FR_door_trigger = volumes_[2];
      gc_->open_BR_door_trigger = volumes_[3];
      gc_->open_BL_door_trigger = volumes_[4];
      gc_->openDoor = open_;
      gc_->closeDoor = close_;
    });
    engine_.LoadSceneNow(0);
    Run(2.6);  // the first distance check found the camera near the car
  }
  void Run(double s) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.05 s gives 5.5, cut to 5 frames.
    for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) engine_.Frame(0.01);
  }
  float AngleTo(GameObject* o, Vec3 e) {
    // Compares rotations rather than Euler angles, since -90 and 270 describe the same pose. The
    // result is in degrees.
    return AngleBetween(o->transform().local_rotation(), EulerToQuat(e));
  }

  Log log_;
  std::unique_ptr<Store> store_;
  Engine engine_;
  GameObject *car_, *cam_, *boot_, *door_, *button_;
  GameObject* volumes_[5];
  UiText* label_;
  AudioSource *open_, *close_;
  GameControl* gc_;
};

TEST_F(GameControlTest, OperationsSetTheSharedValuesByName) {
  // Arguments travel as text, and for the switches "1" turns the value on and "0" turns it off.
  gc_->Call("VehicleAccelForward", "0.75");
  gc_->Call("VehicleAccelBack", "-1");
  gc_->Call("VehicleSteer", "-0.5");
  gc_->Call("VehicleHandBrake", "1");
  gc_->Call("VehicleShift", "1");
  gc_->Call("Jumping");
  EXPECT_FLOAT_EQ(GameControl::accelFwd, 0.75f);
  EXPECT_FLOAT_EQ(GameControl::accelBack, -1);
  EXPECT_FLOAT_EQ(GameControl::steerAmount, -0.5f);
  EXPECT_TRUE(GameControl::brake);
  EXPECT_TRUE(GameControl::shift);
  EXPECT_TRUE(GameControl::jump);
  gc_->Call("VehicleHandBrake", "0");
  gc_->Call("VehicleShift", "0");
  EXPECT_FALSE(GameControl::brake);
  EXPECT_FALSE(GameControl::shift);
  EXPECT_EQ(GameControl::manager, gc_);
}

TEST_F(GameControlTest, GetOutTwoSecondsAfterGetInIsIgnoredThreeSecondsIsAccepted) {
  // Both flags start at the opposite of what getting in must leave, so the checks show that the
  // call changed them.
  Car_noexit_collider_controll::outcat_possible = false;
  UIGame_promt::prompt_stopactive = false;
  gc_->Call("GetInVehicle");
  EXPECT_TRUE(GameControl::driving);
  EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible);
  EXPECT_TRUE(UIGame_promt::prompt_stopactive);
  Run(2);
  gc_->Call("GetOutVehicle");
  EXPECT_TRUE(GameControl::driving);
  Run(1.01);  // 3 s of frames, give or take the float steps
  // Getting in has already set this flag, so it is cleared to prove that getting out sets it as
  // well.
  Car_noexit_collider_controll::outcat_possible = false;
  gc_->Call("GetOutVehicle");
  EXPECT_FALSE(GameControl::driving);
  EXPECT_TRUE(Car_noexit_collider_controll::outcat_possible);
}

TEST_F(GameControlTest, OpeningTheBootSwingsItAndFlipsTheLabelAfterTwoSeconds) {
  gc_->opencar_trigger_control = 1;
  Run(0.05);
  EXPECT_TRUE(button_->activeSelf());
  EXPECT_EQ(label_->text, "open boot");
  // Standing in the boot's volume hides the others and keeps its own.
  EXPECT_FALSE(volumes_[1]->activeSelf());
  EXPECT_TRUE(volumes_[0]->activeSelf());
  gc_->Call("Open_Car_Elements");
  EXPECT_EQ(open_->play_count(), 1);
  // The swing is 70 degrees. It is unfinished after 0.69 s and complete after 0.72 s, which fits
  // about 100 degrees per second.
  Run(0.69);
  EXPECT_GT(AngleTo(boot_, {-160, 0, 0}), 0.5f);
  Run(0.03);
  EXPECT_LT(AngleTo(boot_, {-160, 0, 0}), 0.01f);
  EXPECT_FALSE(button_->activeSelf());
  // Brings the total to 2.02 s, just past the two seconds after which the part counts as open and
  // the button returns with its new label.
  Run(1.3);
  EXPECT_TRUE(gc_->baggageOpen);
  EXPECT_TRUE(button_->activeSelf());
  EXPECT_EQ(label_->text, "close boot");
  // Closing at 250 degrees per second.
  gc_->Call("Open_Car_Elements");
  EXPECT_EQ(close_->play_count(), 1);
  // 70 degrees at 250 per second takes 0.28 s.
  Run(0.3);
  EXPECT_LT(AngleTo(boot_, {-90, 0, 0}), 0.01f);
}

TEST_F(GameControlTest, GettingInClosesAnOpenDoorAtEightyDegreesPerSecond) {
  gc_->opencar_trigger_control = 5;
  Run(0.05);
  gc_->Call("Open_Car_Elements");
  Run(2.05);
  ASSERT_TRUE(gc_->BLDoorOpen);
  ASSERT_LT(AngleTo(door_, {-90, 70, 0}), 0.01f);
  gc_->opencar_trigger_control = 6;
  gc_->Call("GetInVehicle");
  Run(0.5);
  // Half a second at 80 degrees per second covers 40 of the 70 degrees. The remaining 30 need
  // 0.375 s, which the next 0.4 s covers.
  EXPECT_NEAR(AngleTo(door_, {-90, 0, 0}), 70 - 40, 1.0f);
  Run(0.4);
  EXPECT_LT(AngleTo(door_, {-90, 0, 0}), 0.01f);
  // The flags are cleared later than the door shuts: they are checked 3.1 s after getting in,
  // though the swing ends after 0.875 s.
  Run(2.2);
  EXPECT_FALSE(gc_->BLDoorOpen);
  EXPECT_FALSE(gc_->close_all_elements);
}

TEST_F(GameControlTest, DriverDoorHidesTheButtonAndVolumesAndLeavingBringsThemBack) {
  gc_->opencar_trigger_control = 6;
  Run(0.05);
  EXPECT_FALSE(button_->activeSelf());
  for (GameObject* v : volumes_) EXPECT_FALSE(v->activeSelf());
  gc_->opencar_trigger_control = 0;
  Run(0.05);
  for (GameObject* v : volumes_) EXPECT_TRUE(v->activeSelf());
  EXPECT_EQ(label_->text, "");
}

TEST_F(GameControlTest, CameraFarFromTheCarHidesTheButtonAndFarFarClosesEverything) {
  gc_->opencar_trigger_control = 1;
  // Opens the boot by hand without the operation, so the flag and the rotation have to be set to
  // agree.
  gc_->baggageOpen = true;
  boot_->transform().set_local_euler_angles({-160, 0, 0});
  cam_->transform().set_position({0, 0, 16});
  // Some 5.1 s have passed since loading, enough for another distance check to find the camera 16
  // m away.
  Run(2.5);
  EXPECT_FALSE(gc_->active_open_elements);
  EXPECT_FALSE(button_->activeSelf());
  cam_->transform().set_position({0, 0, 71});
  Run(3.0);  // past the 8-second check
  // Closing may be under way or already finished at this point, so either state passes; the 2.1 s
  // that follow let it end.
  EXPECT_TRUE(gc_->close_all_elements || !gc_->baggageOpen);
  Run(2.1);
  EXPECT_FALSE(gc_->baggageOpen);
  EXPECT_LT(AngleTo(boot_, {-90, 0, 0}), 0.01f);
}

TEST_F(GameControlTest, CameraSwitchCyclesTheViews) {
  auto* vc = cam_->GetComponent<VehicleCamera>();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    gc_->Call("CameraSwitch");
    seen.push_back(vc->view_index);
  }
  // Starts from view 0 and wraps after 2.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(GameControlTest, ParentToSceneObjectKeepsTheWorldPosition) {
  GameObject* o = engine_.scene().CreateObject("thing");
  o->transform().set_position({5, 6, 7});
  o->AddComponent<Parent_to_SceneObject>()->Parent_name = "main_game_car";
  GameObject* stays = engine_.scene().CreateObject("stays");
  stays->AddComponent<Parent_to_SceneObject>()->Parent_name = "nobody";
  // Moves the car off the origin before any frame runs. If attaching kept the local position
  // instead of the world one, the object would land at x = 6 rather than 5.
  car_->transform().set_position({1, 0, 0});
  Run(0.05);
  EXPECT_EQ(o->parent(), car_);
  EXPECT_NEAR(Distance(o->transform().position(), {5, 6, 7}), 0, 1e-4f);
  EXPECT_EQ(stays->parent(), nullptr);
}

}  // namespace
}  // namespace zv::game
