/*
 * Keeps a source's play state in its own fields, so Play and Stop work without a mixer; when
 * registered, Play also asks the mixer to wake its voice.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_mixer.h"
#include "platform/engine/engine.h"

namespace zv {

void AudioSource::Play() {
  playing_ = true;
  ++play_count_;
  started_at_ = time().now;
  if (mixer_) mixer_->WakeSource(*this);
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::Awake() {
  if (auto* mixer = engine().service<AudioMixer>()) mixer->AddSource(*this);
}

void AudioSource::OnDestroy() {
  if (mixer_) mixer_->RemoveSource(*this);
}

}  // namespace zv
