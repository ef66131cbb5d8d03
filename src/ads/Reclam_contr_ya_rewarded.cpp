/*
 * Keeps one rewarded advert in circulation: request, load, show, then request the next.
 * RequestRewarded_Ya wires the SDK's events to the handlers, and these report readiness and
 * rewards to the reclam_controller on the same game object. The flag rewarded_this_showing_ links
 * the reward and dismissal events, so that a showing which paid doesn't request a second
 * replacement when it closes.
 */
#include "ads/Reclam_contr_ya_rewarded.h"

#include "ads/reclam_controller.h"
#include "platform/ads/ad_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

void Reclam_contr_ya_rewarded::Awake() {
  ads::AdService::Of(engine()).SetUserConsent(true);
  Expose("RequestRewarded_Ya", [this] { RequestRewarded_Ya(); });
  Expose("ShowRewardedAd", [this] { ShowRewardedAd(); });
}

void Reclam_contr_ya_rewarded::Start() { ads::AdService::Of(engine()).SetAgeRestrictedUser(true); }

// Looked up on each call and null when the object has no such component, so callers test it first.
reclam_controller* Reclam_contr_ya_rewarded::front() const {
  return gameObject()->GetComponent<reclam_controller>();
}

ads::AdRequest Reclam_contr_ya_rewarded::CreateAdRequest() const {
  return ads::AdRequest::Builder().Build();
}

void Reclam_contr_ya_rewarded::RequestRewarded_Ya() {
  // The old advert is told to shut down before the assignment below frees its object.
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd = ads::AdService::Of(engine()).CreateRewardedAd(adUnitId);
  ads::RewardedAdEvents& e = rewardedAd->events();
  // The handlers are attached before Load, so that no event of this advert can arrive unheard.
  // They capture this, so the component must outlive the events.
  e.loaded = [this] { HandleRewardedAdLoaded(); };
  e.failed_to_load = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
  e.returned_to_application = [this] { HandleReturnedToApplication(); };
  e.left_application = [this] { HandleLeftApplication(); };
  e.shown = [this] { HandleRewardedAdShown(); };
  e.dismissed = [this] { HandleRewardedAdDismissed(); };
  e.impression = [this](const ads::ImpressionData& d) { HandleImpression(d); };
  e.rewarded = [this](const ads::Reward& r) { HandleRewarded(r); };
  rewardedAd->Load(CreateAdRequest());
}

void Reclam_contr_ya_rewarded::ShowRewardedAd() {
  // A press before an advert has loaded does nothing and leaves the reward flag as it was.
  if (!rewardedAd || !rewardedAd->IsLoaded()) return;
  // Cleared before Show, so that events raised during the call already count towards the new
  // showing.
  rewarded_this_showing_ = false;
  rewardedAd->Show();
}

void Reclam_contr_ya_rewarded::HandleRewardedAdLoaded() {
  log().Info("HandleRewardedAdLoaded event received");
  // The front's Update reads this flag to choose the button's text between available and
  // unavailable.
  if (auto* f = front()) f->rewarded_video_ready = true;
}

void Reclam_contr_ya_rewarded::HandleRewardedAdFailedToLoad(const std::string& message) {
  log().Info("HandleRewardedAdFailedToLoad event received with message: " + message);
  if (auto* f = front()) f->rewarded_video_ready = false;
}

void Reclam_contr_ya_rewarded::HandleReturnedToApplication() {
  log().Info("HandleReturnedToApplication event received");
}

void Reclam_contr_ya_rewarded::HandleLeftApplication() {
  log().Info("HandleLeftApplication event received");
}

void Reclam_contr_ya_rewarded::HandleRewardedAdShown() {
  log().Info("HandleRewardedAdShown event received");
}

void Reclam_contr_ya_rewarded::HandleRewardedAdDismissed() {
  log().Info("HandleRewardedAdDismissed event received");
  // After a reward the replacement has already been requested by HandleRewarded, and a second
  // request here would throw that one away.
  if (!rewarded_this_showing_) RequestRewarded_Ya();
}

void Reclam_contr_ya_rewarded::HandleImpression(const ads::ImpressionData&) {}

void Reclam_contr_ya_rewarded::HandleRewarded(const ads::Reward& reward) {
  if (rewarded_this_showing_) return;
  // Set before paying. If two rewarded events arrive in one showing, the first pays and the second
  // returns at the test above.
  rewarded_this_showing_ = true;
  log().Info("HandleRewarded event received: amout = " + std::to_string(reward.amount) +
             ", type = " + reward.type);
  // The SDK's amount and type are only logged; the sum paid is the front's own kReward, 400.
  if (auto* f = front()) f->GetRewards();
  RequestRewarded_Ya();
}

const FieldTable* Reclam_contr_ya_rewarded::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Reclam_contr_ya_rewarded, adUnitId),
  };
  return &kFields;
}

}  // namespace zv::game
