/*
 * Draws numbers from one seeded engine, unless a queued value is waiting; a queued value is
 * returned first and leaves the engine's sequence where it was.
 */
#include "platform/engine/random.h"

namespace zv {

int Random::Range(int lo, int hi) {
  if (!queued_ints_.empty()) {
    const int v = queued_ints_.front();
    queued_ints_.pop_front();
    return v;
  }
  if (hi <= lo) return lo;
  // The distribution includes both its ends, hence hi - 1.
  return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
}

float Random::Range(float lo, float hi) {
  if (!queued_floats_.empty()) {
    const float v = queued_floats_.front();
    queued_floats_.pop_front();
    return v;
  }
  if (hi <= lo) return lo;
  // 24 random bits over [0, 2^24] inclusive, so both ends can come out
  const uint64_t steps = uint64_t{1} << 24;
  const uint64_t k = std::uniform_int_distribution<uint64_t>(0, steps)(engine_);
  // k = 0 gives lo; k = 2^24, which a float holds exactly, gives a factor of 1.
  return lo + (hi - lo) * (static_cast<float>(k) / static_cast<float>(steps));
}

}  // namespace zv
