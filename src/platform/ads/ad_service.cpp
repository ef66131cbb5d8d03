/*
 * Runs rewarded adverts as a state machine driven once per frame. An advert goes from created
 * through loading to loaded or failed, and from loaded to showing to used, after which it can be
 * loaded again. Calls change the state at once but only queue their events; PollInput completes
 * loads, runs the watch time down and then delivers the queue. At most one advert shows at a time,
 * its id held in showing_, with 0 for none. Callers own the adverts, while the service keeps plain
 * pointers that Forget removes when an advert is destroyed.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>
#include <cstdio>

#include "platform/ads/ad_overlay.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/net/link_settings.h"
#include "platform/store/store.h"

namespace zv::ads {

namespace {

constexpr float kDuckedVolume = 0.15f;

// A fill setting other than "fail" or "offline" leaves the default, so loads succeed.
ProviderSettings FromLinks(const net::LinkSettings& links) {
  ProviderSettings s;
  if (links.ads_fill == "fail") s.fill = ProviderSettings::Fill::kFail;
  if (links.ads_fill == "offline") s.fill = ProviderSettings::Fill::kOffline;
  s.latency = links.ads_latency;
  s.length = links.ads_length;
  s.fail_message = links.ads_fail_message;
  return s;
}

}  // namespace

AdService::AdService(Engine& engine, ProviderSettings settings)
    : engine_(engine), settings_(std::move(settings)) {}

AdService::~AdService() {
  // Adverts still held read as destroyed from now on.
  for (Advert& a : adverts_) a.ad->service_ = nullptr;
}

// Only the call that creates the service reads the link settings. Later calls return the existing
// one, so from then on changes go through settings().
AdService& AdService::Of(Engine& engine) {
  if (auto* existing = engine.service<AdService>()) return *existing;
  const std::filesystem::path file = engine.store().file_path();
  const net::LinkSettings links =
      net::LinkSettings::Load(file.empty() ? file : file.parent_path(), engine.log());
  return *engine.AddService<AdService>(engine, FromLinks(links));
}

std::unique_ptr<RewardedAd> AdService::CreateRewardedAd(std::string ad_unit_id) {
  // Ids count up from 1, which leaves 0 free to mean none. They are not handed out again, so an
  // event queued for a destroyed advert cannot reach a newer one.
  const int id = next_id_++;
  std::unique_ptr<RewardedAd> ad(new RewardedAd(this, id, std::move(ad_unit_id)));
  adverts_.push_back({ad.get()});
  newest_ = id;
  return ad;
}

// The result points into adverts_, so it must not be kept across the creation or destruction of an
// advert.
AdService::Advert* AdService::Find(int id) {
  for (Advert& a : adverts_) {
    if (a.ad->id_ == id) return &a;
  }
  return nullptr;
}

void AdService::Load(RewardedAd& ad) {
  Advert* a = Find(ad.id_);
  // A repeated request while loading is ignored, so the first deadline stands. Loading an advert
  // that is already loaded starts over, and it cannot be shown until the new load completes.
  if (!a || a->state == State::kLoading || a->state == State::kShowing) return;
  a->state = State::kLoading;
  a->due = engine_.time().now + settings_.latency;
}

void AdService::Show(RewardedAd& ad) {
  Advert* a = Find(ad.id_);
  // A refused Show queues no event; a caller that needs to know must ask IsLoaded or showing()
  // first.
  if (!a || a->state != State::kLoaded || showing_ != 0) return;
  a->state = State::kShowing;
  showing_ = a->ad->id_;
  watch_left_ = settings_.length;
  queue_.push_back({showing_, Event::kShown});
  queue_.push_back({showing_, Event::kImpression});
  ShowOverlay();
}

void AdService::Forget(RewardedAd& ad) {
  // Destroying the showing advert takes its overlay down but queues neither a reward nor a
  // dismissal, as its handlers are going too.
  if (showing_ == ad.id_) {
    showing_ = 0;
    HideOverlay();
  }
  adverts_.erase(std::remove_if(adverts_.begin(), adverts_.end(),
                                [&](const Advert& a) { return a.ad == &ad; }),
                 adverts_.end());
  // Queued events of a destroyed advert are dropped when they come up for delivery.
}

bool AdService::Finish() {
  if (!showing_) return false;
  // Close judges by the time left, so zeroing it first makes this ending count as watched.
  watch_left_ = 0;
  return Close();
}

bool AdService::Close() {
  if (!showing_) return false;
  EndShowing(watch_left_ <= 0);
  return true;
}

void AdService::EndShowing(bool watched) {
  // Copied before showing_ is cleared, because the state change and the events below still need
  // the id.
  const int id = showing_;
  showing_ = 0;
  if (Advert* a = Find(id)) a->state = State::kUsed;
  if (watched) {
    // Rewards are queued ahead of the dismissal, so by the time the dismissed handler runs the
    // reward has been delivered.
    for (int i = 0; i < settings_.rewarded_events; ++i) queue_.push_back({id, Event::kRewarded});
  }
  queue_.push_back({id, Event::kDismissed});
  HideOverlay();
}

void AdService::ShowOverlay() {
  overlay_ = AdOverlay::Build(engine_.scene(), *this);
  engine_.input().SetBlocked(true);
  if (auto* mixer = engine_.service<AudioMixer>()) mixer->set_duck(kDuckedVolume);
}

void AdService::HideOverlay() {
  // The overlay may already be gone with its scene; input and sound are restored either way, since
  // ShowOverlay blocked and ducked them.
  if (GameObject* o = overlay_.get()) engine_.scene().Destroy(o);
  overlay_ = {};
  engine_.input().SetBlocked(false);
  if (auto* mixer = engine_.service<AudioMixer>()) mixer->set_duck(1);
}

void AdService::PollInput(Engine& engine) {
  const double now = engine.time().now;
  // No handler runs in this loop, so adverts_ cannot change while it is being walked.
  for (Advert& a : adverts_) {
    if (a.state != State::kLoading || now < a.due) continue;
    const bool fills = settings_.fill == ProviderSettings::Fill::kFill;
    a.state = fills ? State::kLoaded : State::kFailed;
    queue_.push_back({a.ad->id_, fills ? Event::kLoaded : Event::kFailedToLoad});
  }
  if (showing_ && watch_left_ > 0) {
    // Stops at exactly 0, the value at which the close button appears and Close grants the reward.
    watch_left_ = std::max(0.0, watch_left_ - engine.time().delta);
  }
  // Handlers may create, load, show or destroy adverts: deliver what was queued before this
  // point, and leave what they queue for the next frame.
  delivering_.swap(queue_);
  for (const Queued& q : delivering_) Deliver(q);
  delivering_.clear();
}

// A handler may destroy its advert (and with it the handler) or create new adverts: each is
// called through a copy, and nothing of the advert is read after the call.
namespace {
template <class F, class... Args>
void Call(F handler, const Args&... args) {
  if (handler) handler(args...);
}
}  // namespace

void AdService::Deliver(const Queued& q) {
  Advert* a = Find(q.id);
  if (!a) return;
  const RewardedAdEvents& e = a->ad->events();
  switch (q.event) {
    case Event::kLoaded:
      return Call(e.loaded);
    case Event::kFailedToLoad:
      // The text is picked at delivery, so it follows the settings as they stand then, not as they
      // were at the request.
      return Call(e.failed_to_load, settings_.fill == ProviderSettings::Fill::kOffline
                                        ? std::string("No connection")
                                        : settings_.fail_message);
    case Event::kReturnedToApplication:
      return Call(e.returned_to_application);
    case Event::kLeftApplication:
      return Call(e.left_application);
    case Event::kShown:
      return Call(e.shown);
    case Event::kDismissed:
      return Call(e.dismissed);
    case Event::kImpression:
      return Call(e.impression, ImpressionData{"{\"provider\":\"local\"}"});
    case Event::kRewarded:
      return Call(e.rewarded, Reward(settings_.reward));
  }
}

// The dismissal is only queued here; it arrives at the next PollInput if the advert outlives the
// scene.
void AdService::SceneUnloading(Engine&) {
  // The overlay dies with the scene; a showing advert ends unwatched, as if closed.
  if (showing_) EndShowing(false);
  overlay_ = {};
}

std::string AdService::Describe() const {
  if (showing_) {
    if (watch_left_ <= 0) return "watched";
    char buf[32];
    std::snprintf(buf, sizeof buf, "showing %.1f", watch_left_);
    return buf;
  }
  for (const Advert& a : adverts_) {
    // If the newest advert was destroyed its id matches nothing and the answer is "none", even
    // while older adverts remain.
    if (a.ad->id_ != newest_) continue;
    switch (a.state) {
      case State::kCreated:
        return "created";
      case State::kLoading:
        return "loading";
      case State::kLoaded:
        return "loaded";
      case State::kFailed:
        return "failed";
      default:
        return "used";
    }
  }
  return "none";
}

void RegisterAdCommands(Console& console) {
  console.Register("ad", "ad [finish|close]", [](Console& c, const ConsoleArgs& a) {
    AdService& ads = AdService::Of(c.engine());
    // The command itself is the first word, so a bare "ad" has size 1 and prints the state.
    if (a.size() < 2) return c.Print("ad", ads.Describe());
    if (a.words[1] == "finish") {
      if (!ads.Finish()) c.Fail("no advert is showing");
    } else if (a.words[1] == "close") {
      if (!ads.Close()) c.Fail("no advert is showing");
    } else {
      c.Fail("usage: ad [finish|close]");
    }
  });
}

}  // namespace zv::ads
