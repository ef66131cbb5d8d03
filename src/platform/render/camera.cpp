/*
 * Turns a camera's settings into cull distances and GL matrices, and registers the camera with the
 * Graphics service from Awake until OnDestroy; without that service it registers nowhere.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/graphics.h"

namespace zv {

float Camera::CullDistance(int layer, float draw_distance) const {
  float d = far_clip;
  if (layer >= 0 && layer < kLayers && layer_cull_distances[layer] > 0) {
    d = std::min(d, layer_cull_distances[layer]);
  }
  // With far clip 1000, a layer limit of 200 and draw distance 400 the result is 200, or 400 for a
  // layer left at 0; an orthographic view ignores the draw distance.
  if (!orthographic && draw_distance > 0) d = std::min(d, draw_distance);
  return d;
}

Mat4 Camera::ViewMatrix() const {
  // The engine is left-handed (z forward); GL looks down -z, so mirror z at the edge.
  const Mat4 world =
      glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // A point 5 m ahead ends at z = -5.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect, float draw_distance) const {
  const float far =
      orthographic ? far_clip : std::min(far_clip, draw_distance > 0 ? draw_distance : far_clip);
  if (orthographic) {
    const float h = orthographic_size;
    return glm::ortho(-h * aspect, h * aspect, -h, h, near_clip, far);
  }
  return glm::perspective(glm::radians(field_of_view), aspect, near_clip, far);
}

void Camera::Awake() {
  if (auto* g = engine().service<Graphics>()) g->Register(this);
}

void Camera::OnDestroy() {
  if (auto* g = engine().service<Graphics>()) g->Unregister(this);
}

}  // namespace zv
