/*
 * Adds up frame time into one clock and derives the whole pose from it, so a slow frame skips
 * ahead without drifting. The pose is applied before the events fire, which means the mark is
 * already fully faded when the events set at its end are called.
 */
#include "scenes/boot/logo_animation.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace zv::scenes {

namespace {

constexpr float kFirstLetter = 0.15f;  // when the Z starts to slide in
// The seventh letter starts at 0.15 + 6 * 0.09 = 0.69 s and settles at 1.04 s, so the stripe sets
// off while it is still arriving.
constexpr float kLetterStagger = 0.09f;
constexpr float kLetterSlide = 0.35f;
constexpr float kSlideFrom = 240;  // reference pixels to the right of its place
constexpr float kStripeFrom = 0.85f, kStripeTo = 1.25f;
constexpr float kFadeFrom = 2.05f;

// Fast at first, then slowing: halfway through, 1 - 0.5 * 0.5 * 0.5 gives 0.875. The clamp holds 0
// before the start and 1 after the end.
float Ease(float x) {
  const float t = std::clamp(x, 0.0f, 1.0f);
  return 1 - (1 - t) * (1 - t) * (1 - t);
}

}  // namespace

void LogoAnimation::Update() {
  clock_ += delta_time();
  Pose(clock_);
  FireEvents(clock_);
}

void LogoAnimation::Pose(float t) {
  // length must stay above kFadeFrom, or the division breaks down. At the default 2.5, a clock of
  // 2.275 gives a fade of 0.5 and a scale of 1.04.
  const float fade = 1 - std::clamp((t - kFadeFrom) / (length - kFadeFrom), 0.0f, 1.0f);
  const float grow = 1 + 0.08f * (1 - fade);
  transform().set_local_scale({grow, grow, 1});
  for (size_t i = 0; i < letters.size(); ++i) {
    UiImage* letter = letters[i].get();
    if (!letter) continue;
    const float k =
        Ease((t - kFirstLetter - kLetterStagger * static_cast<float>(i)) / kLetterSlide);
    Transform& tr = letter->transform();
    const Vec3 at = tr.local_position();
    tr.set_local_position({(1 - k) * kSlideFrom, at.y, at.z});
    const float pop = 1 + 0.35f * (1 - k);
    tr.set_local_scale({pop, pop, 1});
    letter->color.a = k * fade;
  }
  if (UiImage* s = stripe.get()) {
    const float k = Ease((t - kStripeFrom) / (kStripeTo - kStripeFrom));
    s->transform().set_local_scale({k, 1, 1});
    // The stripe has no fade-in: it is opaque as soon as it has any width, and dims with the rest
    // at the end.
    s->color.a = (k > 0 ? 1.0f : 0.0f) * fade;
  }
}

void LogoAnimation::FireEvents(float t) {
  // The loop lets one long frame fire several due events. It stops at the first one not yet due,
  // so an entry out of time order would be held up by those before it.
  while (next_event_ < events.size() && events[next_event_].time <= t) {
    // The index moves on before the calls, so an event fires once, and the copy stays valid even
    // if an operation changes the list.
    const Event e = events[next_event_++];
    for (const auto& c : gameObject()->components()) {
      if (c->HasOperation(e.operation)) c->Call(e.operation, e.argument);
    }
  }
}

}  // namespace zv::scenes
