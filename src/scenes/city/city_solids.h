// What stops a car or a walker in the city is read from what is drawn: a thing's solid
// footprint is its mesh cut at a walker's ankle and chest (0.3 m and 0.9 m over its base),
// and it stands from its base to the mesh's top. So a look and its collider come from one
// mesh and cannot drift apart. The scenery's footprints are merged per district into one
// triangle-mesh collider each (one bounding-volume tree instead of thousands of bodies).
#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh.h"

namespace zv {
class GameObject;
class Scene;
}  // namespace zv

namespace zv::city {

struct CityObjects;

// A box in a mesh's own space: xz rectangle and height from y = 0.
struct SolidFootprint {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  float top = 0;
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

inline constexpr float kSliceLow = 0.3f;
inline constexpr float kSliceHigh = 0.9f;

// The footprint of a mesh (empty for flat things and for things high over the ground).
SolidFootprint FootprintOf(const Mesh& mesh);

// The objects whose looks are solid: the generated city's groups and the named buildings.
std::vector<GameObject*> SolidLooks(Scene& scene);

// Merges every solid look into one static mesh collider per district.
void BuildSolidColliders(Scene& scene, CityObjects& city);

}  // namespace zv::city
