// The city's breakable street props, spinners and fountain switch, in the city as the game
// builds it: props stand apart from the merged scenery, cost nothing per frame while whole,
// and the player's car knocks down a row of cones.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "citylife/ambient_props.h"
#include "citylife/breakable_prop.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

using game::Rigidbody_forObjects_and_destroy;

// Checks the props as the city load leaves them, before the engine runs on: each child of
// street_props must be unbroken and carry a box collider and a sound for its breaking.
TEST(CityStreetProps, StandAloneWithCollidersAndDoNoWorkUntilHit) {
  testing::TestEngine t;
  // LoadCity asserts inside a helper, and a fatal failure there returns from the helper alone.
  // This wrapper ends the test as well, so the lookups below never run on a city that did not
  // load.
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  GameObject* root = t.scene().Find("street_props");
  ASSERT_NE(root, nullptr);
  std::map<std::string, int> kinds;
  for (GameObject* o : root->children()) {
    auto* breaker = o->GetComponent<Rigidbody_forObjects_and_destroy>();
    ASSERT_NE(breaker, nullptr) << o->name();
    EXPECT_FALSE(breaker->broken()) << o->name();
    EXPECT_NE(o->GetComponent<BoxCollider>(), nullptr) << o->name();
    EXPECT_FALSE(breaker->DestroySound.empty());
    ++kinds[o->name()];
  }
  for (const char* k : {"street_bin", "traffic_cone", "street_barrier", "fire_hydrant",
                        "roadworks_sign", "cafe_chair", "cafe_table", "mailbox"}) {
    // Indexing the map adds a missing name with a count of 0, so a kind that the city lacks fails
    // here under its own name.
    EXPECT_GT(kinds[k], 0) << k;
  }
  EXPECT_GT(root->children().size(), 150u);
  EXPECT_LT(root->children().size(), 2500u);
  for (const char* spinner : {"rooftop_sign", "suburb_windmill_rotor", "garage_display"}) {
    GameObject* o = t.scene().Find(spinner);
    ASSERT_NE(o, nullptr) << spinner;
    EXPECT_NE(o->GetComponent<game::Miss_check_rotate>(), nullptr);
  }
  GameObject* water = t.scene().Find("fountain_water");
  ASSERT_NE(water, nullptr);
  auto* fountain = water->GetComponent<game::fountain_distance>();
  ASSERT_NE(fountain, nullptr);
  EXPECT_EQ(fountain->main_camera.get(), t.scene().Find("Main Camera"));
  EXPECT_EQ(fountain->particleObject.get(), water->GetComponent<ParticleSystem>());
  t.Run(2.1);
  // Holds for either state: the particles must play when the camera is nearer than 52 and must be
  // stopped at 52 or beyond.
  EXPECT_EQ(water->GetComponent<ParticleSystem>()->isPlaying(),
            Distance(water->transform().position(),
                     t.scene().Find("Main Camera")->transform().position()) < 52);
}

TEST(CityStreetProps, ThePlayersCarScattersTheConesAhead) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  GameObject* car = t.scene().Find("main_game_car");
  ASSERT_NE(car, nullptr);
  // The cone row by the start: put the car a few metres before its first cone, headed along it.
  std::vector<GameObject*> cones;
  // Distances are taken from where the city put the car, so the cones have to be gathered before
  // it is moved.
  for (GameObject* o : t.scene().Find("street_props")->children()) {
    if (o->name() == "traffic_cone" &&
        Distance(o->transform().position(), car->transform().position()) < 90)
      cones.push_back(o);
  }
  // The sixth cone is read next to get the row's direction, so fewer than six must end the test.
  ASSERT_GE(cones.size(), 6u);
  const Vec3 first = cones[0]->transform().position(), last = cones[5]->transform().position();
  const Vec3 dir = glm::normalize(last - first);
  auto* body = car->GetComponent<RigidBody>();
  car->transform().set_position(first - dir * 8.0f + Vec3(0, 0.6f, 0));
  // Yaw 0 faces along +z, hence x before z in atan2: a row running along +x gives 90 degrees.
  car->transform().set_euler_angles({0, glm::degrees(std::atan2(dir.x, dir.z)), 0});
  t.Step();
  body->set_velocity(dir * 12.0f);
  int broken = 0;
  for (int i = 0; i < 120 && broken < 3; ++i) {
    t.Step();
    // Counted afresh each frame, so a cone that stays broken is not added twice. The loop ends at
    // three broken cones or after 120 frames.
    broken = 0;
    for (GameObject* c : cones)
      broken += c->GetComponent<Rigidbody_forObjects_and_destroy>()->broken();
  }
  EXPECT_GE(broken, 3) << "the car (parked, so braking) ran down the row";
}

}  // namespace
}  // namespace zv
