// moneta: one pickup lying in the city. On its first frame it rolls once what it is (money,
// a gold part, or nothing, in which case it removes itself), then shows its visual only
// while the camera is within 100 m, checked every 0.6 s. Walking or driving into it pays into
// the wallet, stores the new balance at once, leaves the pickup sound behind and removes it.
// A pickup that belongs to a spawn point is not destroyed when it goes: it is hidden and kept
// by its point, which brings it back (rolling again) instead of building a new one, and the
// sound it leaves is one of the scene's kept ones (PickupSounds), so neither collecting nor
// respawning allocates.
#pragma once

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv::game {

class MoneySpawnPoint;

class moneta : public Component {
 public:
  static constexpr const char* kTypeName = "moneta";
  const FieldTable* readable_fields() const override;

  static constexpr float kVisibleDistance = 100.0f;
  static constexpr double kCameraCheckPeriod = 0.6;

  // Bound in the template.
  ObjectRef moneymodel;
  ObjectRef goldpartmodel;
  ObjectRef moneyLight;
  ObjectRef goldpartLight;
  PrefabRef ring_sound_destroy;

  float random_chance = 0;  // the roll, 1..98; always overwritten on the first frame
  bool crystal_change = false;
  bool money_change = false;
  Ref<Animator> myAnim;
  ObjectRef cam;
  // The spawn point that keeps this pickup when it goes; none: it is destroyed instead.
  Ref<MoneySpawnPoint> home;

  void Start() override;
  // Its point brings the kept pickup back: it rolls again as a new one does on its first frame.
  void Respawn();
  void OnTriggerEnter(Collider& other) override;
  // Trigger enter: only the player on foot ("Player") and the car ("Vehicle") collect.
  void TriggerEnter(GameObject& other);

  Routine Check_cam_distance();

 private:
  void ShowVisuals(bool money, bool gold);
  void Roll();
  void Collect();
  void LeaveSound();
  // Removes the pickup from the city: destroyed, or hidden and handed back to its point.
  void Go();

  // What the last camera check showed: checks that find it unchanged touch nothing (6,000
  // hidden pickups would otherwise set 24,000 objects hidden again every 0.6 s).
  bool shown_near_ = false;
};

}  // namespace zv::game
