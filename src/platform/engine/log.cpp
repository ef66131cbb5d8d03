/*
 * Passes each log line to the attached sinks in the order they were added, under one mutex. The
 * constructor attaches the standard-error sink first, and LogCapture is a sink that keeps copies
 * of the lines until it is destroyed.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>

namespace zv {

namespace {
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::kWarning:
      return "warning: ";
    case LogLevel::kError:
      return "error: ";
    default:
      return "";
  }
}
}  // namespace

Log::Log() {
  AddSink([](LogLevel level, std::string_view line) {
    // The view need not end in a null, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
  });
}

void Log::Write(LogLevel level, std::string_view line) {
  // Held while the sinks run: a sink that logs, or adds or removes a sink, would lock the same
  // mutex again and deadlock.
  std::lock_guard lock(mutex_);
  for (auto& entry : sinks_) entry.sink(level, line);
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back({next_id_, std::move(sink)});
  return next_id_++;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

// Id 1 is the sink the constructor adds, so that must stay the first AddSink call.
void Log::SilenceStderr() { RemoveSink(1); }

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, UTF-8 bytes are negative and would fail the 0x20 test without this
    // cast.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte != 0x7f) {
      out.push_back(ch);
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    }
  }
  return out;
}

LogCapture::LogCapture(Log& log) : log_(log) {
  id_ = log_.AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

// The sink holds this object's address, so it must be gone before lines_ is.
LogCapture::~LogCapture() { log_.RemoveSink(id_); }

bool LogCapture::Contains(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace zv
