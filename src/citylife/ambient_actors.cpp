/*
 * Places talking pairs of pedestrians and takes objects out of the city again, by distance or by
 * time. The pair's marker does its work in Start, giving both pedestrians the same talk time.
 * Distance removal is a polling coroutine that reads the player through the spawner and hands the
 * object's root back to it, while timed removal is a delayed call by name.
 */
#include "citylife/ambient_actors.h"

#include "citylife/AICharacterControl.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/readable_fields.h"
#include "platform/render/mesh_renderer.h"

namespace zv::game {

// Needs a non-empty humansPrefabs, which Start checks first. A point that is gone gives null, and
// Start then skips that half of the pair.
GameObject* AICharacters_talk::SpawnAt(const ObjectRef& point) {
  GameObject* at = point.get();
  if (!at) return nullptr;
  const size_t which = size_t(random().Range(0, int(humansPrefabs.size())));
  return scene().InstantiateNumbered(*humansPrefabs[which], at->transform().position(),
                                     at->transform().rotation());
}

void AICharacters_talk::Start() {
  if (!humansPrefabs.empty()) {
    GameObject* one = SpawnAt(AI_1_point);
    GameObject* two = SpawnAt(AI_2_point);
    AI_human_1 = one;
    AI_human_2 = two;
    talk_timer_random = static_cast<float>(random().Range(12, 45));
    for (GameObject* o : {one, two}) {
      auto* ai = o ? o->GetComponent<AICharacterControl>() : nullptr;
      if (!ai) continue;
      ai->talk_mode = true;
      ai->talk_timer = talk_timer_random;
    }
  }
  // Reached with an empty humansPrefabs too, so the marker goes either way.
  scene().Destroy(gameObject());
}

void DestroySceneObject::Start() {
  if (GameObject* s = scene().Find("traffic_spawner")) spawner_ = s->GetComponent<TrafficSpawner>();
  StartCoroutine(check_dist(), "check_dist");
}

// Keeps the spawner_ that Start found and begins only the loop.
void DestroySceneObject::OnReuse() { StartCoroutine(check_dist(), "check_dist"); }

Routine DestroySceneObject::check_dist() {
  while (true) {
    co_await WaitSeconds{kCheckPeriod};
    TrafficSpawner* spawner = spawner_.get();
    GameObject* player = spawner ? spawner->player() : nullptr;
    // With no player to measure from, the object stays until a later check.
    if (!player) continue;
    const MeshRenderer* body = myBody.get();
    // Without a myBody the object counts as unseen, so distance alone decides.
    const bool seen = body && body->isVisible();
    // At a clearDistance of 150, an unseen object stays at exactly 150 and goes at 151.
    if (Distance(transform().position(), player->transform().position()) > clearDistance && !seen) {
      if (GameObject* root = myRoot.get()) TrafficSpawner::Remove(*root);
    }
  }
}

void DestroyTimeObject::Awake() {
  // Registered in Awake so that the name exists when Start invokes it; the two strings must match.
  Expose("Destroystart", [this] { scene().Destroy(gameObject()); });
}

void DestroyTimeObject::Start() { Invoke("Destroystart", destroy_time); }

const FieldTable* AICharacters_talk::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(AICharacters_talk, AI_human_1),
      ZV_FIELD(AICharacters_talk, AI_human_2),
      ZV_FIELD(AICharacters_talk, talk_timer_random),
  };
  return &kFields;
}

const FieldTable* DestroySceneObject::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(DestroySceneObject, clearDistance),
      ZV_FIELD(DestroySceneObject, myRoot),
      ZV_FIELD(DestroySceneObject, human),
      ZV_FIELD(DestroySceneObject, vehicle),
  };
  return &kFields;
}

}  // namespace zv::game
