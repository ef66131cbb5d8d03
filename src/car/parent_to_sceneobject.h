// Parent_to_SceneObject: on its first frame, puts its object under the scene object named
// `Parent_name`, keeping its world position; with no such object it stays where it is.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace zv::game {

class Parent_to_SceneObject : public Component {
 public:
  static constexpr const char* kTypeName = "Parent_to_SceneObject";
  const FieldTable* readable_fields() const override;
  std::string Parent_name;
  void Start() override;
};

}  // namespace zv::game
