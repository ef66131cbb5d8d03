// The local provider's full-screen advert: the game's own house advert (a house rising on
// a riverside, falling coins, a pulsing sun), a countdown while the reward is being earned
// and a close button once it has been. It is a set of interface elements over everything
// else; its backdrop takes every touch, so nothing under it can be pressed.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv {
class UiText;
class UiRect;
}  // namespace zv

namespace zv::ads {

class AdService;

class AdOverlay : public Component {
 public:
  static constexpr const char* kTypeName = "AdOverlay";
  static constexpr int kOrder = 100000;  // above every scene's interface

  // Builds the advert's elements under a new root object of the scene.
  static GameObject* Build(Scene& scene, AdService& service);

  void Awake() override;
  void Update() override;

 private:
  AdService* service_ = nullptr;
  Ref<UiText> countdown_;
  ObjectRef close_button_;
  Ref<UiRect> house_;
  Ref<UiRect> sun_;
  Ref<UiRect> coins_[5];
  double shown_for_ = 0;
};

}  // namespace zv::ads
