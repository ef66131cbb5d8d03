// reclam_controller: the city's watch-a-video offer. It keeps the 30-second cooldown that
// follows every reward, writes the watch button's text every frame, makes the first advert
// request once the interface is up, passes a press of the watch button on to
// Reclam_contr_ya_rewarded (its sibling on the advertising front) and pays the reward.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv::game {

class reclam_controller : public Component {
 public:
  static constexpr const char* kTypeName = "reclam_controller";
  const FieldTable* readable_fields() const override;
  static constexpr int32_t kReward = 400;
  static constexpr float kCooldown = 30;
  static constexpr float kShowBelow = 0.5f;

  // Bound in the scene.
  ObjectRef garage_controller;
  Ref<UiText> text_whatchvideo;

  float timer = 0;
  bool rewarded_video_ready = false;
  bool first_load_ad = true;

  void Awake() override;
  void Update() override;

  void First_Load_Rewarded_AD();
  void ShowRewardedAD();
  void GetRewards();
};

}  // namespace zv::game
