#include "platform/engine/component_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zv {
namespace {

// Slots of every size hold what is written to them while others are taken and given back,
// and freed slots are reused; slots of one size taken in a row lie in a row (outside
// sanitizer builds, which use the ordinary heap).
TEST(ComponentPool, SlotsKeepTheirBytesAndAreReused) {
  struct Slot {
    void* p;
    std::size_t size;
    unsigned char fill;
  };
  std::vector<Slot> slots;
  const std::size_t sizes[] = {1, 24, 48, 200, 1024, 1500};
  for (int round = 0; round < 300; ++round) {
    for (std::size_t size : sizes) {
      const auto fill = static_cast<unsigned char>(round * 7 + size);
      void* p = component_pool::Allocate(size);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
      std::memset(p, fill, size);
      slots.push_back({p, size, fill});
    }
    if (round % 3 == 2) {  // give a third back, from the middle
      const Slot s = slots[slots.size() / 2];
      component_pool::Free(s.p, s.size);
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(slots.size() / 2));
    }
  }
  for (const Slot& s : slots) {
    const auto* bytes = static_cast<const unsigned char*>(s.p);
    for (std::size_t i = 0; i < s.size; ++i) ASSERT_EQ(bytes[i], s.fill) << s.size;
  }
  void* again = component_pool::Allocate(48);
  component_pool::Free(again, 48);
  void* back = component_pool::Allocate(48);
  component_pool::Free(back, 48);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(back, again);  // the last freed slot comes back first
  // Three in a row: at most one pair can straddle the end of a block.
  auto* a = static_cast<char*>(component_pool::Allocate(40));
  auto* b = static_cast<char*>(component_pool::Allocate(40));
  auto* c = static_cast<char*>(component_pool::Allocate(40));
  EXPECT_TRUE(b - a == 48 || c - b == 48);
  for (void* p : {a, b, c}) component_pool::Free(p, 40);
#endif
  for (const Slot& s : slots) component_pool::Free(s.p, s.size);
}

}  // namespace
}  // namespace zv
