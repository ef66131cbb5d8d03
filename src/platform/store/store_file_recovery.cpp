/*
 * Gets an unusable database out of the way under a free name, and tests whether a directory
 * accepts new files. MoveAside takes its target from DamagedFileName, then renames the main file
 * first and its siblings after it. store.cpp releases its instance lock before this and opens a
 * fresh database at the old path afterwards.
 */
#include "platform/store/store_file_recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zv {

namespace {

const char* const kSiblingSuffixes[] = {"-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  return std::filesystem::path(file.string() + suffix);
}

bool NameTaken(const std::filesystem::path& name) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as taken; rename would
  // silently replace whatever holds the name.
  if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return true;
  for (const char* suffix : kSiblingSuffixes) {
    if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(name, suffix), ec))) {
      return true;
    }
  }
  return false;
}

std::string Stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::filesystem::path DamagedFileName(const std::filesystem::path& file, std::time_t when) {
  const std::string base = file.string() + ".damaged-" + Stamp(when);
  std::filesystem::path name(base);
  // Each try starts again from `base`, so a second file in the same second gets "-2" and a third
  // "-3", not "-2-3".
  for (int counter = 2; NameTaken(name); ++counter) {
    name = base + "-" + std::to_string(counter);
  }
  return name;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error) {
  const std::filesystem::path target = DamagedFileName(file, std::time(nullptr));
  std::error_code ec;
  // The target is in the same directory, so this is a plain rename with no copying.
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const char* suffix : kSiblingSuffixes) {
    const std::filesystem::path sibling = WithSuffix(file, suffix);
    // The suffix goes after the new name, as in "x.damaged-<stamp>-wal", because SQLite finds a
    // log by its database's name.
    if (std::filesystem::exists(std::filesystem::symlink_status(sibling, ec))) {
      // A sibling left behind would be read as part of the fresh store; move it or fail.
      std::filesystem::rename(sibling, WithSuffix(target, suffix), ec);
      if (ec) {
        error = "moved the file but not " + sibling.string() + ": " + ec.message();
        return std::nullopt;
      }
    }
  }
  return target;
}

bool CanCreateFilesIn(const std::filesystem::path& dir, std::string& error) {
  const std::filesystem::path probe = dir / (".settings-probe-" + std::to_string(getpid()));
  int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {  // a probe left by a killed run with our pid
    ::unlink(probe.c_str());
    // O_EXCL makes success mean a file was really created. There is one retry only, and its errno
    // is what gets reported.
    fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace zv
