// Interface placed in the world: a panel with its texts and images on a sign, over a head or
// on a terminal's screen. The object carrying a UiWorldPanel is a root canvas (it needs a
// UiRect, whose size is the panel's in reference units) standing at the object's position:
// either turned to face the camera, or fixed on its surface, its face looking along the
// object's back (-z) so that it reads from the front. It is drawn under the screen's own
// interface, smaller with distance, and not at all beyond `max_distance`, behind the camera
// or, when fixed and one-sided, from behind (a two-sided one reads from both faces, as a sign
// board painted on both). World panels take no fingers.
#pragma once

#include "platform/engine/component.h"

namespace zv {

class UiWorldPanel : public Component {
 public:
  static constexpr const char* kTypeName = "UiWorldPanel";
  bool face_camera = true;
  bool two_sided = false;         // fixed panels only
  float metres_per_unit = 0.01f;  // a 300x100 panel is 3 m x 1 m
  float max_distance = 40;        // metres from the camera
};

}  // namespace zv
