// Graphics quality presets, numbered as the game's settings number them: 1 low, 2 medium,
// 3 high. A preset decides the render resolution, shadows, draw distance and anti-aliasing.
#pragma once

#include <span>

namespace zv {

struct QualityPreset {
  int level;
  const char* name;
  float resolution_scale;  // share of the window's pixels the scene is rendered at
  int shadow_map_size;     // 0: no shadows
  float draw_distance;     // metres; fog closes in before it
  int msaa_samples;        // 0: none
};

std::span<const QualityPreset> QualityPresets();
// The preset of `level`, clamped into the known range.
const QualityPreset& QualityPresetFor(int level);

}  // namespace zv
