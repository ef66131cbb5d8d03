// Frame time as components see it. Valid for the whole frame; fixed_delta is the 50 Hz step.
#pragma once

#include <cstdint>

namespace zv {

struct GameTime {
  double now = 0;   // game seconds since the run began
  float delta = 0;  // this frame's time, clamped to max_delta
  float fixed_delta = 0.02f;
  float max_delta = 0.1f;
  uint64_t frame = 0;
  bool in_fixed_step = false;  // true while fixed-step work runs; delta() then reads fixed_delta
};

}  // namespace zv
