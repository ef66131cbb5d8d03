#include "platform/engine/scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component.h"

namespace zv {

namespace {
// Game time advances in float-sized frame steps; a deadline this close counts as reached.
constexpr double kEpsilon = 1e-7;

uint32_t SlotOf(uint64_t id) { return static_cast<uint32_t>(id & 0xffffffffu); }
uint32_t GenerationOf(uint64_t id) { return static_cast<uint32_t>(id >> 32); }
uint64_t MakeId(uint32_t slot, uint32_t gen) { return (uint64_t{gen} << 32) | slot; }
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.scheduler->ScheduleResume(p.id, p.scheduler->now() + std::max(seconds, 0.0));
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->ScheduleNextFrame(h.promise().id);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->ScheduleWaitUntil(h.promise().id, operation);
}

Scheduler::Scheduler() : wheel_(kSlots) {}

Scheduler::~Scheduler() {
  for (auto& r : routines_) {
    if (r.live && r.handle) r.handle.destroy();
  }
}

uint64_t Scheduler::Tick(double t) { return static_cast<uint64_t>(std::floor(t * kTicksPerSecond)); }

void Scheduler::Insert(const Entry& e) {
  const uint64_t tick = std::max(Tick(e.deadline), cursor_tick_);
  wheel_[tick & (kSlots - 1)].push_back(e);
}

RoutineId Scheduler::Start(Routine routine, Component* owner, std::string name) {
  auto handle = routine.Release();
  if (!handle) return 0;
  uint32_t slot;
  if (!free_routines_.empty()) {
    slot = free_routines_.back();
    free_routines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.emplace_back();
  }
  RoutineRecord& r = routines_[slot];
  r.handle = handle;
  r.owner = owner;
  r.name = std::move(name);
  r.live = true;
  r.running = false;
  r.stop_requested = false;
  handle.promise().scheduler = this;
  handle.promise().id = slot;
  ++live_routines_;
  const RoutineId id = MakeId(slot, r.generation);
  if (owner) owner->routines_.push_back(id);
  Resume(slot);
  return id;
}

void Scheduler::Resume(uint32_t slot) {
  RoutineRecord& r = routines_[slot];
  r.running = true;
  auto handle = r.handle;
  handle.resume();
  RoutineRecord& after = routines_[slot];  // the vector may have grown during resume
  after.running = false;
  if (after.stop_requested || handle.done()) Finish(slot);
}

void Scheduler::Finish(uint32_t slot) {
  RoutineRecord& r = routines_[slot];
  if (!r.live) return;
  const RoutineId id = MakeId(slot, r.generation);
  if (r.owner) std::erase(r.owner->routines_, id);
  auto handle = r.handle;
  r.handle = {};
  r.owner = nullptr;
  r.name.clear();
  r.live = false;
  ++r.generation;
  --live_routines_;
  free_routines_.push_back(slot);
  handle.destroy();
}

void Scheduler::Stop(RoutineId id) {
  const uint32_t slot = SlotOf(id);
  if (slot >= routines_.size()) return;
  RoutineRecord& r = routines_[slot];
  if (!r.live || r.generation != GenerationOf(id)) return;
  if (r.running) {
    r.stop_requested = true;
  } else {
    Finish(slot);
  }
}

bool Scheduler::IsRunning(RoutineId id) const {
  const uint32_t slot = SlotOf(id);
  return slot < routines_.size() && routines_[slot].live &&
         routines_[slot].generation == GenerationOf(id) && !routines_[slot].stop_requested;
}

const std::string* Scheduler::NameOf(RoutineId id) const {
  return IsRunning(id) ? &routines_[SlotOf(id)].name : nullptr;
}

void Scheduler::ScheduleResume(uint32_t slot, double deadline) {
  Insert({deadline, slot, routines_[slot].generation, Kind::kResume});
}

void Scheduler::ScheduleNextFrame(uint32_t slot) { next_frame_.push_back(slot); }

void Scheduler::ScheduleWaitUntil(uint32_t slot, const AsyncOperation* op) {
  async_waits_.push_back({slot, routines_[slot].generation, op});
}

uint64_t Scheduler::CallLater(double delay, ObjectRef owner, std::function<void()> call,
                              std::string name) {
  uint32_t slot;
  if (!free_calls_.empty()) {
    slot = free_calls_.back();
    free_calls_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  CallRecord& c = calls_[slot];
  c.has_owner = static_cast<bool>(owner);
  c.owner = owner;
  c.call = std::move(call);
  c.name = std::move(name);
  c.live = true;
  Insert({now_ + std::max(delay, 0.0), slot, c.generation, Kind::kCall});
  return MakeId(slot, c.generation);
}

void Scheduler::Cancel(uint64_t call_id) {
  const uint32_t slot = SlotOf(call_id);
  if (slot >= calls_.size()) return;
  CallRecord& c = calls_[slot];
  if (!c.live || c.generation != GenerationOf(call_id)) return;
  c.live = false;
  c.call = nullptr;
  c.name.clear();
  ++c.generation;
  free_calls_.push_back(slot);
}

bool Scheduler::IsCallPending(uint64_t call_id) const {
  const uint32_t slot = SlotOf(call_id);
  return slot < calls_.size() && calls_[slot].live && calls_[slot].generation == GenerationOf(call_id);
}

const std::string* Scheduler::CallName(uint64_t call_id) const {
  return IsCallPending(call_id) ? &calls_[SlotOf(call_id)].name : nullptr;
}

void Scheduler::RunCall(uint32_t slot) {
  CallRecord& c = calls_[slot];
  const bool owner_gone = c.has_owner && !c.owner.get();
  std::function<void()> call = std::move(c.call);
  Cancel(MakeId(slot, c.generation));
  if (!owner_gone && call) call();
}

void Scheduler::CollectDue(std::vector<Entry>& due) {
  const uint64_t target = Tick(now_);
  for (uint64_t t = cursor_tick_; t <= target; ++t) {
    auto& bucket = wheel_[t & (kSlots - 1)];
    size_t keep = 0;
    for (size_t i = 0; i < bucket.size(); ++i) {
      const Entry& e = bucket[i];
      const bool stale = e.kind == Kind::kResume
                             ? routines_[e.slot].generation != e.generation
                             : calls_[e.slot].generation != e.generation;
      if (stale) continue;
      if (e.deadline <= now_ + kEpsilon) {
        due.push_back(e);
      } else {
        bucket[keep++] = e;
      }
    }
    bucket.resize(keep);
    if (t - cursor_tick_ >= kSlots) break;  // a long jump: every slot has been visited once
  }
  cursor_tick_ = target;
  std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    if (a.kind != b.kind) return a.kind == Kind::kResume;
    return a.deadline < b.deadline;
  });
}

void Scheduler::Advance(double now) {
  now_ = std::max(now, now_);
  due_.clear();
  CollectDue(due_);

  next_frame_swap_.swap(next_frame_);
  next_frame_.clear();
  std::vector<AsyncWait> ready;
  std::erase_if(async_waits_, [&](const AsyncWait& w) {
    if (routines_[w.slot].generation != w.generation) return true;
    if (!w.op || w.op->IsDone()) {
      ready.push_back(w);
      return true;
    }
    return false;
  });

  for (uint32_t slot : next_frame_swap_) {
    if (routines_[slot].live) Resume(slot);
  }
  next_frame_swap_.clear();
  for (const AsyncWait& w : ready) {
    if (routines_[w.slot].live && routines_[w.slot].generation == w.generation) Resume(w.slot);
  }
  for (const Entry& e : due_) {
    if (e.kind == Kind::kResume) {
      if (routines_[e.slot].live && routines_[e.slot].generation == e.generation) Resume(e.slot);
    } else if (calls_[e.slot].live && calls_[e.slot].generation == e.generation) {
      RunCall(e.slot);
    }
  }
}

}  // namespace zv
