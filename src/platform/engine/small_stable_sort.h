// A stable sort for the short, nearly ordered lists sorted every frame (cameras by depth,
// interface children by draw order). std::stable_sort takes a temporary buffer from the heap
// on each call; an insertion sort needs none and is linear on a list already in order.
#pragma once

#include <iterator>
#include <utility>

namespace zv {

template <class It, class Less>
void SmallStableSort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
  }
}

}  // namespace zv
