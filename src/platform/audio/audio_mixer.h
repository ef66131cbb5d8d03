// What game code may ask of the audio service: the master volume (0..1), and whether a
// device is playing at all. The service itself (audio_device.h) mirrors every AudioSource
// onto the device; headless and deviceless runs keep the same state silently.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace zv {

class AudioMixer : public EngineService {
 public:
  float master_volume() const { return master_volume_; }
  void set_master_volume(float v) {
    master_volume_ = Clamp01(v);
    OnMasterVolumeChanged();
  }
  virtual bool has_device() const { return false; }

 protected:
  virtual void OnMasterVolumeChanged() {}

 private:
  float master_volume_ = 1.0f;
};

}  // namespace zv
