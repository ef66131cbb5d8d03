/*
 * Checks which trigger and collision callbacks reach each side of a contact, in what order and
 * with what data. Recorder components sit on the objects under test and log what they hear while
 * Run steps the engine; the tests then compare those logs with exact lists or single entries.
 * Moving objects get one frame before their velocity is set.
 */
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace zv::testing {
namespace {

// Records every callback it hears, as "enter:NAME" / "stay:NAME" / "exit:NAME" / "hit:NAME".
class Recorder : public Component {
 public:
  static constexpr const char* kTypeName = "Recorder";
  std::vector<std::string> events;
  Collision last_collision;  // the first one with anything but the ground
  // Stays are counted apart from events, so the exact list comparisons don't depend on how many
  // steps an overlap lasts.
  int stays = 0;
  void OnTriggerEnter(Collider& o) override { events.push_back("enter:" + o.gameObject()->name()); }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& o) override { events.push_back("exit:" + o.gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("hit:" + c.gameObject->name());
    // A null collider marks the slot as still empty, so later hits don't overwrite the first one
    // kept.
    if (c.gameObject->name() != "ground" && !last_collision.collider) last_collision = c;
  }
};

using Events = PhysicsFixture;

GameObject* Zone(Scene& s, Vec3 at, Vec3 size) {
  GameObject* z = s.CreateObject("zone");
  z->set_tag("Water");
  z->transform().set_position(at);
  auto* c = z->AddComponent<BoxCollider>();
  c->size = size;
  c->is_trigger = true;
  z->AddComponent<Recorder>();
  return z;
}

GameObject* Slider(Scene& s, Vec3 at) {
  GameObject* o = s.CreateObject("slider");
  o->transform().set_position(at);
  o->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* rb = o->AddComponent<RigidBody>();
  rb->useGravity = false;
  // One test leaves the slider at rest inside a zone, and it must still notice the zone going and
  // coming back.
  rb->allowSleep = false;
  o->AddComponent<Recorder>();
  return o;
}

TEST_F(Events, TriggerEnterStayExitReachBothSides) {
  GameObject *zone = nullptr, *ball = nullptr;
  Build([&](Scene& s) {
    zone = Zone(s, {0, 0, 10}, {4, 4, 4});
    ball = Slider(s, {0, 0, 0});
  });
  engine_->Frame(0.02);
  ball->GetComponent<RigidBody>()->set_velocity({0, 0, 10});
  // In 3 s the ball goes about 30 m, well past the zone. It overlaps while its centre is between z
  // 7.5 and 12.5; entering takes one of those 25 steps, which leaves about 24 stays.
  Run(3);
  auto* z = zone->GetComponent<Recorder>();
  auto* b = ball->GetComponent<Recorder>();
  EXPECT_EQ(z->events, (std::vector<std::string>{"enter:slider", "exit:slider"}));
  EXPECT_EQ(b->events, (std::vector<std::string>{"enter:zone", "exit:zone"}));
  // The ball crosses 5 m (4 m plus its size) at 10 m/s: about 25 steps inside.
  EXPECT_NEAR(z->stays, 24, 3);
}

TEST_F(Events, DisablingTheTriggerEndsTheOverlapForTheOtherSide) {
  GameObject *zone = nullptr, *ball = nullptr;
  Build([&](Scene& s) {
    zone = Zone(s, {0, 0, 0}, {4, 4, 4});
    ball = Slider(s, {0, 0, 0});
  });
  Run(0.2);
  // Hiding the zone must still send the ball an exit, and showing it again a fresh enter.
  zone->SetActive(false);
  Run(0.2);
  EXPECT_EQ(ball->GetComponent<Recorder>()->events,
            (std::vector<std::string>{"enter:zone", "exit:zone"}));
  zone->SetActive(true);
  Run(0.2);
  EXPECT_EQ(ball->GetComponent<Recorder>()->events.back(), "enter:zone");
}

TEST_F(Events, LayersThatDoNotCollideNeitherTouchNorTrigger) {
  GameObject *zone = nullptr, *ball = nullptr, *floor = nullptr;
  world_->SetLayersCollide(8, 9, false);
  Build([&](Scene& s) {
    floor = Ground(s);
    floor->set_layer(8);
    // The zone spans y -1.5 to 2.5, so the ball starts inside it and a wrong enter would show at
    // once. It also overlaps the floor on its own layer, and that must give no event either.
    zone = Zone(s, {0, 0.5f, 0}, {4, 4, 4});
    zone->set_layer(8);
    ball = Ball(s, "ball", {0, 2, 0});
    ball->set_layer(9);
  });
  Run(1.5);
  EXPECT_LT(ball->transform().position().y, -1.0f);
  EXPECT_TRUE(zone->GetComponent<Recorder>()->events.empty());
  EXPECT_TRUE(world_->LayersCollide(8, 8));
  // The pair was set as (8, 9) and is asked as (9, 8): the order of the layers doesn't matter.
  EXPECT_FALSE(world_->LayersCollide(9, 8));
}

TEST_F(Events, CollisionEnterCarriesTheStrikersSpeedTagAndObject) {
  for (float speed : {5.0f, 14.0f, 25.0f}) {
    GameObject *walker = nullptr, *car = nullptr;
    Build([&](Scene& s) {
      Ground(s);
      walker = s.CreateObject("walker");
      walker->set_tag("Human");
      walker->transform().set_position({0, 0.9f, 10});
      auto* cap = walker->AddComponent<CapsuleCollider>();
      cap->radius = 0.3f;
      cap->height = 1.8f;
      auto* rb = walker->AddComponent<RigidBody>();
      rb->mass = 70;
      rb->freezeRotation = true;
      walker->AddComponent<Recorder>();
      car = s.CreateObject("car");
      car->set_tag("Vehicle");
      // The car's box spans y 0.2 to 1.4 and gravity is off, so it clears the ground and its first
      // hit is the walker.
      car->transform().set_position({0, 0.8f, 0});
      car->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 4.4f};
      auto* crb = car->AddComponent<RigidBody>();
      crb->mass = 1200;
      crb->useGravity = false;
      car->AddComponent<Recorder>();
    });
    engine_->Frame(0.02);
    car->GetComponent<RigidBody>()->set_velocity({0, 0, speed});
    Run(3);
    auto* w = walker->GetComponent<Recorder>();
    ASSERT_GE(w->events.size(), 2u) << speed;
    EXPECT_EQ(w->events[0], "hit:ground");
    EXPECT_EQ(w->events[1], "hit:car");
    EXPECT_EQ(w->last_collision.tag, "Vehicle");
    // This is the speed before the impact. If the two moved on together, 1200 / 1270 would leave
    // about 94.5% of it, just outside the 5% tolerance.
    EXPECT_NEAR(glm::length(w->last_collision.velocity), speed, speed * 0.05f);
    auto* c = car->GetComponent<Recorder>();
    ASSERT_FALSE(c->events.empty());
    EXPECT_EQ(c->events.front(), "hit:walker");
    EXPECT_NEAR(glm::length(c->last_collision.relative_velocity), speed, speed * 0.05f);
    EXPECT_EQ(c->last_collision.tag, "Human");
  }
}

TEST_F(Events, TriggerUnderABodyFollowsItAndIgnoresItsOwnBody) {
  GameObject *car = nullptr, *door = nullptr, *post = nullptr;
  Build([&](Scene& s) {
    car = Slider(s, {0, 0, 0});
    door = s.CreateObject("door", car);
    door->transform().set_local_position({2, 0, 0});
    auto* c = door->AddComponent<SphereCollider>();
    c->radius = 1;
    c->is_trigger = true;
    door->AddComponent<Recorder>();
    post = Ball(s, "post", {2, 0, 20});
    post->GetComponent<RigidBody>()->isKinematic = true;
  });
  engine_->Frame(0.02);
  car->GetComponent<RigidBody>()->set_velocity({0, 0, 10});
  // The radii add up to 1.5, so the overlap starts at z 18.5. After 1.9 s the door is near 19,
  // still inside, so no exit is expected.
  Run(1.9);
  EXPECT_EQ(door->GetComponent<Recorder>()->events, (std::vector<std::string>{"enter:post"}));
}

}  // namespace
}  // namespace zv::testing
