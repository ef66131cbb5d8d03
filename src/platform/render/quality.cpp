#include "platform/render/quality.h"

#include <algorithm>
#include <array>

namespace zv {

namespace {
constexpr std::array<QualityPreset, 3> kPresets = {{
    {1, "low", 0.75f, 0, 260.0f, 0},
    {2, "medium", 1.0f, 1024, 400.0f, 0},
    {3, "high", 1.0f, 1536, 450.0f, 4},
}};
}  // namespace

std::span<const QualityPreset> QualityPresets() { return kPresets; }

const QualityPreset& QualityPresetFor(int level) {
  return kPresets[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(kPresets.size())) - 1)];
}

}  // namespace zv
