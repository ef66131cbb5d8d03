// Nitro: the boost unlocked by the full pack collection.
#pragma once

#include "platform/engine/component.h"

namespace zv::game {

class Nitro : public Component {
 public:
  static constexpr const char* kTypeName = "Nitro";
  // Set on the first frame from the stored "nitro_unlocked"; the last pack sets it too.
  static inline bool nitro_unlocked = false;
};

}  // namespace zv::game
