// A traffic light's head at a junction of the kit's lanes: three lamps that show the signal
// the lanes give its group of approaches, red, amber or green, the lit one bright and the
// others dark. It looks a few times a second, never every frame.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv {

class MeshRenderer;
class TrafficLanes;

class TrafficLightHead : public Component {
 public:
  static constexpr const char* kTypeName = "TrafficLightHead";
  const FieldTable* readable_fields() const override;
  static constexpr double kPeriod = 0.25;

  std::shared_ptr<const TrafficLanes> lanes;
  int junction = -1;
  int group = 0;
  Ref<MeshRenderer> red, amber, green;
  int shown = -1;  // the TrafficSignal on show

  void Start() override;
  Routine Watch();
  void Show();
};

}  // namespace zv
