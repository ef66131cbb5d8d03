// A pedestrian of the city's kind on the small test street, with real Detour and Bullet:
// its template here carries what the city's templates carry (agent, mover, animator, body,
// collider, audio, the ragdoll's limbs under playerRoot, the right hand). The street's ground
// is solid. A "car" is a body without gravity that keeps its speed until it touches something.
#pragma once

#include <memory>
#include <string>

#include "citylife/AICharacterControl.h"
#include "citylife/pedestrian_ragdoll.h"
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

// A figure with the city's skeleton (its bones in their places, no looks) and its ragdoll.
inline GameObject* Figure(GameObject& root) {
  using namespace figure;
  Scene& s = root.scene();
  const auto bone = [&s](Bone b, GameObject* parent, Vec3 at) {
    GameObject* o = s.CreateObject(kBoneNames[static_cast<size_t>(b)], parent);
    o->transform().set_local_position(at);
    return o;
  };
  const Vec3 left{-1, 1, 1};
  GameObject* hips = bone(kHips, &root, kHipsHeight);
  GameObject* body = bone(kBody, hips, kBodyAt);
  bone(kHead, body, kHeadAt);
  GameObject* arm_left = bone(kArmLeft, body, kShoulderAt * left);
  bone(kForearmLeft, arm_left, kElbowAt * left);
  GameObject* arm_right = bone(kArmRight, body, kShoulderAt);
  bone(kGrip, bone(kForearmRight, arm_right, kElbowAt), kGripAt);
  bone(kShinLeft, bone(kLegLeft, hips, kHipJointAt * left), kKneeAt);
  bone(kShinRight, bone(kLegRight, hips, kHipJointAt), kKneeAt);
  BuildRagdoll(*hips, 70);
  return hips;
}

inline PrefabRef PedestrianTemplate() {
  return std::make_shared<Prefab>(Prefab{"pedestrian", [](GameObject& root) {
                                           root.set_tag("Human");
                                           auto* body = root.AddComponent<RigidBody>();
                                           body->isKinematic = true;
                                           body->pushes = false;
                                           auto* capsule = root.AddComponent<CapsuleCollider>();
                                           capsule->radius = 0.3f;
                                           capsule->height = 1.8f;
                                           capsule->center = {0, 0.9f, 0};
                                           root.AddComponent<AudioSource>();
                                           root.AddComponent<Animator>();
                                           root.AddComponent<NavAgent>();
                                           root.AddComponent<CharacterMover>();
                                           GameObject* hips = Figure(root);
                                           auto* ai = root.AddComponent<AICharacterControl>();
                                           ai->playerRoot = hips;
                                           ai->my_right_hand = hips->FindChild("my_right_hand");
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
    world.Load([](Scene& s) {
      GameObject* ground = s.CreateObject("ground");
      ground->transform().set_position({30, -0.5f, 30});
      ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    });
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
