// The engine upgrade levels: what each level of the power and top-speed upgrades sets on the
// car, what the next level costs and how full its feature bar is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zv::game {

struct UpgradeLevel {
  float car_value;          // engine power, or forward speed limit in km/h
  int32_t next_cost_money;  // 0 at the top level
  int32_t next_cost_goldparts;
  float bar_value;  // 0..10
};

inline constexpr std::array<UpgradeLevel, 7> kPowerLevels = {{
    {60, 600, 1, 1.5f},
    {70, 1500, 2, 2.9f},
    {82, 2500, 3, 4.3f},
    {97, 3800, 4, 5.7f},
    {115, 5500, 6, 7.1f},
    {130, 8000, 10, 8.5f},
    {150, 0, 0, 10.0f},
}};

inline constexpr std::array<UpgradeLevel, 7> kSpeedLevels = {{
    {100, 500, 1, 2.3f},
    {110, 1200, 2, 3.4f},
    {120, 2000, 3, 4.7f},
    {130, 3300, 4, 6.1f},
    {140, 4500, 5, 7.4f},
    {155, 6500, 7, 8.7f},
    {180, 0, 0, 10.0f},
}};

// The row of `level`; none outside 0..6, so such a refresh leaves everything as it was.
inline std::optional<UpgradeLevel> LevelRow(const std::array<UpgradeLevel, 7>& table,
                                            int32_t level) {
  if (level < 0 || level >= static_cast<int32_t>(table.size())) return std::nullopt;
  return table[static_cast<size_t>(level)];
}

// Control bar: 3.6 with no upgrades, linearly up to 10 with all twelve levels.
inline float ControlValue(int32_t power_level, int32_t speed_level) {
  const float t = static_cast<float>(power_level + speed_level) / 12.0f;
  if (t < 0) return 3.6f;
  return 3.6f + 6.4f * (t < 1 ? t : 1.0f);
}

}  // namespace zv::game
