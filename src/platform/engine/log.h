// Debug log: the plain diagnostic lines of the game ("save_player_position", "+400 moneys").
// Lines go to every attached sink; by default a run writes them to standard error. Tests
// attach a capture to read exactly what was logged. Not thread-safe: game thread only,
// except Warn/Error from platform workers, which are serialised by the log itself.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class LogLevel { kInfo, kWarning, kError };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // Starts with one sink writing to standard error.
  Log();

  void Info(std::string_view line) { Write(LogLevel::kInfo, line); }
  void Warn(std::string_view line) { Write(LogLevel::kWarning, line); }
  void Error(std::string_view line) { Write(LogLevel::kError, line); }
  void Write(LogLevel level, std::string_view line);

  // Returns an id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);
  // Drops the standard-error sink (tests that capture everything themselves).
  void SilenceStderr();

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::mutex mutex_;
  std::vector<Entry> sinks_;
  int next_id_ = 1;
};

// `text` safe to print on one line: control characters (a newline that would forge a second
// line, an escape sequence for the terminal) become \n, \r, \t or \xNN; the rest, UTF-8
// included, is kept as it is.
std::string Printable(std::string_view text);

// Collects the lines logged while it lives.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  int Count(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  Log& log_;
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace zv
