/*
 * Turns field values into text for printing and looks fields up by name; the container templates
 * in the header build on these overloads.
 */
#include "platform/engine/readable_fields.h"

#include "platform/engine/game_object.h"

namespace zv {

std::string FieldText(bool v) { return v ? "true" : "false"; }
std::string FieldText(const std::string& v) { return v; }
std::string FieldText(const Vec3& v) { return fmt::format("{:.3f} {:.3f} {:.3f}", v.x, v.y, v.z); }
std::string FieldText(const ObjectRef& v) {
  const GameObject* o = v.get();
  // A destroyed object reads as "none", like an empty reference.
  return o ? o->name() : "none";
}

std::string FieldText(const Color& v) {
  return fmt::format("{:.3f} {:.3f} {:.3f} {:.3f}", v.r, v.g, v.b, v.a);
}

const ReadableField* FieldTable::Find(std::string_view name) const {
  for (const ReadableField& f : fields_) {
    // Names match exactly, case included, and the pointer lives as long as the table.
    if (f.name == name) return &f;
  }
  return nullptr;
}

}  // namespace zv
