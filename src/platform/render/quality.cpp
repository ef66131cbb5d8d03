#include "platform/render/quality.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {

namespace {
// Multisampling is left out: a phone's share of a software rasteriser pays two to three
// times a frame for it, more than shadows and full resolution together. Soft shadows (four
// filtered taps) are left out too: a sixth of preset 3's frame for a blur of edges that one
// filtered tap already softens over a texel.
constexpr std::array<QualityPreset, 3> kPresets = {{
    {1, "low", 0.75f, 854 * 480, 0, false, 260.0f, 0},
    {2, "medium", 1.0f, 1280 * 720, 1024, false, 400.0f, 0},
    {3, "high", 1.0f, 1600 * 900, 1024, false, 450.0f, 0},
}};
}  // namespace

std::span<const QualityPreset> QualityPresets() { return kPresets; }

float RenderScale(const QualityPreset& preset, int width, int height) {
  float scale = preset.resolution_scale;
  const double pixels = static_cast<double>(std::max(width, 1)) * std::max(height, 1);
  if (preset.max_render_pixels > 0) {
    scale = std::min(scale, static_cast<float>(std::sqrt(preset.max_render_pixels / pixels)));
  }
  return std::clamp(scale, 0.1f, 1.0f);
}

const QualityPreset& QualityPresetFor(int level) {
  return kPresets[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(kPresets.size())) - 1)];
}

}  // namespace zv
