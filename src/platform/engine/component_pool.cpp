/*
 * Hands out component memory from 64 KB blocks, split by size in steps of 16 bytes. Allocate
 * reuses a freed slot of the same size class first, then cuts a new one from the current block.
 * Free must receive the size given to Allocate, because the size alone selects the class.
 */
#include "platform/engine/component_pool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer each component gets its own heap allocation, so use after free is
// detected instead of hidden by slot reuse.
#define ZV_COMPONENT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_COMPONENT_POOL 0
#endif
#endif
#ifndef ZV_COMPONENT_POOL
#define ZV_COMPONENT_POOL 1
#endif

namespace zv::component_pool {

namespace {

constexpr std::size_t kGranule = 16;  // the alignment every slot keeps
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeSlot {
  FreeSlot* next;
};

struct SizeClass {
  FreeSlot* free = nullptr;
  std::byte* bump = nullptr;
  std::byte* end = nullptr;
};

// Blocks are kept for the life of the program: scenes come and go, the same sizes return.
struct Pool {
  std::array<SizeClass, kLargest / kGranule> classes{};
  std::vector<std::unique_ptr<std::byte[]>> blocks;

  void* Allocate(std::size_t rounded) {
    // A 40-byte component rounds to 48 and uses class 48 / 16 - 1 = 2.
    SizeClass& c = classes[rounded / kGranule - 1];
    if (FreeSlot* slot = c.free) {
      c.free = slot->next;
      return slot;
    }
    // A tail too short for a slot is left unused: 48-byte slots fill 65520 of 65536 bytes.
    if (c.bump == nullptr || c.bump + rounded > c.end) {
      blocks.push_back(
          std::unique_ptr<std::byte[]>(new (std::align_val_t{kGranule}) std::byte[kBlockBytes]));
      c.bump = blocks.back().get();
      c.end = c.bump + kBlockBytes;
    }
    void* p = c.bump;
    c.bump += rounded;
    return p;
  }

  void Free(void* p, std::size_t rounded) noexcept {
    SizeClass& c = classes[rounded / kGranule - 1];
    // The link is written into the freed slot itself, so the list needs no memory of its own and
    // the latest slot is reused first.
    c.free = new (p) FreeSlot{c.free};
  }
};

Pool& ThePool() {
  static Pool* pool = new Pool();  // never destroyed: components may outlive static teardown
  return *pool;
}

std::size_t Rounded(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void* Allocate(std::size_t size) {
  // Size zero counts as one byte, since class 0 is the lowest index.
  const std::size_t rounded = Rounded(size == 0 ? 1 : size);
  if (!ZV_COMPONENT_POOL || rounded > kLargest) return ::operator new(size);
  return ThePool().Allocate(rounded);
}

void Free(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  const std::size_t rounded = Rounded(size == 0 ? 1 : size);
  // This test must match the one in Allocate, or memory would go back to the wrong owner.
  if (!ZV_COMPONENT_POOL || rounded > kLargest) return ::operator delete(p);
  ThePool().Free(p, rounded);
}

}  // namespace zv::component_pool
