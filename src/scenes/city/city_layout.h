// The generated city as one table: every building, house, warehouse, crane, container, tree,
// lamp, bench, fence, railing, stall and parked car with its place and turn, the flat
// dressings on the ground (car parks, paths, squares, gardens, the promenade), and the nooks
// worth exploring (courtyards, alleys, behind the market, the quay). Made once from the plan
// geometry and a fixed seed, so every run builds the same city; the game's random source is
// not touched. The looks builder draws each entry and the solid builder turns the same
// entry's mesh into its collider.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_solids.h"

namespace zv::city {

// The scene object each entry is put under; also what culls it (small props sooner).
enum class LayoutGroup { kBuildings, kTrees, kFurniture, kDocks, kParks, kFences };
inline constexpr int kLayoutGroupCount = 6;
const char* LayoutGroupName(LayoutGroup group);

struct LayoutKind {
  MeshPtr mesh;
  LayoutGroup group;
  SolidFootprint footprint;  // of `mesh`
};

struct LayoutEntry {
  int kind = 0;
  Vec2 at;
  float yaw = 0;  // degrees about y; the kind's front (-z) faces away from this yaw's +z
};

// A flat patch laid on the ground (looks only): centre, size along its local x and z, turn.
struct GroundPatch {
  Vec2 centre;
  Vec2 size;
  float yaw = 0;
  Color color;
  float lift = 0.03f;
  bool walk = false;  // people walk here (a square, a green, a path, the promenade)
};

struct Nook {
  Vec2 at;
  std::string what;  // "courtyard", "alley", "market", "quay", "park", "promenade"
};

class CityLayout {
 public:
  std::vector<LayoutKind> kinds;
  std::vector<LayoutEntry> entries;
  std::vector<GroundPatch> patches;
  std::vector<Nook> nooks;

  // True when `p` lies within `margin` of a solid entry's footprint.
  bool Blocked(Vec2 p, float margin) const;
  // The world rectangle corners of an entry's footprint, counter-clockwise.
  std::vector<Vec2> Corners(const LayoutEntry& e, float margin = 0) const;

  int AddKind(MeshPtr mesh, LayoutGroup group);
  void Add(int kind, Vec2 at, float yaw);
  void Index();

 private:
  static constexpr float kCell = 32.0f;
  std::vector<std::vector<int>> grid_;  // entries touching each cell
  Vec2 grid_min_{0, 0};
  int grid_w_ = 0, grid_h_ = 0;
};

const CityLayout& TheCityLayout();

}  // namespace zv::city
