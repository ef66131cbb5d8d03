// A still view for looking at a scene from anywhere: the console's `view X Y Z PITCH YAW`
// holds the main camera (the lowest-depth camera drawing the whole screen) at that place and
// heading, after every camera controller has moved it, until `view off`. For screenshots of
// places a player's camera cannot reach (an aerial view); play is unchanged while off.
#pragma once

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace zv {

class ViewPin : public EngineService {
 public:
  explicit ViewPin(Engine& engine);

  void Pin(Vec3 position, float pitch_degrees, float yaw_degrees);
  void Release() { pose_.reset(); }
  bool pinned() const { return pose_.has_value(); }

  void LateStep(Engine& engine) override;
  void SceneUnloading(Engine&) override { pose_.reset(); }

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  std::optional<Pose> pose_;
};

}  // namespace zv
