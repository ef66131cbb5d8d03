/*
 * Exposes two named events that load a scene and destroy the logo's object. The scene number
 * arrives as text and is checked before use, and both a malformed number and a failed load end in
 * the error log.
 */
#include "flow/logotip_load.h"

#include <charconv>

#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

void LogotipLoad::Awake() {
  Expose("LoadScene_event", [this](std::string_view arg) {
    int n = -1;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
    // The whole argument must be a number: "2" loads scene 2, while "2x" stops before the end and
    // an empty argument fails to parse, so both are logged.
    if (ec == std::errc() && end == arg.data() + arg.size()) {
      LoadScene_event(n);
    } else {
      log().Error("LoadScene_event needs a scene number, got '" + std::string(arg) + "'");
    }
  });
  Expose("DeleteObject_event", [this] { DeleteObject_event(); });
}

void LogotipLoad::Start() {
  if (GameObject* o = text_load.get()) o->SetActive(true);
}

void LogotipLoad::LoadScene_event(int scene_nomber) {
  if (GameObject* o = text_load.get()) o->SetActive(true);
  if (!engine().LoadScene(scene_nomber)) {
    log().Error("the logo asked for scene " + std::to_string(scene_nomber) + ", which is unknown");
  }
}

void LogotipLoad::DeleteObject_event() { scene().Destroy(gameObject()); }

const FieldTable* LogotipLoad::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(LogotipLoad, text_load),
  };
  return &kFields;
}

}  // namespace zv::game
