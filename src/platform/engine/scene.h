// The objects of the loaded scene. Owns every scene object in a generation-checked table,
// keeps the per-frame lists in scene (creation) order, and defers destruction to the end
// of the frame. Lists are walked by index over the size they had when the walk began, so
// objects added inside a callback join from the next frame and removal is always safe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace zv {

class Engine;

// A template: builds a fresh copy of an object hierarchy under the given root.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
};
using PrefabRef = std::shared_ptr<const Prefab>;

class ObjectTable {
 public:
  GameObject* Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object.get() : nullptr;
  }

 protected:
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
};

class Scene : public ObjectTable {
 public:
  explicit Scene(Engine& engine);
  ~Scene();

  Engine& engine() const { return engine_; }
  int number() const { return number_; }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a copy of the template at a world position and rotation; its components have
  // had Awake when this returns, and Start comes on the next frame.
  GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  // Marks for destruction at the end of the frame (or after `delay` game seconds).
  void Destroy(GameObject* object, double delay = 0);

  // First object in scene order with that name; "A/B" picks B whose parent is A.
  GameObject* Find(std::string_view name_or_path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAll(std::string_view name) const;
  // A name the console can use for this object: its name if unique, else its path.
  std::string ConsoleName(const GameObject& object) const;
  const std::vector<GameObject*>& objects() const { return objects_; }

  // While a build scope is open, Awake of new components waits until the outermost scope
  // closes, so a scene or template can bind fields first.
  class BuildScope {
   public:
    explicit BuildScope(Scene& s) : scene_(s) { ++scene_.build_depth_; }
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  // Frame steps, called by Engine.
  void RunStarts();
  void RunUpdates();
  void RunFixedUpdates();
  void RunLateUpdates();
  void DestroyPending();
  void ForEachComponent(const std::function<void(Component&)>& fn) const;
  // Destroys every object (scene unload); OnDestroy runs for each component.
  void Clear();
  void set_number(int n) { number_ = n; }

 private:
  friend class Component;
  friend class GameObject;
  void OnComponentAdded(Component* c, bool updates, bool fixed, bool late);
  // Puts a component that has not started on the list RunStarts walks (once).
  void QueueStart(Component* c);
  void DestroyNow(GameObject* object);
  void Compact();

  Engine& engine_;
  int number_ = -1;
  int build_depth_ = 0;
  std::vector<GameObject*> objects_;
  std::vector<Component*> pending_awake_;
  std::vector<Component*> pending_start_;
  std::vector<Component*> updaters_;
  std::vector<Component*> fixed_updaters_;
  std::vector<Component*> late_updaters_;
  std::vector<GameObject*> to_destroy_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
};

}  // namespace zv
