// A size-class pool for coroutine frames. Routine frames are small, start and end all the
// time (a delayed horn, a coin's respawn wait) and are resumed in bulk; keeping them in a
// few dense slabs makes starting one allocation-free once warm and keeps waking them cheap.
// Game thread only.
#pragma once

#include <cstddef>

namespace zv {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace zv
