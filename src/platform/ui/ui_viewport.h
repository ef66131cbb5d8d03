// A camera drawn inside an interface frame (the minimap): each layout puts the camera's
// viewport on the frame's rectangle, less `inset` reference units on every side for the
// frame's border, so the view sits in its frame on every screen.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/render/camera.h"

namespace zv {

class UiViewport : public Component {
 public:
  static constexpr const char* kTypeName = "UiViewport";
  Ref<Camera> camera;
  float inset = 0;
};

}  // namespace zv
