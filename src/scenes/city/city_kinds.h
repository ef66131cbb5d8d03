// The kinds of things the generated city is made of, each a shared mesh in its own local
// space (standing on y = 0, front towards -z): building types per district, houses with
// gardens, warehouses, cranes, containers, trees, lamps, benches, fences, railings, market
// stalls, parked cars, ponds. Renderers share these meshes, so the renderer draws each kind
// instanced. What is solid about a kind is read from its mesh (see city_solids.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh.h"

namespace zv::city::kinds {

// A small deterministic random source for placement (the game's own stays untouched).
struct Dice {
  uint32_t s;
  float operator()() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s & 0xffffff) / static_cast<float>(0x1000000);
  }
  float Range(float a, float b) { return a + (b - a) * (*this)(); }
  int Pick(int n) { return std::min(n - 1, static_cast<int>((*this)() * static_cast<float>(n))); }
};

enum class Style { kOldTown, kCentre, kResidential, kSuburb, kIndustrial, kWaterfront };
inline constexpr int kStyleCount = 6;

struct BuildingKind {
  MeshPtr mesh;
  float width;  // along the street
  float depth;
  float height;
};

// A handful of building types for a district's style: sizes, floors, walls, roofs, shops.
// `back_row` types are plainer (no shop fronts), for the rows behind the street.
std::vector<BuildingKind> BuildingKinds(Style style, bool back_row, Dice& dice);
// A detached house on its plot, its garden behind a low fence (the fence is its own kind).
std::vector<BuildingKind> HouseKinds(Dice& dice);
// A shed with a ribbed roof, roller doors on its front.
std::vector<BuildingKind> WarehouseKinds(Dice& dice);

MeshPtr TreeMesh(int kind);
MeshPtr LampMesh();
MeshPtr BenchMesh();
// A run of picket fence `length` long along local x.
MeshPtr FenceMesh(float length, Color color);
// A run of iron railing `length` long along local x, `height` tall.
MeshPtr RailingMesh(float length, float height);
// A shipping container, `stack` high.
MeshPtr ContainerMesh(Color color, int stack);
// A dock crane's leg and its gantry high over the quay (the legs are what is solid).
MeshPtr CraneLegMesh();
MeshPtr CraneTopMesh(float span, float reach);
MeshPtr MarketStallMesh(Color awning);
MeshPtr ParkedCarMesh(Color paint);
// A round pond in a low stone rim.
MeshPtr PondMesh(float radius);
// A sign on a post by the pavement.
MeshPtr SignPostMesh(Color face);
// A bollard that keeps cars off a square.
MeshPtr BollardMesh();

}  // namespace zv::city::kinds
