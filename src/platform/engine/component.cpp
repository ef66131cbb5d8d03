/*
 * Implements what components share: their run state, operations called by name, owned coroutines
 * and delayed calls. Changes of enabled state pass through RefreshRunnable, which updates the
 * cached flags, reports visibility changes and queues a waiting Start. Names and ids live in the
 * lazily made extras, so lookups on a component without them end at once. The scheduler runs the
 * routines and delayed calls, while the component keeps their ids to find or stop them later.
 */
#include "platform/engine/component.h"

#include <algorithm>

#include "platform/engine/component_pool.h"
#include "platform/engine/engine.h"

namespace zv {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

void* Component::operator new(std::size_t size) { return component_pool::Allocate(size); }
// Deleting through the virtual destructor passes the size of the real class, so the slot returns
// to the size class it came from.
void Component::operator delete(void* p, std::size_t size) noexcept {
  component_pool::Free(p, size);
}

void Component::set_enabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // The flag must already be changed here, since RefreshRunnable derives everything from it.
  RefreshRunnable();
  if (object_ && object_->watched()) object_->scene().NoteChanged(*object_);
}

// Recomputes the cached state from the component and its object. Running needs a finished Start
// and an object not about to be destroyed, while being shown needs neither. A component enabled
// before its first Start is therefore shown but not runnable, and is queued once, guarded by
// `start_queued_`.
void Component::RefreshRunnable() {
  runnable_ = started_ && enabled_ && object_ && object_->activeInHierarchy() &&
              !object_->destroy_pending();
  if (const bool shown = IsActiveAndEnabled(); shown != shown_) {
    // Stored before the callback, so a callback that changes the enabled state again compares
    // against the current value and not the old one.
    shown_ = shown;
    if (awoken_) OnActiveAndEnabledChanged();
  }
  // A component parked while hidden or disabled waits for Start again once it can run.
  if (!started_ && awoken_ && !start_queued_ && IsActiveAndEnabled())
    object_->scene().QueueStart(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::Expose(std::string name, Operation op) {
  // Names are not checked for duplicates; Call and Invoke use the first match, so a later
  // operation of the same name is not reached through them.
  extras().operations.push_back({std::move(name), std::move(op)});
}

void Component::Expose(std::string name, std::function<void()> op) {
  // Wraps a callback without parameters so both kinds share one list; the argument is dropped.
  Expose(std::move(name), Operation([op = std::move(op)](std::string_view) { op(); }));
}

bool Component::HasOperation(std::string_view name) const {
  if (!extras_) return false;
  const auto& operations = extras_->operations;
  return std::any_of(operations.begin(), operations.end(),
                     [&](const NamedOperation& o) { return o.name == name; });
}

// Returns false when nothing has that name, without logging, so the caller decides whether that
// matters.
bool Component::Call(std::string_view name, std::string_view argument) {
  if (!extras_) return false;
  for (auto& o : extras_->operations) {
    if (o.name == name) {
      o.op(argument);
      return true;
    }
  }
  return false;
}

Engine& Component::engine() const { return object_->scene().engine(); }
Scene& Component::scene() const { return object_->scene(); }
Store& Component::store() const { return engine().store(); }
Log& Component::log() const { return engine().log(); }
Random& Component::random() const { return engine().random(); }
const GameTime& Component::time() const { return engine().time(); }

float Component::delta_time() const {
  const GameTime& t = time();
  // Lets the same movement code work from Update and FixedUpdate.
  return t.in_fixed_step ? t.fixed_delta : t.delta;
}

RoutineId Component::StartCoroutine(Routine routine, std::string_view name) {
  // Only the object's activity is tested, so a disabled component on an active object can still
  // start a routine. An id of 0 means none was started.
  if (!object_ || !object_->activeInHierarchy()) return 0;  // inactive objects run none
  return engine().scheduler().Start(std::move(routine), this, name);
}

void Component::ExposeRoutine(std::string name, std::function<Routine()> factory) {
  extras().named_routines.push_back({std::move(name), std::move(factory)});
}

RoutineId Component::StartCoroutine(std::string_view name) {
  if (extras_) {
    for (auto& r : extras_->named_routines) {
      // The factory builds a fresh routine for each start, so one name can run several times at
      // once.
      if (r.name == name) return StartCoroutine(r.factory(), r.name);
    }
  }
  // Only an unknown name is warned about; an inactive object also gives 0, but silently.
  log().Warn("no routine named " + std::string(name) + " on " + type_name_);
  return 0;
}

void Component::StopCoroutine(RoutineId id) { engine().scheduler().Stop(id); }

void Component::StopCoroutine(std::string_view name) {
  if (!extras_) return;
  Scheduler& s = engine().scheduler();
  // Stopping a routine can remove it from the component's list, so the loop walks a copy. All
  // routines with the name are stopped, not just the first.
  const std::vector<RoutineId> ids = extras_->routines;
  for (RoutineId id : ids) {
    const std::string* n = s.NameOf(id);
    if (n && *n == name) s.Stop(id);
  }
}

void Component::StopAllCoroutines() {
  if (!extras_ || extras_->routines.empty()) return;
  Scheduler& s = engine().scheduler();
  // Backwards, without a copy: a stopped routine leaves the list (a running one stays until it
  // next suspends), which never moves the entries still to visit.
  auto& routines = extras_->routines;
  for (size_t i = routines.size(); i-- > 0;) {
    // The bound is tested again because a stop may have shortened the list by more than one entry.
    if (i < routines.size()) s.Stop(routines[i]);
  }
}

bool Component::IsRoutineRunning(std::string_view name) const {
  if (!extras_) return false;
  Scheduler& s = engine().scheduler();
  const auto& routines = extras_->routines;
  return std::any_of(routines.begin(), routines.end(), [&](RoutineId id) {
    const std::string* n = s.NameOf(id);
    return n && *n == name;
  });
}

void Component::Invoke(std::string_view operation, double delay) {
  Scheduler& s = engine().scheduler();
  auto& invokes = extras().invokes;
  // Calls that have run or been cancelled are dropped here, which keeps the list from growing with
  // every Invoke.
  std::erase_if(invokes, [&](uint64_t id) { return !s.IsCallPending(id); });
  // An exposed operation is called by its place in the list (operations are only ever
  // added), which fits the call's own small storage: invoking allocates nothing once warm.
  const auto& operations = extras().operations;
  const auto it = std::find_if(operations.begin(), operations.end(),
                               [&](const NamedOperation& o) { return o.name == operation; });
  std::function<void()> call;
  if (it != operations.end()) {
    const size_t index = static_cast<size_t>(it - operations.begin());
    call = [this, index] { extras_->operations[index].op({}); };
  } else {
    // A name not exposed yet is looked up when the delay ends, so it may still be added meanwhile;
    // if it never is, the call does nothing.
    call = [this, name = std::string(operation)] { Call(name); };
  }
  const uint64_t id = s.CallLater(delay, ObjectRef(object_), std::move(call), operation);
  invokes.push_back(id);
}

void Component::CancelInvoke(std::string_view operation) {
  if (!extras_) return;
  Scheduler& s = engine().scheduler();
  for (uint64_t id : extras_->invokes) {
    const std::string* n = s.CallName(id);
    // Cancelled ids stay in the list until a later Invoke or a full cancel removes them.
    if (n && *n == operation) s.Cancel(id);
  }
}

void Component::CancelInvoke() {
  if (!extras_) return;
  Scheduler& s = engine().scheduler();
  for (uint64_t id : extras_->invokes) s.Cancel(id);
  extras_->invokes.clear();
}

bool Component::IsInvoking(std::string_view operation) const {
  if (!extras_) return false;
  Scheduler& s = engine().scheduler();
  const auto& invokes = extras_->invokes;
  // Asks the scheduler for each id's name, since the list can still hold ids of finished calls.
  return std::any_of(invokes.begin(), invokes.end(), [&](uint64_t id) {
    const std::string* n = s.CallName(id);
    return n && *n == operation;
  });
}

}  // namespace zv
