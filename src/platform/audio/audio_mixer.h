// What game code may ask of the audio service: the master volume (0..1), and whether a
// device is playing at all. A platform overlay (a full-screen advert) may duck the sound
// below the player's volume for a while without touching that setting. The service itself
// (audio_device.h) mirrors every AudioSource onto the device; headless and deviceless runs keep the
// same state silently.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace zv {

class AudioSource;

class AudioMixer : public EngineService {
 public:
  // Sources join when they wake and leave when destroyed (the device mirrors them).
  virtual void AddSource(AudioSource&) {}
  virtual void RemoveSource(AudioSource&) {}
  // A source was told to play: the device looks after it until it falls silent.
  virtual void WakeSource(AudioSource&) {}

  float master_volume() const { return master_volume_; }
  void set_master_volume(float v) {
    master_volume_ = Clamp01(v);
    OnMasterVolumeChanged();
  }
  virtual bool has_device() const { return false; }
  // 1 is no ducking; what reaches the speakers is master_volume() * duck().
  float duck() const { return duck_; }
  void set_duck(float factor) {
    duck_ = Clamp01(factor);
    OnMasterVolumeChanged();
  }
  float output_volume() const { return master_volume_ * duck_; }

 protected:
  virtual void OnMasterVolumeChanged() {}

 private:
  float master_volume_ = 1.0f;
  float duck_ = 1.0f;
};

}  // namespace zv
