// money_ring_destroy: the short-lived object a collected pickup leaves behind. It plays the
// pickup sound on its own audio source and removes itself one second later (a kept one
// hides itself instead, to be shown and played again for the next pickup).
// PickupSounds: the kept ones, shared by every pickup of the scene. A few are made hidden
// when the first pickup starts; a collection shows and plays one that has finished, so
// collecting builds nothing (a new one is made only while all are still playing).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv::game {

class money_ring_destroy : public Component {
 public:
  static constexpr const char* kTypeName = "money_ring_destroy";
  const FieldTable* readable_fields() const override;
  static constexpr double kLifetime = 1.0;

  std::string money_ring;  // the clip
  bool kept = false;       // hidden, not destroyed, when done; played only when shown for it

  void Awake() override;
  void Start() override;
  // Plays the sound and removes (or hides) the object a second later.
  void Play();
  void Destroystart();
};

class PickupSounds : public Component {
 public:
  static constexpr const char* kTypeName = "PickupSounds";
  static constexpr const char* kObjectName = "pickup_sounds";
  static constexpr int kMadeAhead = 4;  // a second of collections on a busy street

  // The scene's, made on first use.
  static PickupSounds& Of(Scene& scene);
  // Makes hidden sounds of `prefab` until kMadeAhead of them are kept.
  void Prepare(const PrefabRef& prefab);
  // Plays a kept sound of `prefab` at `position` (made if every one is playing).
  void Play(const PrefabRef& prefab, const Vec3& position, const Quat& rotation);
  size_t kept() const { return sounds_.size(); }

 private:
  struct Kept {
    const Prefab* prefab;
    Ref<money_ring_destroy> ring;
  };
  money_ring_destroy* Make(const PrefabRef& prefab);
  std::vector<Kept> sounds_;
};

}  // namespace zv::game
