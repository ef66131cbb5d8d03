// A scene object: name, tag, layer, active flag, transform with parent and children, and
// the components attached to it. Objects are created and destroyed only through Scene.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/transform.h"

namespace zv {

class Scene;

class GameObject {
 public:
  GameObject(Scene* scene, std::string name, uint32_t slot, uint32_t generation);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  // Renaming and retagging keep the scene's lookup indexes up to date.
  void set_name(std::string n);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l);

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  // Deactivating stops the routines of every component in the subtree.
  void SetActive(bool active);
  bool destroy_pending() const { return destroy_pending_; }

  // A watched object tells the scene (Scene::TakeChanged) when it moves, gets a new parent,
  // is shown or hidden, changes layer, is marked for destruction or has a component enabled
  // or disabled. Watching an object watches its ancestors too, since their moves move it.
  // Services that mirror a few objects (static colliders) read those changes instead of
  // checking every object every step.
  void Watch();
  bool watched() const { return transform_.watched_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return transform_.parent_; }
  const std::vector<GameObject*>& children() const { return transform_.children_; }
  // Re-parents; with `keep_world` the world position and rotation stay as they were.
  void SetParent(GameObject* parent, bool keep_world = true);
  GameObject* FindChild(std::string_view name) const;  // direct or deeper, first found
  // "Parent/Child" style: each segment names a child of the one before.
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene& scene() const { return *scene_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  // Rises with every object the scene creates: scene order.
  uint64_t serial() const { return serial_; }
  // Destroyed; the memory is kept until the scene next compacts its lists.
  bool dead() const { return dead_; }

 private:
  friend class Scene;
  // Recomputes the cached hierarchy state of this subtree and its components' flags.
  void RefreshHierarchy();
  void Attach(std::unique_ptr<Component> c, const char* type_name, bool updates, bool fixed,
              bool late);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool active_in_hierarchy_ = true;  // active_ and every ancestor's
  bool destroy_pending_ = false;
  bool dead_ = false;          // destroyed; memory kept until the scene compacts its lists
  bool change_noted_ = false;  // in the scene's list of changed watched objects
  uint32_t slot_;
  uint32_t generation_;
  uint64_t serial_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// A component's class opts into the per-frame lists by overriding Update, FixedUpdate or
// LateUpdate; detected here at compile time.
template <class T>
inline constexpr bool kOverridesUpdate =
    !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
inline constexpr bool kOverridesFixed =
    !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
inline constexpr bool kOverridesLate =
    !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  Attach(std::move(owned), T::kTypeName, kOverridesUpdate<T>, kOverridesFixed<T>,
         kOverridesLate<T>);
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (GameObject* child : children()) {
    if (auto* t = child->GetComponentInChildren<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent()) {
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren() const {
  std::vector<T*> out;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (GameObject* child : children()) {
    auto sub = child->GetComponentsInChildren<T>();
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
Ref<T>::Ref(T* component)
    : object_(component ? component->gameObject() : nullptr), component_(component) {}

}  // namespace zv
