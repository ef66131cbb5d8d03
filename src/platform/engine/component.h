// Components: the game's behaviour attached to scene objects. The engine calls the
// lifecycle methods in the frame order documented in engine.h. A component overriding
// Update, FixedUpdate or LateUpdate is put on that per-frame list when added; one that does
// not is never called per frame. Operations exposed by name are what buttons, delayed calls
// and the console reach ("Game_controller.ButtonTeleportMainCar").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/engine/scheduler.h"

namespace zv {

class Collider;    // platform/physics
struct Collision;  // platform/physics
class Engine;
class FieldTable;  // readable_fields.h
class GameObject;
class Scene;
class Store;
class Log;
class Random;
class Transform;
struct GameTime;

class Component {
 public:
  using Operation = std::function<void(std::string_view argument)>;

  virtual ~Component();

  // Components of one size sit next to each other in memory (component_pool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  // Set by AddComponent from the class's kTypeName.
  const char* type_name() const { return type_name_; }
  GameObject* gameObject() const { return object_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  bool started() const { return started_; }
  bool runnable() const { return runnable_; }
  // Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Lifecycle (see the frame order in engine.h).
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}
  // After Awake, whenever IsActiveAndEnabled() turns (the component or its object shown or
  // hidden, enabled or disabled, the object moved under another parent).
  virtual void OnActiveAndEnabledChanged() {}
  // The object or one of its ancestors has a new parent.
  virtual void OnTransformParentChanged() {}

  // The public fields the console's `get` may print; none unless the class lists them.
  virtual const FieldTable* readable_fields() const { return nullptr; }

  // Named operations, called by buttons, Invoke and the console.
  void Expose(std::string name, Operation op);
  void Expose(std::string name, std::function<void()> op);
  bool HasOperation(std::string_view name) const;
  bool Call(std::string_view name, std::string_view argument = {});

  // Timed routines owned by this component.
  RoutineId StartCoroutine(Routine routine, std::string_view name = {});
  void ExposeRoutine(std::string name, std::function<Routine()> factory);
  RoutineId StartCoroutine(std::string_view name);  // a routine exposed by name
  void StopCoroutine(std::string_view name);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  bool IsRoutineRunning(std::string_view name) const;
  size_t routine_count() const { return extras_ ? extras_->routines.size() : 0; }

  // Delayed calls of exposed operations by name.
  void Invoke(std::string_view operation, double delay);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  // Engine services.
  Engine& engine() const;
  Scene& scene() const;
  Store& store() const;
  Log& log() const;
  Random& random() const;
  const GameTime& time() const;
  float delta_time() const;  // frame time, or the fixed step inside FixedUpdate

 private:
  friend class GameObject;
  friend class Scheduler;
  friend class Scene;
  void RefreshRunnable();

  struct NamedOperation {
    std::string name;
    Operation op;
  };
  struct NamedRoutine {
    std::string name;
    std::function<Routine()> factory;
  };
  // What only some components use, kept out of line so the per-frame walks stay dense.
  struct Extras {
    std::vector<NamedOperation> operations;
    std::vector<NamedRoutine> named_routines;
    std::vector<RoutineId> routines;
    std::vector<uint64_t> invokes;
  };
  Extras& extras() {
    if (!extras_) {
      extras_ = std::make_unique<Extras>();
      // Made as the component wakes or starts (a spawn's frame): room for the routines it
      // runs at once later, so starting one mid-play (on a collision) allocates nothing.
      extras_->routines.reserve(kRoutinesReserved);
    }
    return *extras_;
  }
  static constexpr size_t kRoutinesReserved = 8;

  // The per-frame walks read only the first line: the vtable pointer and these flags.
  bool runnable_ = false;
  bool enabled_ = true;
  bool started_ = false;
  bool start_queued_ = false;  // in the scene's list of components waiting for Start
  bool awoken_ = false;
  bool shown_ = false;  // IsActiveAndEnabled() as last seen by RefreshRunnable
  const char* type_name_ = "Component";
  GameObject* object_ = nullptr;
  std::unique_ptr<Extras> extras_;
};

}  // namespace zv
