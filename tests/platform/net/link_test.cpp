// The link opener: only web links, handed to the opener program as one argument, never
// through a shell; and the link settings with their links.ini override.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/log.h"
#include "platform/net/link_opener.h"
#include "platform/net/link_service.h"
#include "platform/net/link_settings.h"

namespace zv::net {
namespace {

TEST(WebLink, OnlyHttpAndHttpsAddressesWithAHost) {
  const std::pair<const char*, bool> cases[] = {
      {"https://zorvane.example/privacy", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://a.example/ x", false},
      {"https://a.example/\nrm", false},
      {"", false},
      {"ftp://example.org", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(IsWebLink(url), ok) << url;
}

struct TempDir {
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("zv_net_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  static inline int counter = 0;
  std::filesystem::path path;
};

TEST(SystemLinkOpener, HandsTheLinkOverAsOneArgumentWithoutAShell) {
  TempDir dir;
  const auto script = dir.path / "fake-opener";
  const auto record = dir.path / "args";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
      << ".tmp'\nmv '" << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  Log log;
  log.SilenceStderr();
  SystemLinkOpener opener(log, script.string());
  const std::string url = "https://a.example/?q=1;touch${IFS}pwned&x=$(id)";
  ASSERT_TRUE(opener.Open(url));
  for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "pwned"));
}

TEST(SystemLinkOpener, AMissingProgramIsReportedAsFailure) {
  Log log;
  log.SilenceStderr();
  SystemLinkOpener opener(log, "zv-no-such-opener-program");
  EXPECT_FALSE(opener.Open("https://a.example/"));
}

TEST(LinkService, RefusesAnythingButAWebLinkWithALogLine) {
  Log log;
  log.SilenceStderr();
  std::vector<std::string> lines;
  log.AddSink([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
  auto recorder = std::make_unique<RecordingLinkOpener>();
  RecordingLinkOpener* seen = recorder.get();
  LinkService links(log, LinkSettings::BuildDefaults(), std::move(recorder));
  EXPECT_FALSE(links.Open("file:///etc/passwd"));
  EXPECT_TRUE(links.Open("https://a.example/"));
  ASSERT_EQ(seen->opened.size(), 1u);
  EXPECT_EQ(seen->opened[0], "https://a.example/");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("refused"), std::string::npos);
}

TEST(LinkSettings, TheBuildsValuesAreOverriddenByLinksIni) {
  Log log;
  log.SilenceStderr();
  TempDir dir;
  const LinkSettings defaults = LinkSettings::Load(dir.path, log);
  EXPECT_EQ(defaults.privacy_policy, LinkSettings::BuildDefaults().privacy_policy);
  EXPECT_TRUE(IsWebLink(defaults.privacy_policy));
  EXPECT_TRUE(IsWebLink(defaults.store_page));
  EXPECT_TRUE(IsWebLink(defaults.other_games));
  EXPECT_FALSE(defaults.rewarded_ad_unit.empty());
  {
    std::ofstream ini(dir.path / "links.ini");
    ini << "# ours\n privacy_policy = https://other.example/p \nbogus line\nnope = "
           "1\nrewarded_ad_unit=unit-7\n";
  }
  const LinkSettings s = LinkSettings::Load(dir.path, log);
  EXPECT_EQ(s.privacy_policy, "https://other.example/p");
  EXPECT_EQ(s.rewarded_ad_unit, "unit-7");
  EXPECT_EQ(s.store_page, defaults.store_page);
}

}  // namespace
}  // namespace zv::net
