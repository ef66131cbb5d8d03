// Helpers shared by the store tests: a scratch directory per test, file bytes, a quiet log.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/engine/log.h"

namespace zv::testing {

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "k3" from ("k", 3). (Built by append: GCC 12 misreports `"k" + std::to_string(n)`.)
inline std::string NumberedKey(std::string_view prefix, long long n) {
  std::string key(prefix);
  key.append(std::to_string(n));
  return key;
}

// A log that prints nothing; tests read what was logged through a LogCapture.
struct QuietLog {
  QuietLog() { log.SilenceStderr(); }
  Log log;
};

// What a forked child found: empty when all was as expected, "SKIP: why" when the machine
// cannot run the case, else the failures, one per line.
struct ChildReport {
  std::string text;
  void Expect(bool ok, std::string_view what) {
    if (!ok) text.append(what).append("\n");
  }
};

// Runs `body` in a forked child (which may change its user or mount table freely) and turns
// its report into this test's result.
inline void RunInChild(const std::function<void(ChildReport&)>& body) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    ChildReport report;
    body(report);
    const std::string& t = report.text;
    size_t done = 0;
    while (done < t.size()) {
      const ssize_t n = write(fds[1], t.data() + done, t.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  ssize_t n = 0;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child died: " << text;
  if (text.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << text.substr(6);
  EXPECT_TRUE(text.empty()) << text;
}

// The unprivileged user the permission cases run as when the tests run as root.
inline constexpr uid_t kNobody = 65534;

// In a child: becomes `kNobody` when running as root (permission bits mean nothing to root).
// Empty on success, else why not.
inline std::string DropPrivileges() {
  if (geteuid() != 0) return {};
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
    return "cannot switch to an unprivileged user";
  }
  return geteuid() == 0 ? "still root after setuid" : std::string();
}

// Makes `path` the unprivileged user's, as the player's own files are.
inline void GiveToNobody(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    EXPECT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
  }
  EXPECT_EQ(lchown(path.c_str(), kNobody, kNobody), 0);
}

}  // namespace zv::testing
