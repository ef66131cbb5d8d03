/*
 * Files each static renderer in the cell under its sphere's centre, or on large_ when it is too
 * big, and notes cell and slot on the renderer so that Remove needs no search.
 */
#include "platform/render/renderer_grid.h"

#include <algorithm>

#include "platform/render/mesh_renderer.h"

namespace zv {

void RendererGrid::Insert(MeshRenderer* r, const Vec4& s) {
  ++count_;
  ++version_;
  // A radius of 24 still goes in a cell and 25 does not; Walk widens its search by the same 24, so
  // the two must change together.
  if (s.w > kCellSize * 0.5f) {
    r->grid_cell_ = MeshRenderer::kLargeCell;
    r->grid_slot_ = static_cast<uint32_t>(large_.size());
    large_.push_back(r);
    return;
  }
  auto [it, fresh] =
      index_.try_emplace(Key(CellOf(s.x), CellOf(s.z)), static_cast<uint32_t>(cells_.size()));
  if (fresh) cells_.emplace_back();
  Cell& c = cells_[it->second];
  const Vec3 centre(s);
  c.lo = glm::min(c.lo, centre - Vec3(s.w));
  c.hi = glm::max(c.hi, centre + Vec3(s.w));
  r->grid_cell_ = static_cast<int32_t>(it->second);
  r->grid_slot_ = static_cast<uint32_t>(c.items.size());
  c.items.push_back(r);
}

void RendererGrid::Remove(MeshRenderer* r) {
  if (r->grid_cell_ == MeshRenderer::kNoCell) return;
  auto& list = r->grid_cell_ == MeshRenderer::kLargeCell
                   ? large_
                   : cells_[static_cast<size_t>(r->grid_cell_)].items;
  const uint32_t i = r->grid_slot_;
  // The last item fills the gap, so its own slot has to be rewritten too.
  list[i] = list.back();
  list[i]->grid_slot_ = i;
  list.pop_back();
  r->grid_cell_ = MeshRenderer::kNoCell;
  --count_;
  ++version_;
}

}  // namespace zv
