#include "garage/garage_controller.h"

#include <algorithm>

#include "flow/language_default.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace zv::game {

void Garage_controller::Start() {
  language_nomber = LoadOrDefaultLanguage(store(), engine().device().system_language);
  moneys = std::max(store().GetInt("moneys_save"), 0);
  gold_parts = std::max(store().GetInt("goldparts_save"), 0);
  secretpack_maxcount = 20;
  secretpack = std::clamp(store().GetInt("secretpack_save"), 0, secretpack_maxcount);
  InsertAllText();
}

void Garage_controller::InsertAllText() {
  auto set = [](const Ref<UiText>& t, const char* value) {
    if (UiText* text = t.get()) text->text = value;
  };
  if (language_nomber == 1) {
    set(text_near_road1, "Не удалось найти машину");
    set(text_near_road2, "Подойди ближе к дороге");
  } else if (language_nomber == 0) {
    set(text_near_road1, "Failed to find the car");
    set(text_near_road2, "Come closer to the road");
  }
}

}  // namespace zv::game
