// The objects of the loaded scene. Owns every scene object in a generation-checked table,
// keeps the per-frame lists in scene (creation) order, and defers destruction to the end
// of the frame. Lists are walked by index over the size they had when the walk began, so
// objects added inside a callback join from the next frame and removal is always safe.
#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

  // An object as lists keep it: read through the table, so an entry left behind by a
  // destroyed object reads as absent without touching freed memory.
  struct Entry {
    uint32_t slot;
    uint32_t generation;
  };
  GameObject* Resolve(const Entry& e) const { return Resolve(e.slot, e.generation); }

 protected:
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
};

// The live objects of a scene in scene order. A destroyed object's entry stays in the
// scene's list until it next compacts (lazily, so destroying costs nothing per existing
// object); this view skips those entries.
class LiveObjects {
 public:
  using Entry = ObjectTable::Entry;
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = GameObject*;
    using difference_type = std::ptrdiff_t;
    using pointer = GameObject* const*;
    using reference = GameObject*;
    Iterator() = default;
    Iterator(const ObjectTable& table, const Entry* at, const Entry* end)
        : table_(&table), at_(at), end_(end) {
      Skip();
    }
    GameObject* operator*() const { return object_; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    void Skip() {
      object_ = nullptr;
      for (; at_ != end_; ++at_) {
        if ((object_ = table_->Resolve(*at_))) return;
      }
    }
    const ObjectTable* table_ = nullptr;
    const Entry* at_ = nullptr;
    const Entry* end_ = nullptr;
    GameObject* object_ = nullptr;
  };
  LiveObjects(const ObjectTable& table, const std::vector<Entry>& list, size_t live)
      : table_(table), list_(list), live_(live) {}
  Iterator begin() const { return {table_, list_.data(), list_.data() + list_.size()}; }
  Iterator end() const {
    return {table_, list_.data() + list_.size(), list_.data() + list_.size()};
  }
  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  // A copy to walk while the scene changes (objects added meanwhile are not in it).
  operator std::vector<GameObject*>() const {  // NOLINT: copies read like the list they copy
    return std::vector<GameObject*>(begin(), end());
  }

 private:
  const ObjectTable& table_;
  const std::vector<Entry>& list_;
  size_t live_;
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
  // The same, named after the template with a number no other such copy in this scene has
  // ("ped_woman_red_12"), so that the console reaches every copy by its name.
  GameObject* InstantiateNumbered(const Prefab& prefab, const Vec3& position, const Quat& rotation);
  // Marks for destruction at the end of the frame (or after `delay` game seconds).
  void Destroy(GameObject* object, double delay = 0);

  // First object in scene order with that name; "A/B" picks B whose parent is A.
  GameObject* Find(std::string_view name_or_path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Visits the active objects with the tag in scene order, without a copy of the list, until
  // `visit` returns true. The visit must not create or destroy objects.
  void VisitWithTag(std::string_view tag, const std::function<bool(GameObject*)>& visit) const;
  std::vector<GameObject*> FindAll(std::string_view name) const;
  // A name the console can use for this object: its name if unique, else its path.
  std::string ConsoleName(const GameObject& object) const;
  LiveObjects objects() const { return LiveObjects(*this, objects_, object_count()); }
  size_t object_count() const { return objects_.size() - dead_entries_; }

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
  // Hands over the watched objects that changed since the last call, each once, and keeps
  // `out`'s old storage for the next round (GameObject::Watch).
  void TakeChanged(std::vector<ObjectRef>& out);
  void NoteChanged(GameObject& object);
  // Destroys every object (scene unload); OnDestroy runs for each component.
  void Clear();
  void set_number(int n) { number_ = n; }

 private:
  friend class Component;
  friend class GameObject;
  // Objects by name and by tag, each list in scene order. A destroyed object's entry stays
  // until its list is half dead; "Untagged" is not indexed (nobody looks it up by tag).
  struct IndexList {
    std::vector<Entry> objects;
    size_t dead = 0;
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ObjectIndex = std::unordered_map<std::string, IndexList, StringHash, std::equal_to<>>;
  void AddTo(ObjectIndex& index, const std::string& key, GameObject& o);
  void RemoveFrom(ObjectIndex& index, const std::string& key, const GameObject& o);
  void MarkDead(ObjectIndex& index, const std::string& key);
  static const IndexList* Lookup(const ObjectIndex& index, std::string_view key);
  void Index(GameObject& o) { AddTo(names_, o.name(), o); }
  void Unindex(GameObject& o) { RemoveFrom(names_, o.name(), o); }
  void IndexTag(GameObject& o);
  void UnindexTag(GameObject& o);
  void OnComponentAdded(Component* c, bool updates, bool fixed, bool late);
  // Puts a component that has not started on the list RunStarts walks (once).
  void QueueStart(Component* c);
  void DestroyNow(GameObject* object);
  // Drops the destroyed objects' components from the per-frame lists and frees their memory.
  void DropDestroyed();

  Engine& engine_;
  int number_ = -1;
  uint64_t numbered_copies_ = 0;
  int build_depth_ = 0;
  std::vector<Entry> objects_;
  size_t dead_entries_ = 0;
  std::vector<Component*> pending_awake_;
  std::vector<Component*> pending_start_;
  std::vector<Component*> updaters_;
  std::vector<Component*> fixed_updaters_;
  std::vector<Component*> late_updaters_;
  std::vector<GameObject*> to_destroy_;
  std::vector<ObjectRef> destroy_batch_;
  std::vector<ObjectRef> changed_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  ObjectIndex names_;
  ObjectIndex tags_;
  uint64_t next_serial_ = 1;
};

}  // namespace zv
