// Small pieces of the city's background motion and colour: things that spin about the
// vertical axis (a rooftop sign, a windmill, a turning display), a fountain whose water runs
// only while the camera is near enough to see it, and a traffic car's paint drawn from a
// palette onto the car's own material.
#pragma once

#include <vector>

#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {
class MeshRenderer;
class ParticleSystem;
}  // namespace zv

namespace zv::game {

// Sets the whole world rotation every frame, so any tilt it was placed with is gone after the
// first frame.
class Miss_check_rotate : public Component {
 public:
  static constexpr const char* kTypeName = "Miss_check_rotate";
  const FieldTable* readable_fields() const override;

  float spin_speed = 50;  // degrees per second
  float rotate_y = 0;     // degrees, not wrapped

  void Update() override;
};

class fountain_distance : public Component {
 public:
  static constexpr const char* kTypeName = "fountain_distance";
  const FieldTable* readable_fields() const override;
  static constexpr double kCheckPeriod = 2;
  static constexpr float kRunDistance = 52;  // metres; the water runs strictly nearer

  ObjectRef main_camera;
  Ref<ParticleSystem> particleObject;

  void Start() override;
  Routine Check_player_distance();
};

class AIcar_randomcolor : public Component, public TrafficReusable {
 public:
  static constexpr const char* kTypeName = "AIcar_randomcolor";
  const FieldTable* readable_fields() const override;

  Ref<MeshRenderer> thisRenderer;
  std::vector<Color> car_colors;

  void Start() override;
  // A car brought back from the spawner's pool is painted again, as a new one is.
  void OnReuse() override { Start(); }
};

}  // namespace zv::game
