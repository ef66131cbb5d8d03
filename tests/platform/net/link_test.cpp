// The link opener: only web links, handed to the opener program as one argument, never
// through a shell; and the link settings with their links.ini override.
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// A directory that lives as long as the object and is then removed with its contents. The process
// id keeps test programs that run side by side apart, and the counter does so within one process,
// where the names end in _0, _1 and so on.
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
    // The script writes one argument per line to a .tmp file and then renames it. A rename within
    // a directory happens in one go, so once the record exists it is complete, and the waiting
    // loop below depends on that.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
      << ".tmp'\nmv '" << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  Log log;
  log.SilenceStderr();
  SystemLinkOpener opener(log, script.string());
  // A shell would end the command at the ";", turn ${IFS} into a space and run both touch and id.
  // The text must arrive exactly as written.
  const std::string url = "https://a.example/?q=1;touch${IFS}pwned&x=$(id)";
  ASSERT_TRUE(opener.Open(url));
  // The opener program runs on its own and may finish after Open returns, so the record is awaited
  // for up to 200 * 10 ms = 2 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  // Two arguments would give two lines, so this single line also proves that the link was not
  // split.
  EXPECT_EQ(got.str(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "pwned"));
}

TEST(SystemLinkOpener, AMissingProgramIsReportedAsFailure) {
  Log log;
  log.SilenceStderr();
  SystemLinkOpener opener(log, "zv-no-such-opener-program");
  // The failed start has to come back as the result of Open, so that a caller can react to it.
  EXPECT_FALSE(opener.Open("https://a.example/"));
}

TEST(LinkService, RefusesAnythingButAWebLinkWithALogLine) {
  Log log;
  log.SilenceStderr();
  std::vector<std::string> lines;
  log.AddSink([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
  auto recorder = std::make_unique<RecordingLinkOpener>();
  // Taken before the move hands the opener to the service, so it may be used only while the
  // service lives.
  RecordingLinkOpener* seen = recorder.get();
  LinkService links(log, LinkSettings::BuildDefaults(), std::move(recorder));
  EXPECT_FALSE(links.Open("file:///etc/passwd"));
  EXPECT_TRUE(links.Open("https://a.example/"));
  // One entry after two calls: the refused link never got as far as the opener.
  ASSERT_EQ(seen->opened.size(), 1u);
  EXPECT_EQ(seen->opened[0], "https://a.example/");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("refused"), std::string::npos);
}

TEST(LinkSettings, TheBuildsValuesAreOverriddenByLinksIni) {
  Log log;
  log.SilenceStderr();
  TempDir dir;
  // The directory is still empty, so this load shows the result without a links.ini.
  const LinkSettings defaults = LinkSettings::Load(dir.path, log);
  EXPECT_EQ(defaults.privacy_policy, LinkSettings::BuildDefaults().privacy_policy);
  EXPECT_TRUE(IsWebLink(defaults.privacy_policy));
  EXPECT_TRUE(IsWebLink(defaults.store_page));
  EXPECT_TRUE(IsWebLink(defaults.other_games));
  EXPECT_FALSE(defaults.rewarded_ad_unit.empty());
  {
    std::ofstream ini(dir.path / "links.ini");
    // A comment, spaces around key and value, a line without "=", an unknown key and a tight pair.
    // The good pair comes last, so it also shows that the bad lines before it do not stop the
    // reading.
    ini << "# ours\n privacy_policy = https://other.example/p \nbogus line\nnope = "
           "1\nrewarded_ad_unit=unit-7\n";
  }
  const LinkSettings s = LinkSettings::Load(dir.path, log);
  EXPECT_EQ(s.privacy_policy, "https://other.example/p");
  EXPECT_EQ(s.rewarded_ad_unit, "unit-7");
  EXPECT_EQ(s.store_page, defaults.store_page);
}

// links.ini that is not a plain small file is not read at all: the build's links stay.
TEST(LinkSettings, OnlyARegularFileOfAtMost64KBIsRead) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path& ini);
  };
  // Opening a fifo for reading normally waits for a writer, and /dev/zero never ends. The kind of
  // file must therefore be known before it is read, or the load would hang.
  const Case cases[] = {
      {"fifo", [](const auto& ini) { ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0); }},
      {"link_to_dev_zero",
       [](const auto& ini) { std::filesystem::create_symlink("/dev/zero", ini); }},
      {"directory", [](const auto& ini) { std::filesystem::create_directory(ini); }},
      {"too_large",
       [](const auto& ini) {
         // 70 * 1024 = 71680 bytes of filler, over the limit of 65536. The valid first line shows
         // that a file too large is dropped as a whole and not read up to the limit.
         std::ofstream out(ini);
         out << "privacy_policy = https://other.example/p\n" << std::string(70 * 1024, '#');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    log.SilenceStderr();
    LogCapture capture(log);
    TempDir dir;
    c.make(dir.path / "links.ini");
    const LinkSettings s = LinkSettings::Load(dir.path, log);
    EXPECT_EQ(s.privacy_policy, LinkSettings::BuildDefaults().privacy_policy);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("using the built-in links"), std::string::npos);
  }
}

TEST(LinkSettings, ARefusedLinkKeepsTheBuildsWithOneWarningAndABomIsSkipped) {
  Log log;
  log.SilenceStderr();
  LogCapture capture(log);
  TempDir dir;
  {
    std::ofstream ini(dir.path / "links.ini", std::ios::binary);
    // Without skipping the three mark bytes, they would become part of the first key, and
    // store_page would keep the build's value.
    ini << "\xEF\xBB\xBFstore_page = https://other.example/s\n"
        << "privacy_policy = javascript:alert(1)\n"
        << "other_games = https://bad.example/a\x1b[2Jb\n";
  }
  const LinkSettings s = LinkSettings::Load(dir.path, log);
  const LinkSettings built = LinkSettings::BuildDefaults();
  EXPECT_EQ(s.store_page, "https://other.example/s");  // the first line, behind the mark
  EXPECT_EQ(s.privacy_policy, built.privacy_policy);
  EXPECT_EQ(s.other_games, built.other_games);
  // One warning for each refused link, in the order of the file: privacy_policy first, then
  // other_games.
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_NE(capture.lines()[0].find("'privacy_policy'"), std::string::npos);
  // The terminal never sees the escape: it is printed as text.
  EXPECT_NE(capture.lines()[1].find("a\\x1b[2Jb"), std::string::npos) << capture.lines()[1];
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace zv::net
