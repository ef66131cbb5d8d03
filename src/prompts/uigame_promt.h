// UIGame_promt: the gameplay hint panel. Requesters set the class-level request values;
// the panel takes them up on its next frame.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace zv::game {

class UIGame_promt : public Component {
 public:
  static constexpr const char* kTypeName = "UIGame_promt";

  static inline bool prompt_active = false;
  static inline bool prompt_stopactive = false;
  static inline bool close_window_promt = false;
  static inline int32_t prompt_nomber = 0;

  // Asks for prompt n the way every requester but the first-start trigger does.
  static void Request(int32_t n) {
    prompt_nomber = n;
    prompt_active = true;
    prompt_stopactive = true;
  }
};

}  // namespace zv::game
