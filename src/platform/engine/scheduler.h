// The deadline queue behind timed routines, delayed calls and delayed destruction: a hashed
// timer wheel of 1/256 s slots covering 4 s, so a frame only visits the few slots its time
// passed and touches only entries that are due (or a whole wheel-turn ahead). Entries carry
// a generation, so cancelling is O(1) and stale entries are skipped when their slot comes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/engine/routine.h"

namespace zv {

class Component;

using RoutineId = uint64_t;  // slot in the low 32 bits, generation in the high 32

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  double now() const { return now_; }

  // Takes ownership of the routine and runs it up to its first wait.
  RoutineId Start(Routine routine, Component* owner, std::string_view name);
  // Destroys a routine's frame; safe on ended ids and from inside the routine itself.
  void Stop(RoutineId id);
  bool IsRunning(RoutineId id) const;
  const std::string* NameOf(RoutineId id) const;

  // Calls `call` once at now + delay unless cancelled; `owner` (may be null) must still be
  // alive then. Returns an id for Cancel.
  uint64_t CallLater(double delay, ObjectRef owner, std::function<void()> call,
                     std::string_view name = {});
  void Cancel(uint64_t call_id);
  bool IsCallPending(uint64_t call_id) const;
  const std::string* CallName(uint64_t call_id) const;

  // Advances the clock to `now`, resuming due routines (deadline order) and then running
  // due delayed calls. Work scheduled while this runs with a deadline already passed waits
  // for the next Advance.
  void Advance(double now);

  // Internal, used by the awaiters.
  void ScheduleResume(uint32_t routine_slot, double deadline);
  void ScheduleNextFrame(uint32_t routine_slot);
  void ScheduleWaitUntil(uint32_t routine_slot, const AsyncOperation* op);

  size_t live_routines() const { return live_routines_; }

 private:
  enum class Kind : uint8_t { kResume, kCall };
  struct Entry {
    double deadline;
    uint32_t slot;
    uint32_t generation;
    Kind kind;
  };
  // An entry waiting in the wheel: its slot's list runs through the shared pool, so a slot
  // holding more waits than ever before takes pooled nodes instead of growing storage of its
  // own; the pool grows only when more waits are pending at once than ever.
  struct Node {
    Entry entry;
    uint32_t next;
  };
  struct Bucket {
    uint32_t head;
    uint32_t tail;
  };
  static constexpr uint32_t kNoNode = 0xFFFFFFFFu;
  uint32_t TakeNode();
  void FreeNode(uint32_t n);
  // Kept small: the wheel's generation checks walk these. Names live in routine_names_.
  struct RoutineRecord {
    std::coroutine_handle<Routine::promise_type> handle;
    Component* owner = nullptr;
    uint32_t generation = 1;
    bool running = false;  // inside resume(): destruction is deferred to its return
    bool stop_requested = false;
    bool live = false;
  };
  struct CallRecord {
    ObjectRef owner;
    bool has_owner = false;
    std::function<void()> call;
    std::string name;
    uint32_t generation = 1;
    bool live = false;
  };

  void Insert(const Entry& e);
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  void RunCall(uint32_t slot);
  void CollectDue();
  static uint64_t Tick(double t);

  static constexpr int kSlotBits = 10;
  static constexpr uint64_t kSlots = uint64_t{1} << kSlotBits;
  static constexpr double kTicksPerSecond = 256.0;
  static constexpr size_t kNodeReserve = 4096;

  double now_ = 0;
  uint64_t cursor_tick_ = 0;
  std::vector<Bucket> wheel_;
  std::vector<Node> nodes_;
  uint32_t free_node_ = kNoNode;
  std::vector<RoutineRecord> routines_;
  std::vector<std::string> routine_names_;
  std::vector<uint32_t> free_routines_;
  std::vector<CallRecord> calls_;
  std::vector<uint32_t> free_calls_;
  std::vector<uint32_t> next_frame_;
  std::vector<uint32_t> next_frame_swap_;
  struct AsyncWait {
    uint32_t slot;
    uint32_t generation;
    const AsyncOperation* op;
  };
  std::vector<AsyncWait> async_waits_;
  std::vector<AsyncWait> async_ready_;
  // Due this frame, in slot (deadline) order: routine resumes run before delayed calls.
  std::vector<Entry> due_resumes_;
  std::vector<Entry> due_calls_;
  size_t live_routines_ = 0;
};

}  // namespace zv
