// A sound emitter on a scene object. The source keeps what it plays (clip, playing, loop,
// volume) itself, so the game and tests can read it whether or not an audio device exists;
// the audio service, when present, mirrors it onto the device.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/component.h"

namespace zv {

class AudioDevice;
class AudioMixer;

class AudioSource : public Component {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  std::string clip;  // name of a clip in the audio service's library
  bool loop = false;
  float volume = 1.0f;
  float spatial_blend = 0.0f;  // 0 plays flat, 1 fully 3D at the object's position
  float min_distance = 1.0f;
  float max_distance = 500.0f;
  // kCustom plays the default (logarithmic) curve until a source is given a curve of its own.
  enum class Rolloff { kLogarithmic, kLinear, kCustom } rolloff = Rolloff::kLogarithmic;

  void Play();
  void Stop();
  bool isPlaying() const;
  // Counts every Play since creation; tests read it to see that a sound was started.
  int play_count() const { return play_count_; }
  // Set by the audio service when a non-looping clip has finished on the device.
  void MarkFinished() { playing_ = false; }
  double started_at() const { return started_at_; }

  // Joins and leaves the audio service's voices, so spawning costs it nothing per object.
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AudioDevice;
  AudioMixer* mixer_ = nullptr;  // set while registered
  size_t voice_ = 0;             // index in the device's voices while registered
  bool playing_ = false;
  int play_count_ = 0;
  double started_at_ = 0;
};

}  // namespace zv
