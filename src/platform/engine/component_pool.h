// Where components live in memory. The per-frame walks touch every component on a list, so
// components of one size are carved one after another from large blocks instead of being
// scattered across the heap between objects, strings and vectors: the walk then reads memory
// in order. Freed slots are reused by the next component of that size. Game thread only.
// Sanitizer builds use the ordinary heap so that use-after-free stays visible.
#pragma once

#include <cstddef>

namespace zv::component_pool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

}  // namespace zv::component_pool
