// A pedestrian of the city's kind on the small test street, with real Detour and Bullet:
// its template here carries what the city's templates carry (agent, mover, animator, body,
// collider, audio, a ragdoll limb under playerRoot, the right hand). A "car" is a body
// without gravity that keeps its speed until it touches something.
#pragma once

#include <memory>
#include <string>

#include "citylife/AICharacterControl.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/carkit/character_mover.h"
#include "platform/engine/game_object.h"
#include "platform/nav/nav_agents.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/nav_street.h"
#include "support/test_engine.h"

namespace zv::game::testing {

inline PrefabRef SmallThing(const char* name) {
  return std::make_shared<Prefab>(Prefab{name, [](GameObject&) {}});
}

inline PrefabRef PedestrianTemplate() {
  return std::make_shared<Prefab>(Prefab{"pedestrian", [](GameObject& root) {
                                           Scene& s = root.scene();
                                           root.set_tag("Human");
                                           auto* body = root.AddComponent<RigidBody>();
                                           body->isKinematic = true;
                                           auto* capsule = root.AddComponent<CapsuleCollider>();
                                           capsule->radius = 0.3f;
                                           capsule->height = 1.8f;
                                           capsule->center = {0, 0.9f, 0};
                                           root.AddComponent<AudioSource>();
                                           root.AddComponent<Animator>();
                                           root.AddComponent<NavAgent>();
                                           root.AddComponent<CharacterMover>();
                                           GameObject* limbs =
                                               s.CreateObject("ragdoll_hips", &root);
                                           limbs->transform().set_local_position({0, 1, 0});
                                           auto* limb_body = limbs->AddComponent<RigidBody>();
                                           limb_body->isKinematic = true;
                                           limbs->AddComponent<BoxCollider>()->set_enabled(false);
                                           GameObject* hand =
                                               s.CreateObject("my_right_hand", limbs);
                                           auto* ai = root.AddComponent<AICharacterControl>();
                                           ai->playerRoot = limbs;
                                           ai->my_right_hand = hand;
                                           ai->deathSoundClips = {"death_1", "death_2"};
                                           ai->phone_pref = SmallThing("phone");
                                           ai->bootle_pref = SmallThing("bottle");
                                         }});
}

struct PedestrianWorld {
  PedestrianWorld() {
    world.engine.AddService<PhysicsWorld>();
    NavService::Of(world.engine)
        .SetMesh(
            NavMesh::Build(zv::testing::NavStreet(), zv::testing::NavStreetSettings(), world.log));
    world.Load([](Scene&) {});
  }
  // A pedestrian standing at `at`; its routines' draws can be queued before the first frame.
  AICharacterControl* Spawn(Vec3 at = {45, 0, 10}) {
    GameObject* o = world.scene().Instantiate(*PedestrianTemplate(), at, Quat(1, 0, 0, 0));
    pedestrian = o;
    return o->GetComponent<AICharacterControl>();
  }
  AICharacterControl* ai() {
    GameObject* o = pedestrian.get();
    auto* c = o ? o->GetComponent<AICharacterControl>() : nullptr;
    return c && c->enabled() ? c : nullptr;
  }
  Animator* animator() { return pedestrian.get()->GetComponent<Animator>(); }
  // A body moving at `speed` m/s straight at the pedestrian from `gap` metres away.
  GameObject* Hit(float speed, const char* tag = "Vehicle", float gap = 1.2f) {
    // Standing still, so that every speed reaches it from the same gap.
    if (AICharacterControl* c = ai()) c->agent->set_isStopped(true);
    const Vec3 p = pedestrian.get()->transform().position();
    GameObject* car = world.scene().CreateObject("car");
    car->set_tag(tag);
    car->transform().set_position(p + Vec3(gap + 1, 0.9f, 0));
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {2, 1, 1};
    auto* body = car->AddComponent<RigidBody>();
    body->mass = 1000;
    body->useGravity = false;
    body->allowSleep = false;
    world.Step();
    body->set_velocity({-speed, 0, 0});
    return car;
  }
  // Runs until `flag` goes up on the pedestrian's animator (false if it never does).
  bool RunUntilFlag(const char* flag, double limit) {
    const double end = world.engine.time().now + limit;
    while (world.engine.time().now < end) {
      world.Step();
      if (pedestrian.get() && animator()->GetBool(flag)) return true;
    }
    return false;
  }
  zv::testing::TestEngine world;
  ObjectRef pedestrian;
};

}  // namespace zv::game::testing
