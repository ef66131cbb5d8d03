// Graphics quality presets, numbered as the game's settings number them: 1 low, 2 medium,
// 3 high. A preset decides the render resolution, shadows, draw distance and anti-aliasing.
// They are chosen for phones, where the cost is per pixel: the scene is drawn at most at a
// preset's pixel budget (so a 2400x1080 phone is not drawn at three times a 1280x720
// screen's cost) and scaled up to the window; the interface is drawn at full size on top.
#pragma once

#include <span>

namespace zv {

struct QualityPreset {
  int level;
  const char* name;
  float resolution_scale;  // share of the window's width and height the scene is drawn at
  int max_render_pixels;   // the scene is drawn at no more pixels than this (0: no limit)
  int shadow_map_size;     // 0: no shadows
  bool soft_shadows;       // four filtered taps a pixel instead of one
  float draw_distance;     // metres; fog closes in before it
  int msaa_samples;        // 0: none
};

// The scale of the window's width and height the scene is drawn at under `preset`.
float RenderScale(const QualityPreset& preset, int width, int height);

std::span<const QualityPreset> QualityPresets();
// The preset of `level`, clamped into the known range.
const QualityPreset& QualityPresetFor(int level);

}  // namespace zv
