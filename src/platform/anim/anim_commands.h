// The animator's console command, so a script can see what a figure is doing and make it
// play a clip: `anim OBJECT` prints the state, `anim OBJECT FLAG [true|false]` sets a flag
// (without a value it raises and lowers it, the pulse that starts a clip).
#pragma once

namespace zv {

class Console;

void RegisterAnimCommands(Console& console);

}  // namespace zv
