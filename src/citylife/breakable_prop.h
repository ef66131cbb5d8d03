// A breakable street prop (a bin, a cone, a sign): it stands whole, with no body of its own,
// until a car or a walker of the kind it answers to runs into it; then it comes loose as a
// physical body, plays its break sound from a child sound object, may leave a copy of a
// template behind (once), and removes itself `destroytime` seconds later. A whole prop costs
// nothing per frame; the break happens at most once, because a broken prop has a body.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv::game {

class Rigidbody_forObjects_and_destroy : public Component {
 public:
  static constexpr const char* kTypeName = "Rigidbody_forObjects_and_destroy";
  const FieldTable* readable_fields() const override;
  static constexpr const char* kSoundObjectName = "DestroySound1";
  // The break sound's reach when a car breaks the prop.
  static constexpr float kCarSoundMaxDistance = 70;
  static constexpr float kWalkerSoundMinDistance = 5;

  bool vehicle_s = false;  // "Vehicle" hits break it
  bool humans_s = false;   // "Player" and "Human" hits break it
  float destroytime = 0;   // seconds from the break to removal
  float mass_object = 1;
  std::string DestroySound;  // clip name
  ObjectRef DestroyAudio;
  bool prefab_instantiate = false;
  PrefabRef prefab_;

  bool broken() const;

  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  enum class Hitter { kCar, kWalker };
  void Break(Hitter by, const Collision& collision);
};

}  // namespace zv::game
