/*
 * Sorts drawn objects into layers by bounding radius and supplies the draw distance of each layer;
 * both halves read kCullClasses, so they stay in step.
 */
#include "scenes/city/city_cull_layers.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace zv::city {

namespace {

void Classify(GameObject& o) {
  auto* renderer = o.GetComponent<MeshRenderer>();
  // An object already moved off layer 0 is skipped, so a repeated pass keeps its class.
  if (!renderer || !renderer->mesh || o.layer() != 0 || o.GetComponent<Collider>()) return;
  // A moving body (the car) is drawn whole, so its wheels and doors go with it.
  if (o.GetComponentInParent<RigidBody>()) return;
  const float radius = renderer->WorldSphere().w;
  // The first fitting row wins, so rows must run from small to large: radius 2 fails 0.8, fits 2.5
  // and gets layer 17, while radius 9 fits none and stays on layer 0.
  for (const CullClass& c : kCullClasses) {
    if (radius <= c.max_radius) {
      o.set_layer(c.layer);
      return;
    }
  }
}

}  // namespace

std::array<float, Camera::kLayers> CullLayerDistances() {
  std::array<float, Camera::kLayers> d{};
  for (const CullClass& c : kCullClasses) d[static_cast<size_t>(c.layer)] = c.distance;
  return d;
}

void AssignCullLayers(Scene& scene) {
  for (GameObject* o : scene.objects()) Classify(*o);
}

void AssignCullLayers(GameObject& root) {
  Classify(root);
  for (GameObject* child : root.children()) AssignCullLayers(*child);
}

}  // namespace zv::city
