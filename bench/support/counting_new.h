// Counts heap allocations made through operator new, for benches that report allocations per
// frame. Replaces the global operator new and delete, so include it in exactly one source file
// of a bench program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocations{0};
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

// Runs `frame` once per benchmark iteration and reports the heap allocations made inside
// it (not the benchmark loop's own) as "allocations_per_frame".
template <class State, class Frame>
void TimeFramesCountingAllocations(State& state, Frame frame) {
  long frames = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = Allocations();
    frame();
    allocations += Allocations() - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
}
}  // namespace bench

// A replacement pair: GCC cannot see that this new and this delete belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
