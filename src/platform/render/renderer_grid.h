// Where the static renderers are: a grid of square cells over the ground plane, each with the
// box its renderers' spheres fill, so culling a view looks only at the cells the view's box
// covers and skips whole cells outside the view. Renderers larger than half a cell (ground
// sheets, merged blocks) are kept on a short list of their own. Static renderers never
// move, so a renderer's place is worked out once when it joins.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/frustum.h"

namespace zv {

class MeshRenderer;

class RendererGrid {
 public:
  static constexpr float kCellSize = 48.0f;

  // `sphere` is the renderer's world bounding sphere (xyz centre, w radius).
  void Insert(MeshRenderer* r, const Vec4& sphere);
  void Remove(MeshRenderer* r);
  size_t size() const { return count_; }

  // Calls `visit(renderer)` for every renderer whose cell (or, for large ones, whose own
  // sphere) touches both the box [lo, hi] and the frustum. Cells are skipped whole.
  template <class Visit>
  void Query(const Vec3& lo, const Vec3& hi, const Frustum& frustum, Visit visit) const {
    Walk(
        lo, hi, [&](const Cell& c) { return frustum.IntersectsBox(c.lo, c.hi); }, visit);
  }
  // The same without a view: every renderer whose cell (or sphere, for large ones) may touch
  // the box [lo, hi].
  template <class Visit>
  void QueryBox(const Vec3& lo, const Vec3& hi, Visit visit) const {
    Walk(
        lo, hi, [](const Cell&) { return true; }, visit);
  }
  // Calls `visit(renderer)` for every renderer in the grid.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (MeshRenderer* r : large_) visit(r);
    for (const Cell& c : cells_) {
      for (MeshRenderer* r : c.items) visit(r);
    }
  }
  // Changes whenever a renderer joins or leaves, so what was worked out from the grid can
  // tell when it went stale.
  uint64_t version() const { return version_; }

 private:
  struct Cell {
    std::vector<MeshRenderer*> items;
    Vec3 lo{1e30f}, hi{-1e30f};  // the box the items' spheres fill
  };
  static int CellOf(float v) { return static_cast<int>(std::floor(v / kCellSize)); }
  static uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  template <class CellTest, class Visit>
  void Walk(const Vec3& lo, const Vec3& hi, CellTest cell_test, Visit& visit) const {
    for (MeshRenderer* r : large_) visit(r);
    if (count_ == large_.size()) return;
    const float overhang = kCellSize * 0.5f;
    const int x0 = CellOf(lo.x - overhang), x1 = CellOf(hi.x + overhang);
    const int z0 = CellOf(lo.z - overhang), z1 = CellOf(hi.z + overhang);
    if (static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<int64_t>(cells_.size())) {
      // A box wider than the city: every cell, tested against it.
      for (const Cell& c : cells_) VisitCell(c, lo, hi, cell_test, visit);
      return;
    }
    for (int x = x0; x <= x1; ++x) {
      for (int z = z0; z <= z1; ++z) {
        auto it = index_.find(Key(x, z));
        if (it != index_.end()) VisitCell(cells_[it->second], lo, hi, cell_test, visit);
      }
    }
  }
  template <class CellTest, class Visit>
  static void VisitCell(const Cell& c, const Vec3& lo, const Vec3& hi, CellTest& cell_test,
                        Visit& visit) {
    if (c.items.empty() || c.hi.x < lo.x || c.lo.x > hi.x || c.hi.y < lo.y || c.lo.y > hi.y ||
        c.hi.z < lo.z || c.lo.z > hi.z || !cell_test(c)) {
      return;
    }
    for (MeshRenderer* r : c.items) visit(r);
  }

  std::unordered_map<uint64_t, uint32_t> index_;
  std::vector<Cell> cells_;
  std::vector<MeshRenderer*> large_;
  size_t count_ = 0;
  uint64_t version_ = 1;
};

}  // namespace zv
