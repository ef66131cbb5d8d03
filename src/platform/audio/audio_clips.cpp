/*
 * Computes every sound from a formula when SynthesiseClips runs, reading no audio files. Each
 * formula turns a time in seconds into a level, and Make samples it, fades both ends and stores
 * 16-bit values. Some formulas carry noise, filter or phase state from one sample to the next, so
 * they rely on Make calling them once per sample in rising time order.
 */
#include "platform/audio/audio_clips.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zv {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.28318530718f;

// Xorshift noise scaled to the range -1 to 1. The state must never be zero, because the shifts
// would then return zero forever. Each new generator starts from the same seed, so the noise is
// identical on every run.
struct Noise {
  uint32_t s = 0x1234567u;
  float operator()() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

AudioClip Make(std::string name, float seconds, const std::function<float(float)>& f) {
  AudioClip c;
  c.name = std::move(name);
  // The count is truncated: 0.05 s at 22050 Hz gives 1102 samples, not 1102.5.
  const int n = static_cast<int>(seconds * kRate);
  c.samples.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // A few milliseconds of fade at both ends so clips never click.
    const float edge = std::min({1.0f, t / 0.004f, (seconds - t) / 0.006f});
    // Clamping before scaling keeps loud sums within 30000 either way, so the conversion to
    // int16_t cannot overflow.
    const float v = std::clamp(f(t) * edge, -1.0f, 1.0f);
    c.samples[static_cast<size_t>(i)] = static_cast<int16_t>(v * 30000.0f);
  }
  return c;
}

float Square(float phase) { return std::sin(phase) > 0 ? 1.0f : -1.0f; }

}  // namespace

std::vector<AudioClip> SynthesiseClips() {
  std::vector<AudioClip> clips;
  clips.push_back(Make("click", 0.05f, [n = Noise()](float t) mutable {
    return (std::sin(kTau * 1800 * t) * 0.6f + n() * 0.3f) * std::exp(-t * 90);
  }));
  // Two detuned tones like a car horn; 0.5 s holds whole cycles of both so a loop is seamless.
  clips.push_back(Make("horn", 0.5f, [](float t) {
    const float a = Square(kTau * 400 * t) * 0.5f + Square(kTau * 500 * t) * 0.5f;
    return a * 0.35f + std::sin(kTau * 800 * t) * 0.1f;
  }));
  clips.push_back(Make("door_open", 0.35f, [n = Noise()](float t) mutable {
    const float latch = t < 0.04f ? n() * std::exp(-t * 120) : 0.0f;
    // The pitch is the slope of the phase, 140 - 120 * t, so it falls from 140 Hz to 98 Hz at 0.35
    // s.
    return latch * 0.6f + std::sin(kTau * (140 - 60 * t) * t) * std::exp(-t * 9) * 0.4f;
  }));
  clips.push_back(Make("door_close", 0.3f, [n = Noise()](float t) mutable {
    return std::sin(kTau * 75 * t) * std::exp(-t * 18) * 0.9f + n() * std::exp(-t * 60) * 0.35f;
  }));
  auto coin = [](float t) {
    const float f = t < 0.08f ? 988.0f : 1319.0f;
    // The decay restarts at 0.08 s, so the second note enters at full level.
    return std::sin(kTau * f * t) * std::exp(-(t < 0.08f ? t : t - 0.08f) * 7) * 0.5f;
  };
  clips.push_back(Make("coin", 0.45f, coin));
  clips.push_back(Make("gold_part", 0.6f, [](float t) {
    return (std::sin(kTau * 784 * t) + std::sin(kTau * 1175 * t) * 0.6f) * std::exp(-t * 5) * 0.35f;
  }));
  // A rising major arpeggio for a purchase that matters (a house).
  clips.push_back(Make("buy_house", 0.9f, [](float t) {
    constexpr float kNotes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    float v = 0;
    for (int i = 0; i < 4; ++i) {
      const float start = 0.11f * static_cast<float>(i);
      if (t >= start) v += std::sin(kTau * kNotes[i] * (t - start)) * std::exp(-(t - start) * 4);
    }
    return v * 0.2f;
  }));
  clips.push_back(Make("nitro", 1.2f, [n = Noise(), lp = 0.0f](float t) mutable {
    const float k = 0.05f + 0.4f * (t / 1.2f);
    // A one-pole low-pass whose factor k grows from 0.05 to 0.45, so the noise brightens as the
    // clip runs.
    lp += (n() - lp) * k;
    return lp * 1.4f * std::min(1.0f, t * 6);
  }));
  clips.push_back(Make("notification", 0.6f, [](float t) {
    const float a = std::sin(kTau * 880 * t) * std::exp(-t * 6);
    const float b =
        t > 0.15f ? std::sin(kTau * 1175 * (t - 0.15f)) * std::exp(-(t - 0.15f) * 6) : 0;
    return (a + b) * 0.3f;
  }));
  clips.push_back(Make("break", 0.6f, [n = Noise()](float t) mutable {
    // The sine exceeds 0.6 for about 30% of each cycle, giving 37 loud bursts a second over a
    // quieter bed.
    const float crackle = std::sin(kTau * 37 * t) > 0.6f ? 1.0f : 0.35f;
    return n() * crackle * std::exp(-t * 7) * 0.7f;
  }));
  // A hollow clang with a rattle, for metal street things knocked down.
  clips.push_back(Make("break_metal", 0.7f, [n = Noise()](float t) mutable {
    const float ring = std::sin(kTau * 420 * t) * 0.5f + std::sin(kTau * 1130 * t) * 0.3f;
    return (ring * std::exp(-t * 6) + n() * std::exp(-t * 25) * 0.5f) * 0.6f;
  }));
  auto cry = [](float base) {
    return [base, phase = 0.0f](float t) mutable {
      const float f = base * (1.25f - 0.45f * t);
      // Summing the phase sample by sample lets the pitch glide without jumps; for base 170 it
      // drops from 212.5 Hz to about 170 Hz.
      phase += kTau * f / kRate;
      const float saw = std::fmod(phase / kTau, 1.0f) * 2 - 1;
      const float vowel = std::sin(phase * 3.1f) * 0.4f + std::sin(phase * 5.3f) * 0.2f;
      return (saw * 0.35f + vowel) * std::min(1.0f, t * 20) * std::exp(-t * 2.5f) * 0.6f;
    };
  };
  clips.push_back(Make("cry_man", 0.55f, cry(170)));
  clips.push_back(Make("cry_woman", 0.55f, cry(320)));
  return clips;
}

}  // namespace zv
