/*
 * Turns script text into single commands, queues them and runs them through the handler registered
 * under their first word. Enqueue fills the queue, Pump drains it once per frame until a wait, a
 * hold, a failure or a quit request stops it, and Execute parses and dispatches one line. Handlers
 * answer through Print, PrintLine and Fail, and steer Pump by setting the resume time or the hold
 * fields. Fail reads the flag set by the latest Execute to decide whether an error also ends the
 * run.
 */
#include "platform/engine/console.h"

#include <fmt/format.h>

#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"

namespace zv {

namespace {
std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

void WriteTo(FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}
}  // namespace

std::string ConsoleArgs::Rest(size_t n) const {
  // Skip n words of the raw line, honouring quotes the same way Parse does.
  size_t i = 0;
  for (size_t w = 0; w < n; ++w) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '"') quoted = !quoted;
      ++i;
    }
  }
  std::string_view rest = Trim(std::string_view(line).substr(std::min(i, line.size())));
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
      rest.substr(1, rest.size() - 2).find('"') == std::string_view::npos) {
    // Quotes come off only when one pair encloses the whole rest: `"a b"` gives `a b`, while `"a"
    // "b"` has quotes inside and stays as written.
    rest = rest.substr(1, rest.size() - 2);
  }
  return std::string(rest);
}

Console::Console(Engine& engine)
    : engine_(engine),
      out_([](std::string_view t) { WriteTo(stdout, t); }),
      err_([](std::string_view t) { WriteTo(stderr, t); }) {}

void Console::Register(std::string name, std::string usage, Handler handler) {
  // Registering a name again replaces the old command and moves its usage to the end of the list.
  std::erase_if(commands_, [&](const Command& c) { return c.name == name; });
  commands_.push_back({std::move(name), std::move(usage), std::move(handler)});
}

bool Console::HasCommand(std::string_view name) const {
  for (auto& c : commands_) {
    if (c.name == name) return true;
  }
  return false;
}

std::vector<std::string> Console::SplitScript(std::string_view script) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false;
  auto flush = [&] {
    const std::string_view t = Trim(current);
    if (!t.empty() && t.front() != '#') out.emplace_back(t);
    current.clear();
  };
  for (char ch : script) {
    if (ch == '"') quoted = !quoted;
    if (ch == '\n') {
      // A new line ends an open quote, so one unbalanced quote cannot swallow the lines after it.
      quoted = false;
      flush();
    } else if (ch == ';' && !quoted) {
      flush();
    } else {
      current.push_back(ch);
    }
  }
  flush();
  return out;
}

ConsoleArgs Console::Parse(std::string_view line) {
  ConsoleArgs args;
  args.line = std::string(Trim(line));
  std::string word;
  bool in_word = false, quoted = false;
  for (char ch : args.line) {
    if (ch == '"') {
      quoted = !quoted;
      // A quote alone starts a word, so `""` yields an empty word. Quotes within a word just drop
      // out: `a"b c"d` becomes `ab cd`.
      in_word = true;
    } else if ((ch == ' ' || ch == '\t') && !quoted) {
      if (in_word) args.words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word.push_back(ch);
      in_word = true;
    }
  }
  if (in_word) args.words.push_back(std::move(word));
  return args;
}

void Console::Enqueue(std::string_view script) {
  for (auto& line : SplitScript(script)) queue_.push_back(std::move(line));
}

void Console::Pump() {
  hold_frame_ = false;
  // When `scene N` runs in frame F, the load comes near the end of F. Frame F+1 uses up the
  // skipped frame here and then runs the Starts, so the script goes on in F+2.
  if (skip_frames_ > 0) {
    --skip_frames_;
    return;
  }
  // The 1e-9 keeps rounding in the summed frame times from delaying a wait by a frame; idle() must
  // use the same tolerance to agree with this loop.
  while (!queue_.empty() && !failed_ && !hold_frame_ && engine_.time().now + 1e-9 >= resume_at_ &&
         !engine_.quit_requested()) {
    // Taken off the queue before it runs, because the handler may call Fail, which clears the
    // queue.
    std::string line = std::move(queue_.front());
    queue_.pop_front();
    Execute(line, false);
  }
}

void Console::Execute(std::string_view line, bool interactive) {
  const ConsoleArgs args = Parse(line);
  if (args.words.empty()) return;
  interactive_ = interactive;
  for (auto& c : commands_) {
    if (c.name == args.words[0]) {
      c.handler(*this, args);
      return;
    }
  }
  Fail("unknown command '" + args.words[0] + "' (try 'help')");
}

void Console::Print(std::string_view name, std::string_view value) {
  std::string text(name);
  text += " = ";
  text += value;
  out_(text);
}

void Console::PrintLine(std::string_view text) { out_(text); }

void Console::Fail(std::string_view message) {
  err_("error: " + std::string(message));
  if (interactive_) return;
  failed_ = true;
  queue_.clear();
  engine_.RequestQuit(1);
}

std::optional<double> Console::Real(std::string_view word, double lo, double hi,
                                    std::string_view what) {
  std::optional<double> v = ParseReal(word, lo, hi);
  if (!v) Fail(fmt::format("{} needs a number from {} to {}, got '{}'", what, lo, hi, word));
  return v;
}

std::optional<int64_t> Console::Whole(std::string_view word, int64_t lo, int64_t hi,
                                      std::string_view what) {
  std::optional<int64_t> v = ParseWhole(word, lo, hi);
  if (!v) Fail(fmt::format("{} needs a whole number from {} to {}, got '{}'", what, lo, hi, word));
  return v;
}

void Console::WaitSeconds(double seconds) { resume_at_ = engine_.time().now + seconds; }

bool Console::idle() const {
  return queue_.empty() && skip_frames_ == 0 && engine_.time().now + 1e-9 >= resume_at_;
}

std::vector<std::string> Console::Usages() const {
  std::vector<std::string> out;
  for (auto& c : commands_) out.push_back(c.usage);
  return out;
}

}  // namespace zv
