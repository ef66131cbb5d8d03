/*
 * Puts counting versions of the C and C++ allocation functions in front of glibc's allocator. Each
 * one calls Note and then passes the request to a __libc_ function. Note ignores threads that have
 * not called CountThisThread, bumps a counter, sorts out calls that come through a driver library
 * and, while recording is on, files the call stack in a fixed hash table. A journal of touched
 * slots lets the stacks since the last mark be taken back. The table and journal have no lock, so
 * only one thread at a time may be counted.
 */
#include "alloc_tracker.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own allocator, under the names it exports for replacements like this one.
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t count, size_t n);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);
void __libc_free(void* p);
}

namespace bench::alloc {

namespace {

constexpr int kMaxDepth = 24;
constexpr int kSkip = 2;  // the hook and the allocation function
constexpr size_t kSlots = 8192;

// One entry of the table. A nonzero depth marks a slot as taken even once its count is back at 0;
// only the first depth entries of frames are filled.
struct Stack {
  uint64_t hash = 0;
  long count = 0;
  bool is_new = false;
  int depth = 0;
  void* frames[kMaxDepth];
};

// Thread-local in the program itself: reading it never allocates.
thread_local bool t_counted = false;
// Set while the tracker walks the stack. An allocation made by backtrace itself re-enters Note,
// which then returns at once instead of recursing or counting it.
thread_local bool t_in_hook = false;
std::atomic<long> g_news{0};
std::atomic<long> g_mallocs{0};
std::atomic<long> g_driver{0};
// The address ranges of the GL driver's libraries, found when counting starts.
struct Range {
  uintptr_t from, to;
};
constexpr size_t kMaxRanges = 64;
Range g_driver_code[kMaxRanges];
size_t g_driver_ranges = 0;
constexpr int kDriverDepth = 10;  // frames looked at for the driver
std::atomic<bool> g_recording{false};
Stack g_stacks[kSlots];
long g_lost = 0;
// The slots counted since the last mark, so a frame's stacks can be taken back.
constexpr size_t kJournal = 1 << 16;
uint32_t g_journal[kJournal];
size_t g_journal_size = 0;
bool g_journal_overflowed = false;

void Record(bool is_new) {
  void* frames[kMaxDepth + kSkip];
  const int n = backtrace(frames, kMaxDepth + kSkip);
  // The two starting values keep new and malloc apart, so the same frames reached through both get
  // separate entries.
  uint64_t h = is_new ? 1469598103934665603ull : 1099511628211ull;
  for (int i = kSkip; i < n; ++i) {
    h = (h ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
  }
  // Linear probing that wraps at the end: a hash with h % 8192 = 8191 tries slot 8191, then 0,
  // then 1. Slots are never emptied, so a search may stop at the first free one.
  for (size_t probe = 0; probe < kSlots; ++probe) {
    const size_t slot = (h + probe) % kSlots;
    Stack& s = g_stacks[slot];
    // A slot whose counts were all taken back keeps its stack: never reused for another.
    if (s.count == 0 && s.depth == 0) {
      s.hash = h;
      s.is_new = is_new;
      // A backtrace of 26 frames stores 24, exactly what frames holds. One of 1 frame would give
      // -1, which the max turns into 0 before the cast to size_t.
      s.depth = std::max(0, n - kSkip);
      std::memcpy(s.frames, frames + kSkip, sizeof(void*) * static_cast<size_t>(s.depth));
    }
    if (s.hash == h) {
      ++s.count;
      // One entry per allocation, not per stack: a slot counted three times is listed three times.
      // Past 65536 entries the count still stands but can no longer be taken back.
      if (g_journal_size < kJournal) {
        g_journal[g_journal_size++] = static_cast<uint32_t>(slot);
      } else {
        g_journal_overflowed = true;
      }
      return;
    }
  }
  ++g_lost;
}

bool InDriver(const void* address) {
  const auto a = reinterpret_cast<uintptr_t>(address);
  for (size_t i = 0; i < g_driver_ranges; ++i) {
    if (a >= g_driver_code[i].from && a < g_driver_code[i].to) return true;
  }
  return false;
}

// Sees at most 12 return addresses, so a driver library further up the stack goes unnoticed.
bool FromDriver() {
  if (g_driver_ranges == 0) return false;
  void* frames[kDriverDepth + kSkip];
  const int n = backtrace(frames, kDriverDepth + kSkip);
  for (int i = 0; i < n; ++i) {
    if (InDriver(frames[i])) return true;
  }
  return false;
}

bool IsDriverLibrary(const char* path) {
  for (const char* part : {"_dri.so", "libgallium", "libLLVM", "libGLX_mesa", "libglapi"}) {
    if (std::strstr(path, part)) return true;
  }
  return false;
}

// Called by dl_iterate_phdr for each loaded object; returning 0 keeps the iteration going. Only
// executable segments matter, since return addresses point into code. A library loaded at
// 0x7f0000000000 with a segment at 0x1000 of size 0x2000 gives 0x7f0000001000 up to, not
// including, 0x7f0000003000.
int AddDriverLibrary(dl_phdr_info* info, size_t, void*) {
  if (!info->dlpi_name || !IsDriverLibrary(info->dlpi_name)) return 0;
  for (int i = 0; i < info->dlpi_phnum && g_driver_ranges < kMaxRanges; ++i) {
    const ElfW(Phdr)& h = info->dlpi_phdr[i];
    if (h.p_type != PT_LOAD || !(h.p_flags & PF_X)) continue;
    const uintptr_t from = info->dlpi_addr + h.p_vaddr;
    g_driver_code[g_driver_ranges++] = {from, from + h.p_memsz};
  }
  return 0;
}

// Runs before the allocation is attempted, so failed requests count too.
inline void Note(bool is_new) {
  if (!t_counted || t_in_hook) return;
  (is_new ? g_news : g_mallocs).fetch_add(1, std::memory_order_relaxed);
  if (g_driver_ranges > 0) {
    t_in_hook = true;
    const bool driver = FromDriver();
    t_in_hook = false;
    if (driver) {
      // Counted, not recorded: the stacks are for what the game can change.
      g_driver.fetch_add(1, std::memory_order_relaxed);
      return;
    }
  }
  if (!g_recording.load(std::memory_order_relaxed)) return;
  t_in_hook = true;
  Record(is_new);
  t_in_hook = false;
}

void* NewOrThrow(size_t n) {
  Note(true);
  // Goes straight to glibc, not through malloc below, which would count the same allocation a
  // second time. A size of 0 becomes 1 because new must return a non-null pointer even then.
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* AlignedNewOrThrow(size_t n, std::align_val_t al) {
  Note(true);
  if (void* p = __libc_memalign(static_cast<size_t>(al), n ? n : 1)) return p;
  throw std::bad_alloc();
}

// "binary(_ZN2zv5Scene11InstantiateE...+0x1c) [0x...]" as "zv::Scene::Instantiate(...)".
void PrintFrame(const char* symbol) {
  const char* open = std::strchr(symbol, '(');
  const char* plus = open ? std::strchr(open, '+') : nullptr;
  // No symbol name between the bracket and the plus, as in "binary(+0x1c)": the line is printed
  // whole.
  if (!open || !plus || plus == open + 1) {
    std::printf("      %s\n", symbol);
    return;
  }
  char mangled[1024];
  // For "binary(_Z3foov+0x1c)" this is 7, the length of "_Z3foov". Names longer than 1023
  // characters are cut to leave room for the terminator.
  const size_t len = std::min(static_cast<size_t>(plus - open - 1), sizeof(mangled) - 1);
  std::memcpy(mangled, open + 1, len);
  mangled[len] = '\0';
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::printf("      %.200s\n", status == 0 && name ? name : mangled);
  std::free(name);
}

}  // namespace

void CountThisThread() {
  // The unwinder loads its library on first use; do that before counting starts.
  void* warm[4];
  backtrace(warm, 4);
  // Starting from zero makes a repeated call replace the ranges rather than append them again.
  g_driver_ranges = 0;
  dl_iterate_phdr(AddDriverLibrary, nullptr);
  t_counted = true;
}

Counts Now() {
  return {g_news.load(std::memory_order_relaxed), g_mallocs.load(std::memory_order_relaxed),
          g_driver.load(std::memory_order_relaxed)};
}

void SetRecording(bool on) { g_recording.store(on, std::memory_order_relaxed); }

void MarkRecording() {
  g_journal_size = 0;
  g_journal_overflowed = false;
}

// Undoes one count per journal entry. Emptying the journal keeps a second call from subtracting
// twice; the overflow flag stays set until the next MarkRecording.
bool TakeBackSinceMark() {
  for (size_t i = 0; i < g_journal_size; ++i) --g_stacks[g_journal[i]].count;
  g_journal_size = 0;
  return !g_journal_overflowed;
}

void PrintRecordedStacks(int top, int depth) {
  const bool was = t_counted;
  // Printing and symbol lookup may allocate; with counting on, that would raise the counters and
  // could change the table while it is being listed.
  t_counted = false;
  Stack* sorted[kSlots];
  size_t n = 0;
  for (Stack& s : g_stacks) {
    if (s.count > 0) sorted[n++] = &s;
  }
  std::sort(sorted, sorted + n, [](const Stack* a, const Stack* b) { return a->count > b->count; });
  for (size_t i = 0; i < n && i < static_cast<size_t>(top); ++i) {
    const Stack& s = *sorted[i];
    std::printf("  %ld x %s from:\n", s.count, s.is_new ? "new" : "malloc");
    char** symbols = backtrace_symbols(s.frames, s.depth);
    for (int f = 0; f < s.depth && f < depth; ++f) PrintFrame(symbols ? symbols[f] : "?");
    // backtrace_symbols returns the pointers and strings in one block, so a single free releases
    // them all.
    std::free(symbols);
  }
  if (g_lost > 0) std::printf("  (%ld allocations in stacks past the table)\n", g_lost);
  t_counted = was;
}

}  // namespace bench::alloc

using bench::alloc::AlignedNewOrThrow;
using bench::alloc::NewOrThrow;

// A replacement set: GCC cannot see that this new and this delete belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) { return NewOrThrow(n); }
void* operator new[](size_t n) { return NewOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  bench::alloc::Note(true);
  return __libc_malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  bench::alloc::Note(true);
  return __libc_malloc(n ? n : 1);
}
void* operator new(size_t n, std::align_val_t al) { return AlignedNewOrThrow(n, al); }
void* operator new[](size_t n, std::align_val_t al) { return AlignedNewOrThrow(n, al); }
// Every form of delete can end here because glibc's free takes blocks from both __libc_malloc and
// __libc_memalign, and needs neither size nor alignment.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }

extern "C" {
void* malloc(size_t n) {
  bench::alloc::Note(false);
  return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
  bench::alloc::Note(false);
  return __libc_calloc(count, n);
}
// Each call counts as one allocation, whether the block grows, shrinks or stays in place.
void* realloc(void* p, size_t n) {
  bench::alloc::Note(false);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
  bench::alloc::Note(false);
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
  bench::alloc::Note(false);
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
  bench::alloc::Note(false);
  void* p = __libc_memalign(alignment, n);
  // Failure is reported through the return value, and the caller's pointer is left untouched.
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
