// The page's way into the console: `zv_console(line)`, exported to JavaScript, runs one
// console line at once and returns what it printed (result lines and `error: ...` lines, one
// per line), as a line typed into the in-game console would. It runs between frames; a
// player's own input still comes through SDL's events.
#pragma once

namespace zv {
class Engine;
}

namespace zv::web {

void AttachPageConsole(Engine& engine);

}  // namespace zv::web
