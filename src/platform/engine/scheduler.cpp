/*
 * Resumes waiting coroutines and runs delayed calls once game time reaches their deadlines. Timed
 * waits sit in a wheel of buckets picked by deadline tick, as linked nodes addressed by index.
 * Advance takes the new time, collects what is due, then resumes next-frame routines, finished
 * async waits and timed routines in that order, and runs calls last. Routines and calls live in
 * reusable slots; ending or cancelling one raises the slot's generation, so a node left in the
 * wheel is recognised as stale and freed when its bucket is visited.
 */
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
// The slot takes the low 32 bits and the generation the high ones: slot 3 with generation 2 gives
// 2 * 2^32 + 3 = 8589934595.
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
  // Frees only a frame that was never handed over; Release empties the handle once the scheduler
  // owns the frame.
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

Scheduler::Scheduler() : wheel_(kSlots, Bucket{kNoNode, kNoNode}) {
  // Room for a city's worth of pending waits from the start.
  nodes_.reserve(kNodeReserve);
}

Scheduler::~Scheduler() {
  for (auto& r : routines_) {
    if (r.live && r.handle) r.handle.destroy();
  }
}

uint64_t Scheduler::Tick(double t) {
  return static_cast<uint64_t>(std::floor(t * kTicksPerSecond));
}

uint32_t Scheduler::TakeNode() {
  if (free_node_ != kNoNode) {
    const uint32_t n = free_node_;
    free_node_ = nodes_[n].next;
    return n;
  }
  nodes_.push_back({});
  return static_cast<uint32_t>(nodes_.size() - 1);
}

void Scheduler::FreeNode(uint32_t n) {
  nodes_[n].next = free_node_;
  free_node_ = n;
}

void Scheduler::Insert(const Entry& e) {
  // A past deadline goes into the cursor's bucket, which the next CollectDue visits first. Far
  // deadlines share buckets with near ones: if kSlots were 256, ticks 5 and 261 would both use
  // bucket 5. The mask needs kSlots to be a power of two.
  const uint64_t tick = std::max(Tick(e.deadline), cursor_tick_);
  Bucket& bucket = wheel_[tick & (kSlots - 1)];
  const uint32_t n = TakeNode();
  nodes_[n] = {e, kNoNode};
  // Appended: entries of one slot keep the order they were scheduled in.
  if (bucket.tail == kNoNode) {
    bucket.head = n;
  } else {
    nodes_[bucket.tail].next = n;
  }
  bucket.tail = n;
}

RoutineId Scheduler::Start(Routine routine, Component* owner, std::string_view name) {
  auto handle = routine.Release();
  if (!handle) return 0;
  uint32_t slot;
  if (!free_routines_.empty()) {
    slot = free_routines_.back();
    free_routines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.emplace_back();
    routine_names_.emplace_back();
    // Room for every slot to be free at once: finishing a routine never allocates.
    free_routines_.reserve(routines_.capacity());
  }
  RoutineRecord& r = routines_[slot];
  r.handle = handle;
  r.owner = owner;
  routine_names_[slot].assign(name);  // reuses the slot's buffer: no allocation once warm
  r.live = true;
  r.running = false;
  r.stop_requested = false;
  handle.promise().scheduler = this;
  handle.promise().id = slot;
  ++live_routines_;
  const RoutineId id = MakeId(slot, r.generation);
  // Registered before the first resume: a routine that ends without waiting is finished inside
  // Resume, which erases this id; added afterwards, it would stay in the owner's list.
  if (owner) owner->extras().routines.push_back(id);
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
  // A finished coroutine stays suspended at its end, so its frame must be destroyed explicitly.
  // One stopped from inside could not be destroyed while executing, so Stop only set the flag.
  if (after.stop_requested || handle.done()) Finish(slot);
}

void Scheduler::Finish(uint32_t slot) {
  RoutineRecord& r = routines_[slot];
  if (!r.live) return;
  const RoutineId id = MakeId(slot, r.generation);
  if (r.owner && r.owner->extras_) std::erase(r.owner->extras_->routines, id);
  auto handle = r.handle;
  r.handle = {};
  r.owner = nullptr;
  routine_names_[slot].clear();
  r.live = false;
  ++r.generation;
  --live_routines_;
  free_routines_.push_back(slot);
  // Done last and through the local copy: destructors of the coroutine's locals may start or stop
  // routines, which needs this slot's state to be settled and can move the record `r` refers to.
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
  // The pointer holds only until the routine ends or Start grows the name list.
  return IsRunning(id) ? &routine_names_[SlotOf(id)] : nullptr;
}

void Scheduler::ScheduleResume(uint32_t slot, double deadline) {
  Insert({deadline, slot, routines_[slot].generation, Kind::kResume});
}

void Scheduler::ScheduleNextFrame(uint32_t slot) { next_frame_.push_back(slot); }

void Scheduler::ScheduleWaitUntil(uint32_t slot, const AsyncOperation* op) {
  async_waits_.push_back({slot, routines_[slot].generation, op});
}

uint64_t Scheduler::CallLater(double delay, ObjectRef owner, std::function<void()> call,
                              std::string_view name) {
  uint32_t slot;
  if (!free_calls_.empty()) {
    slot = free_calls_.back();
    free_calls_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
    free_calls_.reserve(calls_.capacity());
  }
  CallRecord& c = calls_[slot];
  // Lets RunCall tell a call without an owner from one whose owner is gone.
  c.has_owner = static_cast<bool>(owner);
  c.owner = owner;
  c.call = std::move(call);
  c.name.assign(name);  // reuses the record's buffer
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
  return slot < calls_.size() && calls_[slot].live &&
         calls_[slot].generation == GenerationOf(call_id);
}

const std::string* Scheduler::CallName(uint64_t call_id) const {
  return IsCallPending(call_id) ? &calls_[SlotOf(call_id)].name : nullptr;
}

void Scheduler::RunCall(uint32_t slot) {
  CallRecord& c = calls_[slot];
  const bool owner_gone = c.has_owner && !c.owner.get();
  std::function<void()> call = std::move(c.call);
  // The record is released before the call runs, so the call may schedule others, which can reuse
  // this slot or move the records, and cancelling its own id does nothing.
  Cancel(MakeId(slot, c.generation));
  if (!owner_gone && call) call();
}

void Scheduler::CollectDue() {
  const uint64_t target = Tick(now_);
  // Starts at the last visited tick again, not the one after: if time stopped in the middle of
  // tick 10, entries due later in tick 10 are still there, as are zero waits added since.
  for (uint64_t t = cursor_tick_; t <= target; ++t) {
    Bucket& bucket = wheel_[t & (kSlots - 1)];
    uint32_t kept_tail = kNoNode;
    uint32_t n = bucket.head;
    bucket.head = kNoNode;
    while (n != kNoNode) {
      const uint32_t next = nodes_[n].next;
      const Entry& e = nodes_[n].entry;
      const bool resume = e.kind == Kind::kResume;
      const uint32_t live_gen = resume ? routines_[e.slot].generation : calls_[e.slot].generation;
      if (live_gen == e.generation && e.deadline > now_ + kEpsilon) {
        // A whole wheel-turn ahead or more: stays, in order.
        nodes_[n].next = kNoNode;
        if (kept_tail == kNoNode) {
          bucket.head = n;
        } else {
          nodes_[kept_tail].next = n;
        }
        kept_tail = n;
      } else {
        // Due, or stopped or cancelled since.
        if (live_gen == e.generation) (resume ? due_resumes_ : due_calls_).push_back(e);
        FreeNode(n);
      }
      n = next;
    }
    bucket.tail = kept_tail;
    if (t - cursor_tick_ >= kSlots) break;  // a long jump: every slot has been visited once
  }
  cursor_tick_ = target;
}

void Scheduler::Advance(double now) {
  // Time never runs backward: an earlier `now` leaves the clock where it was.
  now_ = std::max(now, now_);
  due_resumes_.clear();
  due_calls_.clear();
  CollectDue();

  // Routines that wait for the next frame again while resumed below go into the emptied list, so
  // they do not run twice in one Advance.
  next_frame_swap_.swap(next_frame_);
  next_frame_.clear();
  async_ready_.clear();
  std::erase_if(async_waits_, [&](const AsyncWait& w) {
    // Checked before IsDone, because the operation of a stopped routine may no longer exist.
    if (routines_[w.slot].generation != w.generation) return true;
    if (!w.op || w.op->IsDone()) {
      async_ready_.push_back(w);
      return true;
    }
    return false;
  });

  for (uint32_t slot : next_frame_swap_) {
    if (routines_[slot].live) Resume(slot);
  }
  next_frame_swap_.clear();
  for (const AsyncWait& w : async_ready_) {
    // Checked again because a routine resumed earlier in this pass may have stopped this one, and
    // its slot may already hold another.
    if (routines_[w.slot].live && routines_[w.slot].generation == w.generation) Resume(w.slot);
  }
  for (const Entry& e : due_resumes_) {
    if (routines_[e.slot].live && routines_[e.slot].generation == e.generation) Resume(e.slot);
  }
  for (const Entry& e : due_calls_) {
    // A routine or call that ran earlier in this Advance may have cancelled this one.
    if (calls_[e.slot].live && calls_[e.slot].generation == e.generation) RunCall(e.slot);
  }
}

}  // namespace zv
