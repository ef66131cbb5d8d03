/*
 * Moves, retires and spawns the particles of one effect. Awake registers the component with the
 * Graphics service if there is one, and Play and Stop flip the flag that lets Simulate emit. A
 * Simulate call first ages and removes old particles, which frees their slots, then spawns new
 * ones.
 */
#include "platform/render/particle_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/graphics.h"

namespace zv {

namespace {
// Steps the caller's state and keeps its top 24 bits, which a float holds exactly, so the result
// never reaches 1.
float Rand01(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}
}  // namespace

void ParticleSystem::ApplyStyle(Style s) {
  style = s;
  switch (s) {
    case Style::kSmoke:
      start_color = {0.55f, 0.55f, 0.58f, 0.55f};
      end_color = {0.35f, 0.35f, 0.38f, 0};
      gravity = {0, 0.4f, 0};
      speed = 1.2f;
      start_size = 0.35f;
      end_size = 1.6f;
      break;
    case Style::kFlame:
      start_color = {1.0f, 0.75f, 0.2f, 0.9f};
      end_color = {0.9f, 0.15f, 0.05f, 0};
      gravity = {0, 1.5f, 0};
      speed = 1.5f;
      lifetime = 0.5f;
      start_size = 0.35f;
      end_size = 0.1f;
      break;
    case Style::kWater:
      start_color = {0.75f, 0.88f, 1.0f, 0.8f};
      end_color = {0.8f, 0.9f, 1.0f, 0};
      gravity = {0, -9.81f, 0};
      speed = 6.0f;
      spread = 0.15f;
      lifetime = 1.2f;
      start_size = 0.15f;
      end_size = 0.3f;
      break;
  }
}

void ParticleSystem::Play() {
  playing_ = true;
  // Simulate spawns only below max_particles, so with this reserve its push_back never
  // reallocates.
  if (particles_.capacity() < static_cast<size_t>(max_particles)) particles_.reserve(max_particles);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Simulate(float dt, uint32_t& seed) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) {
    // Drops the leftover fraction, so a later Play starts from zero.
    emit_debt_ = 0;
    return;
  }
  // Fractions carry over between calls: at rate 20 and dt 0.02 the debt grows by 0.4, so the third
  // call reaches 1.2, spawns one and keeps 0.2.
  emit_debt_ += rate * dt;
  const Vec3 origin = transform().position();
  const Vec3 up = transform().up();
  const Vec3 right = transform().right();
  const Vec3 fwd = transform().forward();
  while (emit_debt_ >= 1.0f) {
    emit_debt_ -= 1.0f;
    // A full pool still pays off the debt, so no burst follows when slots free up.
    if (particles_.size() >= static_cast<size_t>(max_particles)) continue;
    const float a = Rand01(seed) * 2 - 1, b = Rand01(seed) * 2 - 1;
    const Vec3 dir = glm::normalize(up + (right * a + fwd * b) * spread);
    particles_.push_back({origin, dir * speed * (0.8f + 0.4f * Rand01(seed)), 0,
                          lifetime * (0.75f + 0.5f * Rand01(seed)), start_size});
  }
}

void ParticleSystem::Awake() {
  if (auto* g = engine().service<Graphics>()) g->Register(this);
  if (play_on_awake) Play();
}

void ParticleSystem::OnDestroy() {
  if (auto* g = engine().service<Graphics>()) g->Unregister(this);
}

}  // namespace zv
