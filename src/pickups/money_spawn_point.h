// MoneySpawnPoint: a fixed place that keeps one pickup alive. Every 6 to 10 s it looks
// whether its pickup is gone; if so it starts a respawn that brings a new pickup once 120 s
// have been counted from a head start of 0 to 9 s. Nothing here runs per frame: the look is
// a timed routine, and the pending respawn is one wait for the rest of the count. The point
// keeps its pickup when it goes (collected or rolled away) and brings that same object back,
// so a respawn builds nothing. At most 16 pickups come back in one frame: the rest of a wave
// (points that started together and drew the same whole seconds) follow a frame later each.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv::game {

class MoneySpawnPoint : public Component {
 public:
  static constexpr const char* kTypeName = "MoneySpawnPoint";
  const FieldTable* readable_fields() const override;
  static constexpr float kRespawnAfter = 120.0f;

  PrefabRef money_pref;
  ObjectRef this_money;
  float new_spawn_timer = 0;  // seconds counted towards the next spawn
  bool new_spawn = false;     // a respawn is pending

  void Start() override;
  // Its pickup went: kept hidden until the next spawn brings it back.
  void Keep(class moneta& pickup);

  Routine Check_for_new_spawn();
  // The pending respawn: waits out what is left of the 120 s and spawns.
  Routine New_spawn_countdown();

 private:
  void Spawn();
  ObjectRef kept_;
};

}  // namespace zv::game
