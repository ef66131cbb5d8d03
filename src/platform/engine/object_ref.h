// Handles to scene objects and their components. A handle never dangles: once its object is
// destroyed (or its scene unloaded) it reads as absent.
#pragma once

#include <cstdint>

namespace zv {

class GameObject;
class ObjectTable;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* object);  // NOLINT: a reference is made from a live object freely

  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const {
    return table_ == o.table_ && slot_ == o.slot_ && generation_ == o.generation_;
  }

 private:
  const ObjectTable* table_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// A component of a live object; absent once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT
  T* get() const { return object_.get() ? component_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  GameObject* object() const { return object_.get(); }

 private:
  ObjectRef object_;
  T* component_ = nullptr;
};

}  // namespace zv
