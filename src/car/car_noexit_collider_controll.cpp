/*
 * Makes the shared exit flag readable by name; the trigger handlers in the header change it.
 */
#include "car/car_noexit_collider_controll.h"

#include "platform/engine/readable_fields.h"

namespace zv::game {

const FieldTable* Car_noexit_collider_controll::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Car_noexit_collider_controll, outcat_possible),
  };
  return &kFields;
}

}  // namespace zv::game
