// Int_teleport_point: a doorway between the city and an interior. The walking player who
// enters its trigger is moved to its destination, the screen blacks out and fades, and the
// ambient light and the interior's lamps switch for the side the player arrives on.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv::game {

class Int_teleport_point : public Component {
 public:
  static constexpr const char* kTypeName = "Int_teleport_point";
  const FieldTable* readable_fields() const override;

  // The ambient light colour as the doorways last set it; the renderer gets the interior's.
  static inline Color ambient_light{0.65f, 0.65f, 0.65f, 1};

  bool teleport_to_int = false;
  bool teleport_to_city = false;
  ObjectRef game_controller_object;
  ObjectRef garage_controller_object;
  ObjectRef int_lights;
  ObjectRef teleport_point;
  ObjectRef main_player;

  void Teleport();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void ApplyAmbient(bool inside);
};

}  // namespace zv::game
