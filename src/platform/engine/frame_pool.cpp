/*
 * Serves coroutine frames from free lists, one list per multiple of 64 bytes. Allocate pops a
 * block, refilling an empty list from a new slab, and Free pushes it back for reuse. Slabs are
 * kept for good, and sizes above 1 KiB go straight to the heap. Free must get the size given to
 * Allocate, because the size alone picks the list or the heap.
 */
#include "platform/engine/frame_pool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace zv {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB; larger ones use the heap
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

class FramePool {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    FreeNode*& head = free_[cls];
    if (!head) Refill(cls);
    FreeNode* n = head;
    head = n->next;
    return n;
  }

  void Free(void* p, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator delete(p);
    auto* n = static_cast<FreeNode*>(p);
    n->next = free_[cls];
    free_[cls] = n;
  }

 private:
  // Sizes 1 to 64 give class 0, 65 gives 1 and 1024 gives 15. Size 0 wraps around to a huge class
  // and so goes to the heap.
  static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

  void Refill(std::size_t cls) {
    const std::size_t block = (cls + 1) * kGranule;
    slabs_.push_back(std::make_unique<std::byte[]>(kSlabBytes));
    std::byte* base = slabs_.back().get();
    // Thread the free list front to back so consecutive starts get neighbouring frames.
    FreeNode* next = free_[cls];
    // For 192-byte blocks, 341 fit in a slab and the last 64 bytes stay unused.
    for (std::size_t off = (kSlabBytes / block) * block; off >= block; off -= block) {
      auto* n = reinterpret_cast<FreeNode*>(base + off - block);
      n->next = next;
      next = n;
    }
    free_[cls] = next;
  }

  std::array<FreeNode*, kClasses> free_{};
  std::vector<std::unique_ptr<std::byte[]>> slabs_;
};

FramePool& Pool() {
  static FramePool* pool = new FramePool();  // outlives every routine, even static ones
  return *pool;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) { return Pool().Allocate(size); }
void FreeRoutineFrame(void* frame, std::size_t size) noexcept { Pool().Free(frame, size); }

}  // namespace zv
