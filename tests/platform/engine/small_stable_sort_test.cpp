#include "platform/engine/small_stable_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace zv {
namespace {

using Item = std::pair<int, int>;  // key, original position

// Against std::stable_sort on empty, single, ordered, reversed and random lists with many
// equal keys: the same order, so equal keys keep the order they came in.
TEST(SmallStableSort, OrdersLikeStdStableSort) {
  std::mt19937 rng(5);
  std::vector<std::vector<int>> cases = {{}, {3}, {1, 2, 3, 4}, {4, 3, 2, 1}, {2, 2, 1, 1, 2}};
  for (int n : {7, 40, 200}) {
    std::vector<int> keys(static_cast<size_t>(n));
    for (int& k : keys) k = static_cast<int>(rng() % 5);
    cases.push_back(keys);
  }
  for (const auto& keys : cases) {
    std::vector<Item> items;
    for (size_t i = 0; i < keys.size(); ++i) items.emplace_back(keys[i], static_cast<int>(i));
    auto want = items;
    auto by_key = [](const Item& a, const Item& b) { return a.first < b.first; };
    std::stable_sort(want.begin(), want.end(), by_key);
    SmallStableSort(items.begin(), items.end(), by_key);
    EXPECT_EQ(items, want) << keys.size() << " items";
  }
}

}  // namespace
}  // namespace zv
