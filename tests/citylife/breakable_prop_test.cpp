/*
 * Runs movers into a breakable prop under real physics and checks who can break it, what the break
 * adds and when the prop disappears. PropWorld builds the floor and the prop, Mover() sends a
 * tagged box towards it, and the tests step time until the prop's component reports the break. A
 * test that needs other settings changes them on the component before it sends the first mover.
 */
#include "citylife/breakable_prop.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/test_engine.h"

namespace zv::game {
namespace {

// A cone-sized prop on a real Bullet floor, and movers that run into it along -x.
struct PropWorld {
  PropWorld() {
    world.engine.AddService<PhysicsWorld>();
    world.Load([this](Scene& s) {
      GameObject* floor = s.CreateObject("floor");
      // The floor is 1 m thick, so its top lies at y = 0 and the 0.8 m prop centred at 0.4 stands
      // right on it.
      floor->transform().set_position({0, -0.5f, 0});
      floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
      GameObject* p = s.CreateObject("cone");
      p->transform().set_position({0, 0.4f, 0});
      p->AddComponent<BoxCollider>()->size = {0.4f, 0.8f, 0.4f};
      auto* c = p->AddComponent<Rigidbody_forObjects_and_destroy>();
      c->vehicle_s = true;
      c->destroytime = 5;
      c->mass_object = 3;
      c->DestroySound = "break";
      c->prefab_instantiate = true;
      // The debris template builds nothing; its name alone lets Debris() count the copies.
      c->prefab_ = std::make_shared<Prefab>(Prefab{"cone_debris", [](GameObject&) {}});
      prop = p;
    });
  }
  // Gives null once the prop has been destroyed, so it can be dereferenced only while the prop
  // exists.
  Rigidbody_forObjects_and_destroy* breaker() {
    GameObject* p = prop.get();
    return p ? p->GetComponent<Rigidbody_forObjects_and_destroy>() : nullptr;
  }
  // A car (a heavy box) or a walker (an upright light one) starting `x` metres away.
  GameObject* Mover(const char* tag, float x, float speed, float mass = 1000) {
    GameObject* o = world.scene().CreateObject(tag);
    o->set_tag(tag);
    o->transform().set_position({x, 0.6f, 0});
    // The mass picks the shape: 1000 gives the 2 m long car, 70 the narrow walker. Both are 1 m
    // tall and centred at 0.6, which leaves them 0.1 m clear of the floor.
    o->AddComponent<BoxCollider>()->size = mass > 100 ? Vec3(2, 1, 1.6f) : Vec3(0.5f, 1, 0.5f);
    auto* body = o->AddComponent<RigidBody>();
    body->mass = mass;
    body->useGravity = false;
    // Without rotation a mover stays upright and square to the prop when it touches it.
    body->freezeRotation = true;
    body->allowSleep = false;
    world.Step();
    body->set_velocity({-speed, 0, 0});
    return o;
  }
  // The limit is in engine seconds. Stepping stops on the step that breaks the prop, so time run
  // afterwards counts from the break; running out of time returns false.
  bool RunUntilBroken(double limit) {
    const double end = world.engine.time().now + limit;
    while (world.engine.time().now < end && !breaker()->broken()) world.Step();
    return breaker()->broken();
  }
  int Debris() { return int(world.scene().FindAll("cone_debris").size()); }
  zv::testing::TestEngine world;
  ObjectRef prop;
};

TEST(BreakablePropTest, AVehicleOnlyPropIgnoresTheWalkerAndBreaksOnceForACar) {
  PropWorld w;
  for (const char* tag : {"Player", "Human"}) {
    GameObject* walker = w.Mover(tag, 1.5f, 3, 70);
    w.world.Run(1);
    // Proves that the walker got there, since an intact prop means little if nothing touched it.
    // Contact comes at x = 0.45, after about 0.35 s.
    EXPECT_LT(walker->transform().position().x, 0.8f) << tag << " walked up to the prop";
    EXPECT_FALSE(w.breaker()->broken()) << tag;
    EXPECT_EQ(w.prop.get()->FindChild("DestroySound1"), nullptr);
    w.world.scene().Destroy(walker);
    w.world.Step();
  }
  GameObject* car = w.Mover("Vehicle", 4, 8);
  ASSERT_TRUE(w.RunUntilBroken(1));
  w.world.Run(0.25);
  auto* body = w.prop.get()->GetComponent<RigidBody>();
  // PropWorld gives the prop no RigidBody, so this one comes from the component and carries
  // mass_object as its mass.
  EXPECT_FLOAT_EQ(body->mass, 3);
  EXPECT_LT(w.prop.get()->transform().position().x, -0.5f) << "knocked along by the car";
  // The car drives along -x, hence the minus sign. Even if it shared its speed with the 3 kg prop,
  // it would keep 8 * 1000 / 1003, about 7.98 m/s.
  EXPECT_GT(-car->GetComponent<RigidBody>()->velocity().x, 7) << "a cone does not stop a car";

  GameObject* sound = w.prop.get()->FindChild("DestroySound1");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(w.breaker()->DestroyAudio.get(), sound);
  auto* audio = sound->GetComponent<AudioSource>();
  EXPECT_EQ(audio->clip, "break");
  EXPECT_EQ(audio->play_count(), 1);
  EXPECT_FALSE(audio->loop);
  EXPECT_EQ(audio->rolloff, AudioSource::Rolloff::kCustom);
  EXPECT_FLOAT_EQ(audio->max_distance, 70);
  EXPECT_FLOAT_EQ(audio->spatial_blend, 1);
  EXPECT_EQ(w.Debris(), 1);
  EXPECT_FALSE(w.breaker()->prefab_instantiate);

  // This brings the time since the break to 4.9 s, and the next run to 5.05 s, either side of the
  // 5 s destroytime.
  w.world.Run(4.65);
  EXPECT_TRUE(w.prop) << "still there just before destroytime";
  w.world.Run(0.15);
  EXPECT_FALSE(w.prop) << "destroyed destroytime after the break";
  EXPECT_FALSE(w.world.scene().Find("DestroySound1")) << "its sound object went with it";
  EXPECT_EQ(w.Debris(), 1) << "the debris stays";
}

TEST(BreakablePropTest, TwoCarsInARowBreakItOnce) {
  PropWorld w;
  w.Mover("Vehicle", 4, 6);
  w.Mover("Vehicle", 8, 6);
  w.world.Run(1.5);
  // Only 1.5 s have passed, less than destroytime, so the prop must still be there to be
  // inspected.
  ASSERT_TRUE(w.prop);
  const auto& parts = w.prop.get()->components();
  int bodies = 0;
  // Counts through the whole component list, because GetComponent returns a single body and would
  // hide a second one.
  for (const auto& c : parts) bodies += dynamic_cast<RigidBody*>(c.get()) != nullptr;
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(w.prop.get()->GetComponentsInChildren<AudioSource>().size(), 1u);
  EXPECT_EQ(w.prop.get()->GetComponentInChildren<AudioSource>()->play_count(), 1);
  EXPECT_EQ(w.Debris(), 1);
}

TEST(BreakablePropTest, AWalkerBreaksAPeoplePropWithTheNearSound) {
  PropWorld w;
  w.breaker()->vehicle_s = false;
  w.breaker()->humans_s = true;
  w.breaker()->prefab_instantiate = false;
  w.Mover("Vehicle", 4, 6);
  w.world.Run(1);
  EXPECT_FALSE(w.breaker()->broken()) << "this one only answers to people";
  w.world.scene().Destroy(w.world.scene().Find("Vehicle"));
  w.world.Step();
  w.Mover("Human", 1.5f, 3, 70);
  w.world.Run(1);
  ASSERT_TRUE(w.breaker()->broken());
  auto* audio = w.prop.get()->GetComponentInChildren<AudioSource>();
  // The vehicle break above expects a custom rolloff, 70 m and a blend of 1; a break by a person
  // sets a near distance of 5 and is expected to show none of those.
  EXPECT_FLOAT_EQ(audio->min_distance, 5);
  EXPECT_EQ(audio->rolloff, AudioSource::Rolloff::kLogarithmic) << "the source's default";
  EXPECT_FLOAT_EQ(audio->max_distance, 500);
  EXPECT_FLOAT_EQ(audio->spatial_blend, 0);
  EXPECT_EQ(w.Debris(), 0) << "no template wanted";
}

}  // namespace
}  // namespace zv::game
