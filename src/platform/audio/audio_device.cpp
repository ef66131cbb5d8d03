/*
 * Plays AudioSource components through OpenAL, keeping one voice per registered source and lending
 * it one of a fixed pool of OpenAL sources while it sounds. AddSource and RemoveSource maintain
 * the voices, WakeSource queues one for attention, and LateStep tends only the awake ones,
 * starting, moving and finishing them. Without a usable device the same bookkeeping runs on the
 * engine clock, so sources still finish on time in a silent run.
 */
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"

namespace zv {

namespace {
constexpr size_t kMaxVoices = 32;
}  // namespace

// The clips are built even for a silent run, because Start takes their durations from them. Each
// early return leaves context_ unset, which the other methods test before touching OpenAL.
AudioDevice::AudioDevice(Engine& engine, bool open_device)
    : engine_(engine), clips_(SynthesiseClips()) {
  if (!open_device) {
    engine_.log().Info("audio: silent (headless run)");
    return;
  }
  auto* device = alcOpenDevice(nullptr);
  if (!device) {
    engine_.log().Warn("audio: no audio device; the game runs silent");
    return;
  }
  auto* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    engine_.log().Warn("audio: the audio device would not start; the game runs silent");
    return;
  }
  device_ = device;
  context_ = context;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Buffer i holds clip i; Start relies on this matching order to find a clip's buffer.
  buffers_.resize(clips_.size());
  alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  for (size_t i = 0; i < clips_.size(); ++i) {
    const AudioClip& c = clips_[i];
    alBufferData(buffers_[i], AL_FORMAT_MONO16, c.samples.data(),
                 static_cast<ALsizei>(c.samples.size() * sizeof(int16_t)), c.sample_rate);
  }
  free_sources_.resize(kMaxVoices);
  alGenSources(static_cast<ALsizei>(free_sources_.size()), free_sources_.data());
  engine_.log().Info(std::string("audio: ") + alcGetString(device, ALC_DEVICE_SPECIFIER));
}

AudioDevice::~AudioDevice() {
  for (Voice& v : voices_) v.source->mixer_ = nullptr;
  if (!context_) return;
  // Stopping hands every borrowed source back to free_sources_, so the next call deletes them all.
  // Buffers go after the sources, since OpenAL refuses to delete a buffer still attached to one.
  for (Voice& v : voices_) Stop(v);
  alDeleteSources(static_cast<ALsizei>(free_sources_.size()), free_sources_.data());
  alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

const AudioClip* AudioDevice::clip(const std::string& name) const {
  for (const AudioClip& c : clips_) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

int AudioDevice::voices_playing() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sounding; }));
}

void AudioDevice::OnMasterVolumeChanged() {
  if (context_) alListenerf(AL_GAIN, output_volume());
}

void AudioDevice::AddSource(AudioSource& s) {
  if (s.mixer_) return;
  s.mixer_ = this;
  s.voice_ = voices_.size();
  voices_.push_back({&s, 0, 0, 0, false});
  if (s.play_count() > 0) WakeSource(s);  // told to play before it woke
}

// Fills the gap with the last voice to keep voices_ dense. Removing voice 1 of 4 moves voice 3
// into slot 1, so its source's voice_ and its entry in awake_ must both become 1. Sleep has to run
// before the move, while index i still names the departing voice.
void AudioDevice::RemoveSource(AudioSource& s) {
  if (s.mixer_ != this) return;
  const size_t i = s.voice_;
  Stop(voices_[i]);
  Sleep(i);
  const size_t last = voices_.size() - 1;
  if (i != last) {
    voices_[i] = voices_[last];
    voices_[i].source->voice_ = i;
    if (voices_[i].awake_at != kAsleep) awake_[voices_[i].awake_at] = i;
  }
  voices_.pop_back();
  s.mixer_ = nullptr;
}

// awake_ lists voice indices and awake_at is the position in that list, so the two must change
// together. Waking an awake voice does nothing, which keeps duplicates out.
void AudioDevice::WakeSource(AudioSource& s) {
  if (s.mixer_ != this) return;
  Voice& v = voices_[s.voice_];
  if (v.awake_at != kAsleep) return;
  v.awake_at = awake_.size();
  awake_.push_back(s.voice_);
}

void AudioDevice::Sleep(size_t i) {
  const size_t at = voices_[i].awake_at;
  if (at == kAsleep) return;
  awake_[at] = awake_.back();
  voices_[awake_[at]].awake_at = at;
  awake_.pop_back();
  // Must come last: when the voice is itself the final entry in awake_, the lines above have just
  // written its old position back.
  voices_[i].awake_at = kAsleep;
}

void AudioDevice::Start(Voice& v, AudioSource& s) {
  // A restart first returns the OpenAL source still held from the previous play.
  Stop(v);
  const AudioClip* c = clip(s.clip);
  if (!c) {
    if (std::find(warned_clips_.begin(), warned_clips_.end(), s.clip) == warned_clips_.end()) {
      warned_clips_.push_back(s.clip);
      engine_.log().Warn("audio: no clip named '" + s.clip + "'");
    }
  }
  // An unknown clip counts as zero seconds long, so a source that does not loop finishes in the
  // same Tend call.
  const double length = c ? c->duration() : 0.0;
  v.ends_at = engine_.time().now + length;
  v.sounding = true;
  // The voice stays marked as sounding even when it gets no OpenAL source, and ends_at then
  // decides when it finishes.
  if (!context_ || !c || free_sources_.empty()) return;
  v.al_source = free_sources_.back();
  free_sources_.pop_back();
  const auto index = static_cast<size_t>(c - clips_.data());
  alSourcei(v.al_source, AL_BUFFER, static_cast<ALint>(buffers_[index]));
  alSourcei(v.al_source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  // Gain and position are set before playback begins, so the first moments are not heard with a
  // previous user's settings.
  Place(v, s);
  alSourcePlay(v.al_source);
}

// An al_source of 0 means none is held, so repeated calls do not return the same one twice.
void AudioDevice::Stop(Voice& v) {
  v.sounding = false;
  if (!v.al_source) return;
  alSourceStop(v.al_source);
  alSourcei(v.al_source, AL_BUFFER, 0);
  free_sources_.push_back(v.al_source);
  v.al_source = 0;
}

void AudioDevice::Place(Voice& v, AudioSource& s) {
  alSourcef(v.al_source, AL_GAIN, std::max(0.0f, s.volume));
  // Blending is all or nothing: 0.4 plays flat at the listener, 0.5 plays fully positioned.
  const bool spatial = s.spatial_blend >= 0.5f;
  alSourcei(v.al_source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  if (spatial) {
    const Vec3 p = s.transform().position();
    alSource3f(v.al_source, AL_POSITION, p.x, p.y, -p.z);  // OpenAL is right-handed
    alSourcef(v.al_source, AL_REFERENCE_DISTANCE, std::max(0.01f, s.min_distance));
    alSourcef(v.al_source, AL_MAX_DISTANCE, std::max(s.min_distance, s.max_distance));
    // The curve stays inverse-distance in both cases, and 0.5 only makes it gentler. With a
    // minimum distance of 2, a sound 4 away has gain 2 / (2 + 2) = 0.5 at factor 1, and 2 / (2 +
    // 1) = 0.67 at factor 0.5.
    alSourcef(v.al_source, AL_ROLLOFF_FACTOR,
              s.rolloff == AudioSource::Rolloff::kLinear ? 0.5f : 1.0f);
  } else {
    alSource3f(v.al_source, AL_POSITION, 0, 0, 0);
  }
}

void AudioDevice::LateStep(Engine&) {
  listener_ = engine_.scene().FindWithTag("MainCamera");
  if (context_) {
    // With no camera found, the listener keeps its last position and orientation.
    if (GameObject* l = listener_.get()) {
      const Vec3 p = l->transform().position();
      const Vec3 f = l->transform().forward(), u = l->transform().up();
      const float orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
      alListener3f(AL_POSITION, p.x, p.y, -p.z);
      alListenerfv(AL_ORIENTATION, orientation);
    }
  }
  const double now = engine_.time().now;
  for (size_t i = 0; i < awake_.size();) {
    const size_t voice = awake_[i];
    if (Tend(voices_[voice], now)) {
      ++i;
    } else {
      Sleep(voice);  // the last awake voice takes this place: look at it next
    }
  }
}

// Returns whether the voice must stay awake. Comparing play counts catches a replay of a source
// that is already playing, and several plays between two steps cause a single start.
bool AudioDevice::Tend(Voice& v, double now) {
  AudioSource* s = v.source;
  if (s->play_count() != v.seen_plays) {
    v.seen_plays = s->play_count();
    if (s->isPlaying()) Start(v, *s);
  }
  if (v.sounding && !s->isPlaying()) Stop(v);
  if (!v.sounding) return false;
  bool ended = !s->loop && now >= v.ends_at;
  if (v.al_source) {
    Place(v, *s);
    alSourcei(v.al_source, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
    ALint state = AL_PLAYING;
    alGetSourcei(v.al_source, AL_SOURCE_STATE, &state);
    // With a real OpenAL source its own state replaces the clock estimate; a looping source never
    // ends by itself.
    ended = !s->loop && state == AL_STOPPED;
  }
  if (ended) {
    Stop(v);
    s->MarkFinished();
    return false;
  }
  return true;
}

// Voices stay registered and keep seen_plays, so a play already handled is not started again
// before its source is removed.
void AudioDevice::SceneUnloading(Engine&) {
  // The sources leave one by one as the scene's objects are destroyed.
  for (Voice& v : voices_) Stop(v);
}

}  // namespace zv
