/*
 * Turns the argument list into an AppOptions, starting from its defaults and overwriting only what
 * is named. ParseOptions walks the list once and hands values to small parsers that check range
 * and form; the first bad option ends the walk with an error text. The usage text and the language
 * lookup stand apart from that walk and keep no state.
 */
#include "app/app_options.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "platform/engine/number_text.h"

namespace zv::app {

namespace {

constexpr int64_t kMaxSide = 16384;  // pixels: past any screen, inside what GL can allocate
constexpr int64_t kMaxBenchFrames = 10'000'000;
constexpr int64_t kMaxScene = std::numeric_limits<int32_t>::max();

// Leaves out unchanged when the text is refused. The cast loses nothing as long as the caller's
// bounds fit in T.
template <class T>
bool ParseWholeInto(const std::string& s, int64_t lo, int64_t hi, T& out) {
  const std::optional<int64_t> v = ParseWhole(s, lo, hi);
  if (v) out = static_cast<T>(*v);
  return v.has_value();
}

// The whole text must be used up, so "12x" is refused, as are a minus sign and a number too big
// for 64 bits. A seed of 0 is accepted and means the same as giving none.
bool ParseSeed(const std::string& s, uint64_t& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

// Splits at the first x: "1280x720" gives "1280" and "720". The width may already be written when
// the height fails, which does no harm because ParseOptions then drops the whole result.
bool ParseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  return ParseWholeInto(s.substr(0, x), 1, kMaxSide, w) &&
         ParseWholeInto(s.substr(x + 1), 1, kMaxSide, h);
}

// "L,T,R,B": whole pixels hidden at each edge, each at most 1000.
bool ParseSafeArea(const std::string& s, int (&edges)[4]) {
  // Marks where the current number begins. For "90,0,90,0" it runs through 0, 3, 5 and 8; the
  // first three pieces end at a comma and the fourth at the end of the text, so fewer than three
  // commas fail.
  size_t from = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? s.find(',', from) : s.size();
    if (comma == std::string::npos) return false;
    if (!ParseWholeInto(s.substr(from, comma - from), 0, 1000, edges[i])) return false;
    from = comma + 1;
  }
  return true;
}

}  // namespace

// When a single-valued option is repeated the last one wins, while --exec and -c add to their
// lists in the order given. The error text is set only on failure.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index on, so the value isn't read again as an option: for "--dt 0.02"
    // at index 0 it returns entry 1 and the loop continues at 2. Whatever follows is taken as the
    // value, even if it starts with a dash.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    const std::string* v = nullptr;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "-h" || a == "--help") {
      // Parsing goes on after this, so a bad option later in the list still fails the call.
      o.show_help = true;
    } else if (a == "--exec") {
      if (!(v = value())) return std::nullopt;
      o.exec_files.push_back(*v);
    } else if (a == "-c") {
      if (!(v = value())) return std::nullopt;
      o.commands.push_back(*v);
    } else if (a == "--data-dir") {
      if (!(v = value())) return std::nullopt;
      o.data_dir = *v;
    } else if (a == "--system-language") {
      if (!(v = value())) return std::nullopt;
      o.system_language = *v;
    } else if (a == "--dt") {
      if (!(v = value())) return std::nullopt;
      const std::optional<double> dt = ParseReal(*v, 0, 1);
      // The range passed to ParseReal begins at 0, so this second test is what turns away a frame
      // time of zero, with which game time would stand still.
      if (!dt || *dt <= 0) {
        error = "--dt needs seconds in (0, 1]";
        return std::nullopt;
      }
      o.dt = *dt;
    } else if (a == "--seed") {
      if (!(v = value())) return std::nullopt;
      if (!ParseSeed(*v, o.seed)) {
        error = "--seed needs a whole number";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!(v = value())) return std::nullopt;
      // The lower bound of 0 keeps -1 free to mean that no scene was asked for.
      if (!ParseWholeInto(*v, 0, kMaxScene, o.scene)) {
        error = "--scene needs a scene number";
        return std::nullopt;
      }
    } else if (a == "--bench-frames") {
      if (!(v = value())) return std::nullopt;
      // Starts at 1 because a count of 0 means no benchmark.
      if (!ParseWholeInto(*v, 1, kMaxBenchFrames, o.bench_frames)) {
        error = "--bench-frames needs a positive number";
        return std::nullopt;
      }
    } else if (a == "--safe-area") {
      if (!(v = value())) return std::nullopt;
      if (!ParseSafeArea(*v, o.safe_area)) {
        error = "--safe-area needs LEFT,TOP,RIGHT,BOTTOM pixels (0 to 1000), e.g. 90,0,90,0";
        return std::nullopt;
      }
    } else if (a == "--screen" || a == "--window") {
      if (!(v = value())) return std::nullopt;
      // The references choose which pair of fields to fill, so both options share one parse and
      // one error message.
      int& w = a == "--screen" ? o.screen_width : o.window_width;
      int& h = a == "--screen" ? o.screen_height : o.window_height;
      if (!ParseSize(*v, w, h)) {
        error = a + " needs WIDTHxHEIGHT from 1 to " + std::to_string(kMaxSide) + ", e.g. 1280x720";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "' (try --help)";
      return std::nullopt;
    }
  }
  return o;
}

// The defaults are written out by hand here and must be kept in step with AppOptions: 1/60 for the
// frame time and 1280x720 for the window.
std::string UsageText() {
  return "usage: zorvane [options]\n"
         "  --headless              run without a window at a fixed frame time\n"
         "  --dt SECONDS            headless frame time (default 1/60)\n"
         "  --exec FILE             run console commands from FILE\n"
         "  -c \"cmd; cmd\"           run console commands\n"
         "  --data-dir DIR          where the saved game lives\n"
         "  --seed N                seed of the random source\n"
         "  --system-language CODE  the device language the game sees (ru, uk, en, ...)\n"
         "  --screen WxH            the screen size the game sees\n"
         "  --window WxH            window size (default 1280x720)\n"
         "  --fullscreen            full-screen window\n"
         "  --safe-area L,T,R,B     screen pixels a notch hides at each edge\n"
         "  --bench-frames N        time N frames (windowed or headless), print their figures\n"
         "  --scene N               start in scene N\n";
}

std::string SystemLanguageFromEnvironment() {
  // Tried in the usual order of precedence, skipping variables that are unset, empty or name the
  // plain C or POSIX locale. With LC_ALL=C and LANG=uk_UA.UTF-8 the result is "uk"; if none is
  // usable it is "en".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
      return std::string(v).substr(0, 2);
    }
  }
  return "en";
}

}  // namespace zv::app
