// Counts the heap allocations the game thread makes: C++ new (the game's own code and the C++
// libraries) and the C allocator (malloc, calloc, realloc and the aligned forms: what C
// libraries such as Bullet, SQLite, ImGui and the GL driver use). Other threads (the GL
// driver's rasteriser threads, the audio mixer) are not counted. While recording, every
// counted allocation's call stack is kept (in fixed storage, so recording allocates nothing)
// to print where the allocations came from. Allocations made inside the GL driver (a call
// stack through a library of Mesa or the LLVM it compiles shaders with, loaded when counting
// starts) are also counted apart and never recorded: the game cannot pool those. Replaces the
// global allocation functions: link alloc_tracker.cpp into exactly one program.
#pragma once

namespace bench::alloc {

struct Counts {
  long news = 0;     // C++ new
  long mallocs = 0;  // the C allocator
  long driver = 0;   // of both, those made inside the GL driver
  long total() const { return news + mallocs; }
  long outside_driver() const { return total() - driver; }
};

// Counting covers the thread that calls this (the game thread) from now on.
void CountThisThread();
Counts Now();
// Recording keeps the call stacks of the allocations counted while it is on.
void SetRecording(bool on);
// Takes back the stacks recorded since the last mark (a frame that should not count). False
// when more were recorded since the mark than it can take back (the rest stay counted).
void MarkRecording();
bool TakeBackSinceMark();
// Prints the `top` most frequent recorded call stacks with their counts, deepest frames
// first, skipping the tracker's own frames.
void PrintRecordedStacks(int top, int depth);

}  // namespace bench::alloc
