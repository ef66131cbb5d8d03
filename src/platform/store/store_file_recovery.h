// What the store does to files it cannot use: it keeps them, renamed aside, never deletes them.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace zv {

// `<file>.damaged-YYYYMMDD-HHMMSS` (local time of `when`), with "-2", "-3"... appended until
// neither the name nor its -wal/-shm siblings exist.
std::filesystem::path DamagedFileName(const std::filesystem::path& file, std::time_t when);

// Renames `file` and its -wal/-shm siblings to DamagedFileName(file, now). Returns the new
// name of `file`, or nothing (with `error` set) when `file` could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error);

// Whether a new file can be created in `dir`: a real create-and-remove, since permission bits
// say nothing about read-only mounts or a process running as root.
bool CanCreateFilesIn(const std::filesystem::path& dir, std::string& error);

}  // namespace zv
