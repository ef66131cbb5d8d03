// Timed routines: C++20 coroutines owned by a component. A routine function returns
// `Routine` and waits with `co_await WaitSeconds(s)`, `co_await NextFrame()` or
// `co_await WaitUntil(op)`. Starting it runs it at once up to its first wait; a waiting
// routine sits in the scheduler's deadline queue and costs nothing per frame. It ends with
// its component: stopping, deactivating or destroying the owner destroys the coroutine
// frame, so it never resumes into a dead component.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>

#include "platform/engine/frame_pool.h"

namespace zv {

class Scheduler;

// Something a routine can wait on; polled once per frame while a routine waits on it.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
};

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint32_t id = 0;

    static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FreeRoutineFrame(p, size); }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame to the scheduler (which then owns it).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// The operation must outlive the wait (keep it as a member of the owning component).
struct WaitUntil {
  const AsyncOperation* operation;
  bool await_ready() const noexcept { return operation == nullptr || operation->IsDone(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace zv
