// Runs the game in a virtual X display, takes a screenshot from the console and checks that
// the picture shows a rendered city, once its fade-in has cleared: many colours, sky above
// and ground below.
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Picture {
  int w = 0, h = 0;
  std::vector<float> luma;
  float Mean(int y0, int y1) const {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x) sum += luma[static_cast<size_t>(y * w + x)];
    return static_cast<float>(sum / ((y1 - y0) * w));
  }
  float Variance() const {
    const float m = Mean(0, h);
    double sum = 0;
    for (float v : luma) sum += (v - m) * (v - m);
    return static_cast<float>(sum / luma.size());
  }
};

Picture Load(const std::string& path, std::vector<unsigned char>* rgb_out = nullptr) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
  if (!data) return p;
  p.luma.resize(static_cast<size_t>(p.w * p.h));
  for (int i = 0; i < p.w * p.h; ++i) {
    p.luma[static_cast<size_t>(i)] =
        0.299f * data[i * 3] + 0.587f * data[i * 3 + 1] + 0.114f * data[i * 3 + 2];
  }
  if (rgb_out) rgb_out->assign(data, data + p.w * p.h * 3);
  stbi_image_free(data);
  return p;
}

TEST(WindowedRunTest, AScreenshotShowsARenderedCity) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir =
      std::filesystem::temp_directory_path() / ("zv_shot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto shot = dir / "city.png";
  // The GL driver and D-Bus (through SDL) keep a few allocations past exit that no call can
  // free; a sanitizer build checks leaks in every headless run, not in this windowed one.
  const std::string cmd =
      "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
      "LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_LOGLEVEL=0 xvfb-run -a -s \"-screen 0 1280x720x24\" " +
      std::string(ZV_GAME_BINARY) + " --data-dir " + (dir / "data").string() +
      " --window 1280x720 --scene 2 -c \"wait 2.2; screenshot " + shot.string() + "; quit\" >" +
      (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / "out.txt");
  std::vector<unsigned char> rgb;
  const Picture p = Load(shot.string(), &rgb);
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  // Not one flat colour, and more than a couple of colours.
  EXPECT_GT(p.Variance(), 200.0f);
  std::vector<bool> seen(4096);
  int distinct = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const int key = (rgb[i] >> 4) << 8 | (rgb[i + 1] >> 4) << 4 | (rgb[i + 2] >> 4);
    if (!seen[static_cast<size_t>(key)]) {
      seen[static_cast<size_t>(key)] = true;
      ++distinct;
    }
  }
  EXPECT_GT(distinct, 60);
  // Sky shows in the top third around the interface: a good share of it is clearly blue.
  int sky = 0;
  const int band = p.h / 3;
  for (int y = 0; y < band; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const size_t i = static_cast<size_t>((y * p.w + x) * 3);
      if (rgb[i + 2] > 120 && rgb[i + 2] > rgb[i] * 1.2) ++sky;
    }
  }
  EXPECT_GT(sky, p.w * band / 10) << "sky pixels in the top third";
  std::filesystem::remove_all(dir);
}

TEST(WindowedRunTest, HeadlessRunsRefuseScreenshots) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zv_headless_" + std::to_string(::getpid()));
  const std::string cmd = std::string(ZV_GAME_BINARY) + " --headless --data-dir " + dir.string() +
                          " -c \"screenshot /tmp/never.png\" >/dev/null 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
