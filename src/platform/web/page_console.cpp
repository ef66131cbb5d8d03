/*
 * Runs a console line for the page by swapping the console's two outputs for ones that collect the
 * text, then putting the old ones back.
 */
#include "platform/web/page_console.h"

#include <emscripten.h>

#include <string>

#include "platform/engine/console.h"
#include "platform/engine/engine.h"

namespace zv::web {

namespace {
Engine* g_engine = nullptr;
std::string g_answer;  // valid until the next call
}  // namespace

void AttachPageConsole(Engine& engine) { g_engine = &engine; }

}  // namespace zv::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_console(const char* line) {
  using zv::web::g_answer;
  g_answer.clear();
  if (zv::web::g_engine == nullptr || line == nullptr) return "error: the game is not running";
  zv::Console& console = zv::web::g_engine->console();
  const zv::Console::Sink out = console.output();
  const zv::Console::Sink err = console.error_output();
  const auto capture = [](const zv::Console::Sink& also) {
    // Holds the earlier sink by reference, so out and err must live until the outputs are restored
    // below. Both kinds of line go into one answer in the order printed, and still reach their
    // earlier sink.
    return [&also](std::string_view text) {
      g_answer.append(text);
      g_answer.push_back('\n');
      if (also) also(text);
    };
  };
  console.set_output(capture(out));
  console.set_error_output(capture(err));
  console.Execute(line, /*interactive=*/true);
  console.set_output(out);
  console.set_error_output(err);
  return g_answer.c_str();
}
