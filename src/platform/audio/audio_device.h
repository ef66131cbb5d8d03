// The audio service: mirrors every AudioSource of the scene onto OpenAL Soft (clip, start,
// stop, loop, volume, 3D position relative to the main camera, distances) and tells a
// source when its clip has ended. Without a device (none present, or a headless run) it
// says so once and keeps the same bookkeeping silently, so sources still report what they
// play and for how long.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/object_ref.h"

namespace zv {

class AudioSource;

class AudioDevice : public AudioMixer {
 public:
  // `open_device` false keeps the service silent (headless runs).
  AudioDevice(Engine& engine, bool open_device);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool has_device() const override { return context_ != nullptr; }
  const AudioClip* clip(const std::string& name) const;
  // Sources currently sounding (on the device or, silently, in the bookkeeping).
  int voices_playing() const;

  void LateStep(Engine&) override;
  void SceneUnloading(Engine&) override;
  void Quitting(Engine&) override { SceneUnloading(engine_); }

 protected:
  void OnMasterVolumeChanged() override;

 private:
  struct Voice {
    Ref<AudioSource> source;
    int seen_plays = 0;
    unsigned al_source = 0;
    double ends_at = 0;
    bool sounding = false;
  };
  void Rescan();
  void Start(Voice& v, AudioSource& s);
  void Stop(Voice& v);
  void Place(Voice& v, AudioSource& s);

  Engine& engine_;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::vector<AudioClip> clips_;
  std::vector<unsigned> buffers_;
  std::vector<unsigned> free_sources_;
  std::vector<Voice> voices_;
  std::vector<std::string> warned_clips_;
  size_t scanned_count_ = static_cast<size_t>(-1);
  const void* scanned_first_ = nullptr;
  ObjectRef listener_;
};

}  // namespace zv
