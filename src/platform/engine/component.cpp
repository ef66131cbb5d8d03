#include "platform/engine/component.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace zv {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::Expose(std::string name, Operation op) {
  operations_.push_back({std::move(name), std::move(op)});
}

void Component::Expose(std::string name, std::function<void()> op) {
  Expose(std::move(name), Operation([op = std::move(op)](std::string_view) { op(); }));
}

bool Component::HasOperation(std::string_view name) const {
  return std::any_of(operations_.begin(), operations_.end(),
                     [&](const NamedOperation& o) { return o.name == name; });
}

bool Component::Call(std::string_view name, std::string_view argument) {
  for (auto& o : operations_) {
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
  return t.in_fixed_step ? t.fixed_delta : t.delta;
}

RoutineId Component::StartCoroutine(Routine routine, std::string name) {
  if (!object_ || !object_->activeInHierarchy()) return 0;  // inactive objects run none
  return engine().scheduler().Start(std::move(routine), this, std::move(name));
}

void Component::ExposeRoutine(std::string name, std::function<Routine()> factory) {
  named_routines_.push_back({std::move(name), std::move(factory)});
}

RoutineId Component::StartCoroutine(std::string_view name) {
  for (auto& r : named_routines_) {
    if (r.name == name) return StartCoroutine(r.factory(), r.name);
  }
  log().Warn("no routine named " + std::string(name) + " on " + type_name_);
  return 0;
}

void Component::StopCoroutine(RoutineId id) { engine().scheduler().Stop(id); }

void Component::StopCoroutine(std::string_view name) {
  Scheduler& s = engine().scheduler();
  const std::vector<RoutineId> ids = routines_;
  for (RoutineId id : ids) {
    const std::string* n = s.NameOf(id);
    if (n && *n == name) s.Stop(id);
  }
}

void Component::StopAllCoroutines() {
  if (routines_.empty()) return;
  Scheduler& s = engine().scheduler();
  const std::vector<RoutineId> ids = routines_;
  for (RoutineId id : ids) s.Stop(id);
}

bool Component::IsRoutineRunning(std::string_view name) const {
  Scheduler& s = engine().scheduler();
  return std::any_of(routines_.begin(), routines_.end(), [&](RoutineId id) {
    const std::string* n = s.NameOf(id);
    return n && *n == name;
  });
}

void Component::Invoke(std::string_view operation, double delay) {
  Scheduler& s = engine().scheduler();
  std::erase_if(invokes_, [&](uint64_t id) { return !s.IsCallPending(id); });
  std::string name(operation);
  const uint64_t id = s.CallLater(
      delay, ObjectRef(object_), [this, name] { Call(name); }, name);
  invokes_.push_back(id);
}

void Component::CancelInvoke(std::string_view operation) {
  Scheduler& s = engine().scheduler();
  for (uint64_t id : invokes_) {
    const std::string* n = s.CallName(id);
    if (n && *n == operation) s.Cancel(id);
  }
}

void Component::CancelInvoke() {
  Scheduler& s = engine().scheduler();
  for (uint64_t id : invokes_) s.Cancel(id);
  invokes_.clear();
}

bool Component::IsInvoking(std::string_view operation) const {
  Scheduler& s = engine().scheduler();
  return std::any_of(invokes_.begin(), invokes_.end(), [&](uint64_t id) {
    const std::string* n = s.CallName(id);
    return n && *n == operation;
  });
}

}  // namespace zv
