// Writing captured frames to PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Writes `rgba` (top row first) as a PNG; returns false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace zv
