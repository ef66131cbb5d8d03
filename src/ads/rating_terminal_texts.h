// The rating terminal's words in both languages: the fixed labels and the figure's speech
// for each dialogue stage, with the player's name joined in as written.
#pragma once

#include <string>
#include <string_view>

namespace zv::game {

struct RatingTerminalLabels {
  const char* term_display;
  const char* button_no;
  const char* button_delete;
  const char* button_rating;
  const char* button_changemind;
  const char* no_connect;
  const char* button_to_gp;
};

const RatingTerminalLabels& RatingLabels(bool russian);
// stage 0 offer (by sex: 1 man, 2 woman), 1 second question, 2 farewell, 3 thanks.
std::string RatingSpeech(bool russian, int stage, int sex, std::string_view name);

}  // namespace zv::game
