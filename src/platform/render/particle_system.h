// Particle effects (smoke, flames, water spray). Play/Stop/isPlaying are pure state, the
// same headless and windowed; the particles themselves are simulated only where they are
// drawn, by the renderer, in a pool sized once so a running effect never allocates.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class ParticleSystem : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  enum class Style { kSmoke, kFlame, kWater };

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
    float size;
  };

  Style style = Style::kSmoke;
  float rate = 20;        // particles per second while playing
  float lifetime = 1.5f;  // seconds
  float speed = 1.5f;     // initial speed along the object's up axis
  float spread = 0.4f;    // sideways share of the initial speed
  float start_size = 0.4f;
  float end_size = 1.2f;
  Color start_color{0.6f, 0.6f, 0.6f, 0.6f};
  Color end_color{0.4f, 0.4f, 0.4f, 0};
  Vec3 gravity{0, 0.3f, 0};
  bool play_on_awake = true;
  int max_particles = 128;

  // Sets colours, speeds and gravity typical of the style.
  void ApplyStyle(Style s);

  void Play();
  void Stop();  // stops emitting; live particles fade out
  bool isPlaying() const { return playing_; }
  bool has_live_particles() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the effect by `dt`; `seed` varies the spawn directions.
  void Simulate(float dt, uint32_t& seed);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool playing_ = false;
  float emit_debt_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace zv
