#include "platform/audio/audio_source.h"

#include "platform/engine/engine.h"

namespace zv {

void AudioSource::Play() {
  playing_ = true;
  ++play_count_;
  started_at_ = time().now;
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const { return playing_; }

}  // namespace zv
