// The game's random source. Integer ranges exclude the upper bound, float ranges include
// both ends. Tests seed it, or queue the exact values the next draws return.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace zv {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A draw in [lo, hi); returns lo when hi <= lo.
  int Range(int lo, int hi);
  // A draw in [lo, hi], both ends included.
  float Range(float lo, float hi);
  // A draw in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  // The next integer draw returns exactly `value` (not checked against the range).
  void QueueInt(int value) { queued_ints_.push_back(value); }
  void QueueFloat(float value) { queued_floats_.push_back(value); }

 private:
  std::mt19937_64 engine_;
  std::deque<int> queued_ints_;
  std::deque<float> queued_floats_;
};

}  // namespace zv
