// The browser build's frame loop: the browser calls the game once per animation frame
// (requestAnimationFrame through emscripten_set_main_loop), with the wall time since the last
// frame, kept positive. After a frame whose store commit reached the in-memory file system,
// the saved game is copied to the browser's persistent storage (see SaveSyncSchedule). The
// page reaches the console through the exported zv_console (page_console.cpp).
#pragma once

namespace zv {
class Engine;
}

namespace zv::web {

// Hands the engine to the browser's frame loop. Does not return: the browser keeps calling
// frames until the game quits, after which the saved game is copied a last time.
[[noreturn]] void RunInBrowser(Engine& engine);

// Starts a copy of the saved game to persistent storage (the page's loader merges copies
// asked for while one runs into one more after it).
void SyncSavedGame();

}  // namespace zv::web
