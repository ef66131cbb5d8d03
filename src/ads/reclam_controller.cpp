/*
 * Runs the cooldown and the payment around the rewarded advert. A press goes out through
 * ShowRewardedAD to the sibling component, which calls back into GetRewards when the advert pays;
 * that restarts the timer which Update counts down and displays.
 */
#include "ads/reclam_controller.h"

#include <cmath>
#include <string>

#include "ads/Reclam_contr_ya_rewarded.h"
#include "flow/wallet.h"
#include "garage/garage_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

void reclam_controller::Awake() {
  Expose("First_Load_Rewarded_AD", [this] { First_Load_Rewarded_AD(); });
  Expose("ShowRewardedAD", [this] { ShowRewardedAD(); });
  Expose("GetRewards", [this] { GetRewards(); });
}

void reclam_controller::Update() {
  UiText* text = text_whatchvideo.get();
  if (timer > 0) {
    timer -= delta_time();
    // The last frame of the cooldown would read "Wait: 0"; it shows the offer instead.
    if (timer > 0) {
      // Rounded up, so 29.4 seconds left reads "Wait: 30" and the last second reads 1.
      if (text) text->text = "Wait: " + std::to_string(static_cast<int>(std::ceil(timer)));
      return;
    }
  }
  if (text) text->text = rewarded_video_ready ? "СМОТРЕТЬ" : "Недоступно";
}

void reclam_controller::First_Load_Rewarded_AD() {
  if (!first_load_ad) return;
  if (auto* ya = gameObject()->GetComponent<Reclam_contr_ya_rewarded>()) ya->RequestRewarded_Ya();
  first_load_ad = false;
}

void reclam_controller::ShowRewardedAD() {
  // Presses pass once less than half a second is left, so at 0.4 the button works although its
  // text still reads "Wait: 1".
  if (timer >= kShowBelow) return;
  if (auto* ya = gameObject()->GetComponent<Reclam_contr_ya_rewarded>()) ya->ShowRewardedAd();
}

void reclam_controller::GetRewards() {
  // The money is added before InsertAllText, so that texts drawn from the wallet can show the new
  // sum.
  Wallet::Earn(store(), kReward);
  if (GameObject* g = garage_controller.get()) {
    if (auto* garage = g->GetComponent<Garage_controller>()) garage->InsertAllText();
  }
  // Added to what is left, not set: a reward at 0.4 gives 30.4 seconds.
  timer += kCooldown;
  log().Info("+400 moneys");
}

const FieldTable* reclam_controller::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(reclam_controller, timer),
      ZV_FIELD(reclam_controller, rewarded_video_ready),
      ZV_FIELD(reclam_controller, first_load_ad),
      ZV_FIELD(reclam_controller, garage_controller),
  };
  return &kFields;
}

}  // namespace zv::game
