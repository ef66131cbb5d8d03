// The audio service: mirrors every AudioSource of the scene (each joins when it wakes and
// leaves when destroyed) onto OpenAL Soft (clip, start,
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

  void AddSource(AudioSource& source) override;
  void RemoveSource(AudioSource& source) override;
  void WakeSource(AudioSource& source) override;

  void LateStep(Engine&) override;
  void SceneUnloading(Engine&) override;
  void Quitting(Engine&) override { SceneUnloading(engine_); }

 protected:
  void OnMasterVolumeChanged() override;

 private:
  struct Voice {
    AudioSource* source = nullptr;
    int seen_plays = 0;
    unsigned al_source = 0;
    double ends_at = 0;
    bool sounding = false;
    size_t awake_at = kAsleep;  // index in awake_, or kAsleep
  };
  static constexpr size_t kAsleep = ~size_t{0};
  // Brings one awake voice up to date; false once it is silent and nothing is pending.
  bool Tend(Voice& v, double now);
  void Sleep(size_t voice);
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
  // Voices sounding or asked to play: the only ones a frame looks at, so silent sources
  // cost nothing however many the scene holds.
  std::vector<size_t> awake_;
  std::vector<std::string> warned_clips_;
  ObjectRef listener_;
};

}  // namespace zv
