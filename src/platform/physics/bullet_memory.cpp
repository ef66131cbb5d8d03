// Bullet's heap: blocks of a few sizes, each kept on a list of its size when freed and handed
// out again. Bullet allocates and frees small blocks whenever two objects start or stop
// touching, a tree node moves, or a solver pool grows; once the city has warmed up, the same
// blocks go round and the game thread's frames call the C allocator no more. Blocks above the
// largest size, or with a stricter alignment, go straight to malloc. Lists are per thread, so
// no locks are needed; a block freed on another thread joins that thread's list. Building
// Bullet objects tops the small sizes' lists up to a reserve afterwards.
#include "platform/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace zv {

namespace {

constexpr size_t kHeader = 16;  // keeps the block 16-aligned, as Bullet's SIMD types need
constexpr int kClasses = 13;    // 16 bytes to 64 KiB, doubling
constexpr size_t kSmallest = 16;
constexpr int kReservedClasses = 9;  // up to 4 KiB
constexpr int kReservedBlocks = 32;  // of each: about 260 KiB in all

struct Header {
  void* base;     // what malloc returned
  int32_t which;  // the size class, or -1 for a block from malloc alone
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
  FreeBlock* next;
};

thread_local FreeBlock* t_free[kClasses] = {};

int ClassOf(size_t size) {
  size_t s = kSmallest;
  for (int k = 0; k < kClasses; ++k, s <<= 1) {
    if (size <= s) return k;
  }
  return -1;
}

// The block's start after its header, rounded up to `align` (a power of two).
char* UserPart(void* base, size_t align) {
  const uintptr_t at = (reinterpret_cast<uintptr_t>(base) + kHeader + align - 1) & ~(align - 1);
  return reinterpret_cast<char*>(at);
}

void* Allocate(size_t size, int alignment) {
  const size_t align = alignment > int(kHeader) ? size_t(alignment) : kHeader;
  const int k = align == kHeader ? ClassOf(size) : -1;
  void* base = nullptr;
  if (k >= 0 && t_free[k]) {
    base = t_free[k];
    t_free[k] = t_free[k]->next;
  } else {
    base = std::malloc(kHeader + align - 1 + (k >= 0 ? kSmallest << k : size));
    if (!base) return nullptr;
  }
  char* user = UserPart(base, align);
  *reinterpret_cast<Header*>(user - kHeader) = {base, k};
  return user;
}

void Free(void* p) {
  if (!p) return;
  const Header h = *reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
  if (h.which < 0) return std::free(h.base);
  auto* block = static_cast<FreeBlock*>(h.base);
  block->next = t_free[h.which];
  t_free[h.which] = block;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define ZV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_ADDRESS_SANITIZER 1
#endif
#endif

void UseRecyclingBulletHeap() {
#if defined(ZV_ADDRESS_SANITIZER)
  // Under the address sanitizer Bullet keeps the plain heap, so that its checks see every
  // block come and go.
#else
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(Allocate, Free);
    return true;
  }();
  (void)installed;
#endif
}

void TopUpBulletReserve() {
#if !defined(ZV_ADDRESS_SANITIZER)
  for (int k = 0; k < kReservedClasses; ++k) {
    int have = 0;
    for (const FreeBlock* b = t_free[k]; b && have < kReservedBlocks; b = b->next) ++have;
    for (; have < kReservedBlocks; ++have) {
      void* base = std::malloc(kHeader + kHeader - 1 + (kSmallest << k));
      if (!base) return;
      auto* block = static_cast<FreeBlock*>(base);
      block->next = t_free[k];
      t_free[k] = block;
    }
  }
#endif
}

}  // namespace zv
