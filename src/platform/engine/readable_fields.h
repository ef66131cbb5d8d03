// Readable fields: what the console's `get OBJECT Component.field` can print. A component
// lists its public fields once, in a table returned by its `readable_fields()` override:
//
//   const FieldTable* Nitro::readable_fields() const {
//     static const FieldTable kFields = {ZV_FIELD(Nitro, nitro), ZV_FIELD(Nitro, nitro_timer)};
//     return &kFields;
//   }
//
// A field may be an instance member or a class-level value (printed the same way), of type
// bool, any integer or enum, float, double, std::string, Vec3, Color (r g b a), ObjectRef or
// Ref<T> (the object's name, or "none") or a std::array or std::vector of those (its items
// separated by spaces, index 0 first; a vector item with spaces in parentheses). Reading a
// field never changes the component.
#pragma once

#include <fmt/format.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

std::string FieldText(bool v);
std::string FieldText(const std::string& v);
std::string FieldText(const Vec3& v);
std::string FieldText(const ObjectRef& v);
std::string FieldText(const Color& v);
template <class T>
std::string FieldText(const Ref<T>& v) {
  return FieldText(ObjectRef(v.object()));
}
template <class T>
requires std::is_arithmetic_v<T> || std::is_enum_v<T> std::string FieldText(T v) {
  if constexpr (std::is_enum_v<T>) {
    return fmt::format("{}", static_cast<std::underlying_type_t<T>>(v));
  } else {
    return fmt::format("{}", v);
  }
}

template <class T, size_t N>
std::string FieldText(const std::array<T, N>& items) {
  std::string out;
  for (size_t i = 0; i < N; ++i) {
    if (i) out += ' ';
    out += FieldText(items[i]);
  }
  return out;
}

template <class T>
std::string FieldText(const std::vector<T>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ' ';
    const std::string item = FieldText(items[i]);
    out += item.find(' ') == std::string::npos ? item : "(" + item + ")";
  }
  return out;
}

struct ReadableField {
  std::string_view name;
  std::function<std::string(const Component&)> read;
};

class FieldTable {
 public:
  FieldTable(std::initializer_list<ReadableField> fields) : fields_(fields) {}
  const ReadableField* Find(std::string_view name) const;
  const std::vector<ReadableField>& all() const { return fields_; }

 private:
  std::vector<ReadableField> fields_;
};

// An instance member of T (or of one of its bases).
template <class T, class C, class M>
ReadableField Field(std::string_view name, M C::*member) {
  static_assert(std::is_base_of_v<C, T>);
  return {name,
          [member](const Component& c) { return FieldText(static_cast<const T&>(c).*member); }};
}
// A class-level value.
template <class T, class M>
ReadableField Field(std::string_view name, const M* value) {
  return {name, [value](const Component&) { return FieldText(*value); }};
}

}  // namespace zv

// One table row: the field's own name and its address.
#define ZV_FIELD(Class, member) ::zv::Field<Class>(#member, &Class::member)
