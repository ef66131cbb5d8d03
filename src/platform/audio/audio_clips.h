// The game's sound clips, synthesised in code: short mono 16-bit clips at 22.05 kHz.
// Names an AudioSource may use: "click", "horn", "door_open", "door_close", "coin",
// "gold_part", "buy_house", "nitro", "notification", "break", "break_metal",
// "cry_man", "cry_woman".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct AudioClip {
  std::string name;
  int sample_rate = 22050;
  std::vector<int16_t> samples;
  double duration() const { return static_cast<double>(samples.size()) / sample_rate; }
};

std::vector<AudioClip> SynthesiseClips();

}  // namespace zv
