// LogotipLoad: the boot scene's logo. Its animation shows the loading label, loads the next
// scene and removes the logo through the two events placed on it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv::game {

class LogotipLoad : public Component {
 public:
  static constexpr const char* kTypeName = "LogotipLoad";
  const FieldTable* readable_fields() const override;

  ObjectRef text_load;  // the loading label (scene)

  void Awake() override;
  void Start() override;

  void LoadScene_event(int scene_nomber);
  void DeleteObject_event();
};

}  // namespace zv::game
