// Reclam_contr_ya_rewarded: holds the rewarded advert of the advertising front, requests
// and shows it through the advertising SDK and handles its eight events. A reward is paid
// once per showing, however many rewarded events arrive; an advert closed without a reward
// is replaced by a fresh request, so the offer does not stay dead for the rest of the city.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/rewarded_ad.h"
#include "platform/engine/component.h"

namespace zv::game {

class reclam_controller;

class Reclam_contr_ya_rewarded : public Component {
 public:
  static constexpr const char* kTypeName = "Reclam_contr_ya_rewarded";
  const FieldTable* readable_fields() const override;

  std::unique_ptr<ads::RewardedAd> rewardedAd;
  std::string adUnitId;  // bound in the scene from the build's settings

  void Awake() override;
  void Start() override;

  void RequestRewarded_Ya();
  void ShowRewardedAd();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleReturnedToApplication();
  void HandleLeftApplication();
  void HandleRewardedAdShown();
  void HandleRewardedAdDismissed();
  void HandleImpression(const ads::ImpressionData& data);
  void HandleRewarded(const ads::Reward& reward);

 private:
  ads::AdRequest CreateAdRequest() const;
  reclam_controller* front() const;
  bool rewarded_this_showing_ = false;
};

}  // namespace zv::game
