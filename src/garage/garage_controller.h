// Garage_controller: the wallet and the garage's menus. The wallet is class-level and
// survives reloads of the city; the language selector and the rent requests are fields of
// the one instance on the object named "Garage_controller".
#pragma once

#include <cstdint>
#include <limits>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv::game {

class Garage_controller : public Component {
 public:
  static constexpr const char* kTypeName = "Garage_controller";

  static inline int32_t moneys = 0;
  static inline int32_t gold_parts = 0;
  static inline int32_t secretpack = 0;
  static inline int32_t secretpack_maxcount = 0;
  static inline int32_t game_quality = 0;

  float language_nomber = 0;  // 1 Russian, 0 English
  bool add_money_forPurchaseHouse1 = false;
  bool add_money_forPurchaseHouse2 = false;
  bool add_money_forPurchaseHouse3 = false;

  // The car-not-found panel's two lines, kept in the current language.
  Ref<UiText> text_near_road1;
  Ref<UiText> text_near_road2;

  // Restores the language and the wallet from the store (first frame of the city).
  void Start() override;
  void InsertAllText();

  // The wallet never wraps: an addition that would pass the 32-bit maximum stops there.
  static int32_t AddSaturating(int32_t balance, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
  }
};

}  // namespace zv::game
