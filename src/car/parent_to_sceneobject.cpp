#include "car/parent_to_sceneobject.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace zv::game {

void Parent_to_SceneObject::Start() {
  GameObject* parent = scene().Find(Parent_name);
  if (parent && parent != gameObject()) gameObject()->SetParent(parent, true);
}

}  // namespace zv::game
