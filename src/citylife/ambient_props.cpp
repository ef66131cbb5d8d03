/*
 * Three unrelated behaviours with no shared state: a spin applied each frame, a particle system
 * switched by a repeated distance check, and a paint colour picked once at start. The fountain and
 * the paint look up their component on their own object in Start and leave things as they are when
 * it is missing.
 */
#include "citylife/ambient_props.h"

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/readable_fields.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace zv::game {

void Miss_check_rotate::Update() {
  // The angle builds up in the field and is not read back from the transform, so a turn set
  // elsewhere is overwritten on the next frame. At 50 degrees per second a 0.02 s frame adds 1
  // degree.
  rotate_y += spin_speed * delta_time();
  transform().set_euler_angles({0, rotate_y, 0});
}

void fountain_distance::Start() {
  particleObject = gameObject()->GetComponent<ParticleSystem>();
  StartCoroutine(Check_player_distance(), "Check_player_distance");
}

Routine fountain_distance::Check_player_distance() {
  while (true) {
    co_await WaitSeconds{kCheckPeriod};
    ParticleSystem* water = particleObject.get();
    GameObject* camera = main_camera.get();
    // Gives up this pass only: both references are resolved again after the next wait, so a camera
    // assigned later is still picked up.
    if (!water || !camera) continue;
    if (Distance(transform().position(), camera->transform().position()) < kRunDistance) {
      if (!water->isPlaying()) water->Play();
    } else {
      water->Stop();
    }
  }
}

void AIcar_randomcolor::Start() {
  thisRenderer = gameObject()->GetComponent<MeshRenderer>();
  MeshRenderer* body = thisRenderer.get();
  // An empty palette has to be turned away before the draw, as it has no index to pick.
  if (!body || car_colors.empty()) return;
  body->material().color = car_colors[size_t(random().Range(0, int(car_colors.size())))];
}

const FieldTable* Miss_check_rotate::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Miss_check_rotate, spin_speed),
      ZV_FIELD(Miss_check_rotate, rotate_y),
  };
  return &kFields;
}

const FieldTable* fountain_distance::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(fountain_distance, main_camera),
      ZV_FIELD(fountain_distance, particleObject),
      ZV_FIELD(fountain_distance, kRunDistance),
  };
  return &kFields;
}

const FieldTable* AIcar_randomcolor::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(AIcar_randomcolor, thisRenderer),
      ZV_FIELD(AIcar_randomcolor, car_colors),
  };
  return &kFields;
}

}  // namespace zv::game
