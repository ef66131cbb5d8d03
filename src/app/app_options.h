// The command line of the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv::app {

struct AppOptions {
  bool headless = false;
  double dt = 1.0 / 60.0;  // headless frame time
  std::vector<std::string> exec_files;
  std::vector<std::string> commands;  // from -c, in order
  std::optional<std::filesystem::path> data_dir;
  uint64_t seed = 0;  // 0: seeded from the clock
  std::optional<std::string> system_language;
  int screen_width = 0;  // 0: the window's size
  int screen_height = 0;
  bool fullscreen = false;
  int safe_area[4] = {0, 0, 0, 0};  // left, top, right, bottom pixels
  int window_width = 1280;
  int window_height = 720;
  int bench_frames = 0;
  int scene = -1;  // -1: the first scene
  bool show_help = false;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// The device language from the locale environment (LC_ALL, LC_MESSAGES, LANG): "ru", "en".
std::string SystemLanguageFromEnvironment();

}  // namespace zv::app
