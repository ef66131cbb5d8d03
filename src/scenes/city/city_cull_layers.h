// How far the city's cameras draw each kind of thing, by its size: one table gives each size
// class its rendering layer and its distance. Coins, bins and other small things stop being
// drawn first, then people, cars and benches, then trees and kiosks; buildings, roads and
// the ground are drawn out to the far plane. Chosen for phones, where the fill of distant
// small things costs frames and shows nothing.
#pragma once

#include <array>

#include "platform/engine/scene.h"
#include "platform/render/camera.h"

namespace zv::city {

struct CullClass {
  int layer;
  float max_radius;  // metres of the bounding sphere of the thing's largest renderer
  float distance;    // metres from the camera
};

inline constexpr CullClass kCullClasses[] = {
    {16, 0.8f, 70},   // pickups, bins, signs, glows
    {17, 2.5f, 150},  // people, cars, benches, lamps
    {18, 8.0f, 320},  // trees, kiosks, fences
};

// The distances of the table, indexed by layer (0 elsewhere: drawn out to the far plane).
std::array<float, Camera::kLayers> CullLayerDistances();

// Gives every renderer-only object on the default layer the layer of its size class; objects
// with colliders keep their layer, so physics filtering never changes, and the parts of a
// moving body keep the body's.
void AssignCullLayers(Scene& scene);
// The same for one object and its children (templates dressed after the build).
void AssignCullLayers(GameObject& root);

}  // namespace zv::city
