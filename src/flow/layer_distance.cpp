/*
 * Copies the distance table into the camera on the same object, and does nothing while that object
 * has no camera.
 */
#include "flow/layer_distance.h"

#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/render/camera.h"

namespace zv::game {

// Both arrays must have the same length, or the whole-array assignment in Apply would not fit.
static_assert(Layer_Distance::kLayers == Camera::kLayers);

void Layer_Distance::Start() { Apply(); }
void Layer_Distance::Update() { Apply(); }

void Layer_Distance::Apply() {
  if (auto* camera = gameObject()->GetComponent<Camera>()) {
    camera->layer_cull_distances = distances;
  }
}

const FieldTable* Layer_Distance::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Layer_Distance, distances),
  };
  return &kFields;
}

}  // namespace zv::game
