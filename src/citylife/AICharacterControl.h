// AICharacterControl: a pedestrian of the city. It walks its figure over the navigation
// mesh from one random point to the next, stops and gestures at a vehicle that comes close,
// now and then looks at a phone, drinks or picks something up, talks when it stands in a
// talking pair, falls when a vehicle bumps it and goes limp (a ragdoll) when one hits it
// hard. Vehicles are whatever carries the tag "Vehicle". It stores nothing. Its phone and
// bottle are made once, hidden in its hand, and shown while held. Brought back from the
// spawner's pool it starts over as a new one: walking, whole, holding nothing.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv {
class Animator;
class CharacterMover;
class NavAgent;
}  // namespace zv

namespace zv::game {

class AICharacterControl : public Component, public TrafficReusable {
 public:
  static constexpr const char* kTypeName = "AICharacterControl";
  const FieldTable* readable_fields() const override;

  static constexpr float kCalmDistance = 4;
  static constexpr float kFrightDistance = 2;
  static constexpr float kFallSpeed = 2;
  static constexpr float kDeathSpeed = 10;
  static constexpr float kWeakDeathSpeed = 1.5f;
  static constexpr double kBodyLifeAfterDeath = 10;

  NavAgent* agent = nullptr;  // found on the first frame; read from outside
  CharacterMover* character = nullptr;
  ObjectRef playerRoot;  // root of the ragdoll's limbs
  std::vector<std::string> deathSoundClips;
  Vec3 minBoundsPoint{0, 0, 0};
  Vec3 maxBoundsPoint{0, 0, 0};
  float boundsSize = -std::numeric_limits<float>::infinity();
  Animator* m_Animator = nullptr;
  bool near_car = false;
  ObjectRef near_auto;
  float action_timer = 0;
  float reaction_pause_timer = 0;
  bool fear = false;
  bool weakness = false;
  bool human_action = false;
  bool talk_mode = false;
  float talk_timer = 0;
  ObjectRef my_right_hand;
  PrefabRef bootle_pref;
  PrefabRef phone_pref;
  ObjectRef this_my_bootle;
  ObjectRef this_my_phone;

  int random_action_nearcar2 = 0;
  int random_talk = 0;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnReuse() override;

  GameObject* findNearObject(std::string_view tagName);
  Vec3 GetRandomTargetPoint();
  void DisableRagdoll(bool active);

  Routine Check_near_objects();
  Routine Random_agent_action();
  Routine Random_agent_action_podbor();
  Routine Talk_mode_active();
  Routine agent_padenie_car();
  Routine padenie_weakness();

 protected:
  virtual void MuckAbout();

 private:
  void StopAgent();
  void ReleaseAgent();
  void Pulse(const char* flag, bool up);
  // The item made once and kept hidden in the right hand.
  GameObject* MakeHeld(const PrefabRef& what, Vec3 local_position, Vec3 local_euler);
  static GameObject* Show(const ObjectRef& item, bool shown);
  void StartRoutines();
  void Die();

  ObjectRef phone_;
  ObjectRef bottle_;
  // The limbs' places in the figure, for standing a fallen body up again.
  struct LimbRest {
    GameObject* limb;
    Vec3 position;
    Quat rotation;
  };
  std::vector<LimbRest> limb_rest_;
  // What the template had before a death changed it.
  float walk_speed_ = 0;
  bool kinematic_ = true;
  bool trigger_ = false;
};

}  // namespace zv::game
