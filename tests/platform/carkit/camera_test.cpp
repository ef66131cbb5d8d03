// The cameras never end inside a wall: a wall between the followed body and the wanted view
// pulls the camera in front of it, and once the wall is gone the camera goes back out.
#include "platform/render/camera.h"

#include "carkit_fixture.h"
#include "platform/carkit/cameras.h"

namespace zv::testing {
namespace {

using Cameras = KitFixture;

TEST_F(Cameras, AWallBehindTheTargetPullsTheCameraInFrontOfIt) {
  GameObject *cam = nullptr, *wall = nullptr, *car = nullptr;
  PlayerCamera* on_foot = nullptr;
  Build([&](Scene& s) {
    // A walker facing +z with its own body round the focus, which the camera must ignore.
    GameObject* man = s.CreateObject("man");
    man->transform().set_position({0, 0, 0});
    man->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    man->AddComponent<RigidBody>()->isKinematic = true;
    // 2 m behind him, across the view.
    wall = s.CreateObject("wall");
    wall->transform().set_position({0, 2, -2});
    wall->AddComponent<BoxCollider>()->size = {10, 4, 0.2f};
    CarBuild def;
    def.position = {30, 0.8f, 0};
    car = BuildCar(s, def);
    GameObject* car_wall = s.CreateObject("car_wall");
    car_wall->transform().set_position({30, 2, -4});
    car_wall->AddComponent<BoxCollider>()->size = {10, 4, 0.2f};
    cam = s.CreateObject("Main Camera");
    on_foot = cam->AddComponent<PlayerCamera>();
    on_foot->target = man;
    on_foot->pitch = 0;
  });
  Run(0.1);
  const Vec3 focus{0, on_foot->focus_height, 0};
  EXPECT_LT(cam->transform().position().z, -1.0f);                // it came as far as it could
  EXPECT_GT(cam->transform().position().z, -2.0f + 0.1f + 0.2f);  // and stays in front
  EXPECT_LT(Distance(cam->transform().position(), focus), 2.0f);

  wall->SetActive(false);
  Run(2);
  EXPECT_NEAR(Distance(cam->transform().position(), focus), on_foot->distance, 0.01f);

  // The car's follow view behind a wall 4 m back: in front of the wall as well.
  on_foot->set_enabled(false);
  auto* follow = cam->AddComponent<VehicleCamera>();
  follow->target = car;
  follow->Snap();
  EXPECT_GT(cam->transform().position().z, -4.0f + 0.1f + 0.3f);
  EXPECT_LT(cam->transform().position().z, -2.5f);
}

// A wall along the road just beside the follow view: the view's line to the car misses it,
// but the near plane's corners would cut into it, so the camera must keep them out.
TEST_F(Cameras, AWallBesideTheFollowViewStaysOutOfTheNearPlane) {
  GameObject *cam = nullptr, *car = nullptr;
  VehicleCamera* follow = nullptr;
  const Vec3 wall_min{0.45f, 0, -12}, wall_max{0.65f, 6, -3};
  Build([&](Scene& s) {
    CarBuild def;
    def.position = {0, 0.8f, 0};
    car = BuildCar(s, def);
    GameObject* wall = s.CreateObject("wall");
    wall->transform().set_position((wall_min + wall_max) * 0.5f);
    wall->AddComponent<BoxCollider>()->size = wall_max - wall_min;
    cam = s.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    follow = cam->AddComponent<VehicleCamera>();
    follow->target = car;
  });
  const auto gap_to_wall = [&] {
    const Vec3 p = cam->transform().position();
    const Vec3 nearest = glm::clamp(p, wall_min, wall_max);
    return Distance(p, nearest);
  };
  // The near plane's corners at 60 degrees and 21:9 reach about 0.53 m from the eye.
  follow->Snap();
  EXPECT_GT(gap_to_wall(), 0.5f);
  Run(1);
  EXPECT_GT(gap_to_wall(), 0.5f);
  EXPECT_GT(Distance(cam->transform().position(), car->transform().position()), 2.0f);
}

}  // namespace
}  // namespace zv::testing
