/*
 * Looks up a scene object by name once, at start, and becomes its child, skipping a match with
 * itself because an object cannot be its own parent.
 */
#include "car/parent_to_sceneobject.h"

#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/engine/scene.h"

namespace zv::game {

void Parent_to_SceneObject::Start() {
  GameObject* parent = scene().Find(Parent_name);
  if (parent && parent != gameObject()) gameObject()->SetParent(parent, true);
}

const FieldTable* Parent_to_SceneObject::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Parent_to_SceneObject, Parent_name),
  };
  return &kFields;
}

}  // namespace zv::game
