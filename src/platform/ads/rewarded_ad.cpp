/*
 * Forwards calls to the service, which holds the advert's state. Once Destroy has cleared
 * service_, they do nothing and IsLoaded answers false.
 */
#include "platform/ads/rewarded_ad.h"

#include "platform/ads/ad_service.h"

namespace zv::ads {

void RewardedAd::Load(const AdRequest&) {
  if (service_) service_->Load(*this);
}

bool RewardedAd::IsLoaded() const {
  if (!service_) return false;
  const AdService::Advert* a = service_->Find(id_);
  return a && a->state == AdService::State::kLoaded;
}

void RewardedAd::Show() {
  if (service_) service_->Show(*this);
}

void RewardedAd::Destroy() {
  if (!service_) return;
  service_->Forget(*this);
  service_ = nullptr;
}

}  // namespace zv::ads
