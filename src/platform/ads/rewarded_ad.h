// The rewarded-video advertising SDK as the game sees it: global consent settings, a
// rewarded advert per ad unit, its eight events, an (empty) ad request, load, is-loaded,
// show and destroy. Events are queued by the provider and delivered on the game thread at
// one point of the frame (step 1, with input), each once, to the handlers subscribed on
// that advert, and never after the advert is destroyed. An advert is owned by whoever
// created it (a component): destroying the owner destroys the advert.
#pragma once

#include <functional>
#include <string>

namespace zv::ads {

class AdService;

// The options of one load; the game sets none.
struct AdRequest {
  class Builder {
   public:
    AdRequest Build() const { return {}; }
  };
};

struct Reward {
  int amount = 0;
  std::string type;
};

struct ImpressionData {
  std::string raw_data;
};

// Handlers of one advert's events. Any may be left empty.
struct RewardedAdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> returned_to_application;
  std::function<void()> left_application;
  std::function<void()> shown;
  std::function<void()> dismissed;
  std::function<void(const ImpressionData&)> impression;
  std::function<void(const Reward&)> rewarded;
};

class RewardedAd {
 public:
  ~RewardedAd() { Destroy(); }
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  const std::string& ad_unit_id() const { return ad_unit_id_; }
  // Subscribe by assigning handlers.
  RewardedAdEvents& events() { return events_; }

  void Load(const AdRequest& request);
  // True only when Show would show the advert at once.
  bool IsLoaded() const;
  void Show();
  // Releases the advert; no event reaches its handlers afterwards. Safe to call twice.
  void Destroy();

 private:
  friend class AdService;
  RewardedAd(AdService* service, int id, std::string unit)
      : service_(service), id_(id), ad_unit_id_(std::move(unit)) {}

  AdService* service_;  // null once destroyed
  int id_;
  std::string ad_unit_id_;
  RewardedAdEvents events_;
};

}  // namespace zv::ads
