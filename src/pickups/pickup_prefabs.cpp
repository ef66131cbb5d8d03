/*
 * Describes how to build two kinds of object: the collectable pickup and the sound object that it
 * keeps a reference to. Each Make function returns a template holding a build callback, so
 * components and children appear only when that callback runs on a root. The sound template has to
 * exist first, because the pickup's callback captures it and passes it to each root it builds.
 */
#include "pickups/pickup_prefabs.h"

#include "pickups/moneta.h"
#include "pickups/money_ring_destroy.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace zv::game {

namespace {

constexpr float kBobAmplitude = 0.15f;
constexpr float kBobPeriod = 1.8f;
constexpr float kSpinRate = 120.0f;
constexpr float kTriggerRadius = 1.2f;

GameObject* Child(GameObject& parent, const char* name, Vec3 local_position = {0, 0, 0}) {
  GameObject* o = parent.scene().CreateObject(name, &parent);
  o->transform().set_local_position(local_position);
  return o;
}

void BuildMoneta(GameObject& root, const PrefabRef& ring) {
  root.set_tag("Pickup");
  auto* pickup = root.AddComponent<moneta>();
  auto* anim = root.AddComponent<Animator>();
  auto* trigger = root.AddComponent<SphereCollider>();
  trigger->is_trigger = true;
  trigger->radius = kTriggerRadius;

  // Models and glows hang under one visual so the animator moves them together while the
  // root (and its trigger) stays put.
  GameObject* visual = Child(root, "pickup_visual");
  pickup->moneymodel = Child(*visual, "moneymodel");                      // a gold coin on its edge
  pickup->goldpartmodel = Child(*visual, "goldpartmodel");                // a gold gear part
  // Both glows sit on the spin axis (x and z are 0), so turning the visual does not swing them
  // around.
  pickup->moneyLight = Child(*visual, "moneyLight", {0, 0.1f, 0});        // warm yellow glow
  pickup->goldpartLight = Child(*visual, "goldpartLight", {0, 0.1f, 0});  // orange glow
  pickup->ring_sound_destroy = ring;
  // Both motions take the visual's current local pose as their rest, so it must be in place before
  // these calls. It then moves 0.15 up and down every 1.8 s and turns once in 3 s (360 / 120).
  anim->AddBob(visual, kBobAmplitude, kBobPeriod);
  anim->AddSpin(visual, kSpinRate);
}

void BuildRing(GameObject& root) {
  auto* source = root.AddComponent<AudioSource>();
  source->spatial_blend = 1.0f;
  source->min_distance = 2.0f;
  source->max_distance = 60.0f;
  root.AddComponent<money_ring_destroy>()->money_ring = "coin";
}

}  // namespace

PrefabRef MakeMonetaPrefab(PrefabRef ring) {
  auto prefab = std::make_shared<Prefab>();
  prefab->name = "moneta";
  // Captured by value, since the callback runs after this function's parameter is gone.
  prefab->build = [ring](GameObject& root) { BuildMoneta(root, ring); };
  return prefab;
}

PrefabRef MakeMoneyRingPrefab() {
  auto prefab = std::make_shared<Prefab>();
  prefab->name = "money_ring_destroy";
  prefab->build = BuildRing;
  return prefab;
}

}  // namespace zv::game
