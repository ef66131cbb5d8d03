// The advertising SDK's service and its local provider. The provider stands in for an
// advert network: a load fills after a latency (or fails, as its settings say), a shown
// advert covers the screen with the game's own house advert for its length, with a
// countdown, while the game's sound is ducked and touches cannot reach the game; the
// player closes it once the countdown has run out (rewarded, then dismissed) or earlier
// (dismissed only). Times are game seconds, so scripted runs are repeatable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/rewarded_ad.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_ref.h"

namespace zv::ads {

struct ProviderSettings {
  enum class Fill { kFill, kFail, kOffline } fill = Fill::kFill;
  double latency = 1.5;  // seconds from load to loaded or failed
  double length = 15;    // seconds an advert must be watched to earn its reward
  std::string fail_message = "No fill";
  Reward reward{1, "coins"};
  int rewarded_events = 1;  // how many rewarded events a watched advert sends (tests: more)
};

class AdService : public EngineService {
 public:
  AdService(Engine& engine, ProviderSettings settings);
  ~AdService() override;

  // Installs the service on first use, with the provider settings of the data directory.
  static AdService& Of(Engine& engine);

  // The SDK's global settings, applying to every later request.
  void SetUserConsent(bool consent) { user_consent_ = consent; }
  void SetAgeRestrictedUser(bool restricted) { age_restricted_ = restricted; }
  bool user_consent() const { return user_consent_; }
  bool age_restricted() const { return age_restricted_; }

  std::unique_ptr<RewardedAd> CreateRewardedAd(std::string ad_unit_id);

  ProviderSettings& settings() { return settings_; }
  // The showing advert, as a player ends it: watched to its end, or closed at once.
  bool Finish();
  bool Close();
  bool showing() const { return showing_ != 0; }
  double seconds_left() const { return watch_left_; }
  // "none", "loading", "loaded", "failed", "showing 12.3", "watched" for the newest advert.
  std::string Describe() const;

  void PollInput(Engine&) override;
  void SceneUnloading(Engine&) override;

 private:
  friend class RewardedAd;
  enum class State { kCreated, kLoading, kLoaded, kFailed, kShowing, kUsed };
  enum class Event {
    kLoaded,
    kFailedToLoad,
    kReturnedToApplication,
    kLeftApplication,
    kShown,
    kDismissed,
    kImpression,
    kRewarded
  };
  struct Advert {
    RewardedAd* ad;
    State state = State::kCreated;
    double due = 0;  // when a load completes
  };
  struct Queued {
    int id;
    Event event;
  };

  Advert* Find(int id);
  void Load(RewardedAd& ad);
  void Show(RewardedAd& ad);
  void Forget(RewardedAd& ad);
  void EndShowing(bool watched);
  void Deliver(const Queued& q);
  void ShowOverlay();
  void HideOverlay();

  Engine& engine_;
  ProviderSettings settings_;
  bool user_consent_ = false;
  bool age_restricted_ = false;
  int next_id_ = 1;
  std::vector<Advert> adverts_;
  std::vector<Queued> queue_;
  std::vector<Queued> delivering_;
  int showing_ = 0;
  int newest_ = 0;
  double watch_left_ = 0;
  ObjectRef overlay_;
};

void RegisterAdCommands(Console& console);

}  // namespace zv::ads
