// The developer console: commands from `--exec FILE`, `-c "cmd; cmd"` or the in-game `~`
// console. Scripted commands run in order at step 1 of each frame; `wait` holds the rest
// back for game seconds. Queries print `NAME = VALUE` lines on the output; an unknown
// command or object, in a script, prints an error and ends the run with status 1.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Engine;

struct ConsoleArgs {
  std::string line;                // the whole command as written
  std::vector<std::string> words;  // words[0] is the command; "quoted text" is one word
  // The raw text after the first `n` words, trimmed; a fully quoted rest loses its quotes.
  std::string Rest(size_t n) const;
  size_t size() const { return words.size(); }
};

class Console {
 public:
  using Handler = std::function<void(Console&, const ConsoleArgs&)>;
  using Sink = std::function<void(std::string_view)>;

  explicit Console(Engine& engine);

  Engine& engine() const { return engine_; }
  void Register(std::string name, std::string usage, Handler handler);
  bool HasCommand(std::string_view name) const;

  // Splits a script on new lines and on `;` outside quotes; `#` starts a comment line.
  void Enqueue(std::string_view script);
  // Runs the due scripted commands (engine frame step 1).
  void Pump();
  // Runs one line at once; `interactive` lines report errors without ending the run.
  void Execute(std::string_view line, bool interactive = false);

  // For command handlers.
  void Print(std::string_view name, std::string_view value);
  void PrintLine(std::string_view text);
  void Fail(std::string_view message);
  // Every number a command reads comes through these: the word must be a finite number within
  // [lo, hi] (a whole one for Whole); otherwise the command fails with "WHAT needs ..., got
  // 'WORD'" and nothing is returned.
  std::optional<double> Real(std::string_view word, double lo, double hi, std::string_view what);
  std::optional<int64_t> Whole(std::string_view word, int64_t lo, int64_t hi,
                               std::string_view what);
  void WaitSeconds(double seconds);
  // Holds the rest of the script until the next frame, for commands whose work is done when
  // this frame is drawn (a screenshot must show the state the script had reached).
  void HoldUntilNextFrame() { hold_frame_ = true; }
  // Holds the rest of the script until a scene requested this frame has loaded and run its
  // first frame, so the next command sees the new scene started.
  void HoldUntilSceneStarted() {
    hold_frame_ = true;
    skip_frames_ = 1;
  }

  // Nothing left to run: the queue is empty, the last wait is over and a scene the script
  // loaded has started.
  bool idle() const;
  bool failed() const { return failed_; }
  void set_output(Sink out) { out_ = std::move(out); }
  void set_error_output(Sink err) { err_ = std::move(err); }
  const Sink& output() const { return out_; }
  const Sink& error_output() const { return err_; }
  std::vector<std::string> Usages() const;

  static std::vector<std::string> SplitScript(std::string_view script);
  static ConsoleArgs Parse(std::string_view line);

 private:
  struct Command {
    std::string name;
    std::string usage;
    Handler handler;
  };

  Engine& engine_;
  std::vector<Command> commands_;
  std::deque<std::string> queue_;
  double resume_at_ = 0;
  bool failed_ = false;
  bool hold_frame_ = false;
  int skip_frames_ = 0;
  bool interactive_ = false;
  Sink out_;
  Sink err_;
};

// The engine's own commands: scene, wait, teleport, active, pos, store, get, echo, help, quit.
void RegisterEngineCommands(Console& console);

}  // namespace zv
