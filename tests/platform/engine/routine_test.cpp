/*
 * Runs coroutines, delayed calls and an async wait on one component through simulated frames, and
 * checks when they resume and when they end. The fixture loads a scene with a single ticker object
 * before each test. The tests start work on it, advance the engine with Run or Step, then read the
 * counter and the tick list that the component fills. Time checks allow one frame of 1/60 s,
 * because a routine resumes on a frame and not at its exact deadline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace zv {
namespace {

class Ticker : public Component {
 public:
  static constexpr const char* kTypeName = "Ticker";
  std::vector<double> ticks;
  int before_first_wait = 0;
  int invoked = 0;

  void Awake() override {
    ExposeRoutine("Tick", [this] { return Tick(0.5); });
    Expose("Ping", [this] { ++invoked; });
  }
  Routine Tick(double period) {
    // Counted ahead of the first co_await, so a 1 right after StartCoroutine proves that the body
    // ran to its first wait with no frame in between.
    ++before_first_wait;
    while (true) {
      // The loop has no exit: this routine ends only when it is stopped or when its object is
      // deactivated or destroyed.
      co_await WaitSeconds{period};
      ticks.push_back(time().now);
    }
  }
  Routine Once() {
    co_await WaitSeconds{1};
    // A time is never negative here, so -1 shows that this routine wrote the entry and not Tick.
    ticks.push_back(-1);
  }
};

class Flag : public AsyncOperation {
 public:
  bool done = false;
  bool IsDone() const override { return done; }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Load([](Scene& s) { s.CreateObject("ticker")->AddComponent<Ticker>(); });
    ticker = t.scene().Find("ticker")->GetComponent<Ticker>();
  }
  testing::TestEngine t;
  Ticker* ticker = nullptr;
};

TEST_F(RoutineTest, StartRunsToFirstWaitThenResumesOnDeadlines) {
  const double start = t.engine.time().now;
  ticker->StartCoroutine("Tick");
  EXPECT_EQ(ticker->before_first_wait, 1);
  EXPECT_TRUE(ticker->IsRoutineRunning("Tick"));
  t.Run(2.0);
  ASSERT_EQ(ticker->ticks.size(), 4u);
  for (size_t i = 0; i < ticker->ticks.size(); ++i) {
    // Resumes on the first frame at or after each deadline.
    EXPECT_GE(ticker->ticks[i] + 1e-6, start + 0.5 * (i + 1));
    // For i = 1 the tick must come before start + 1.0 + 1/60. Lateness is measured from the start
    // and not from the last tick, so it may not add up over the ticks.
    EXPECT_LT(ticker->ticks[i], start + 0.5 * (i + 1) + 1.0 / 60 + 1e-6);
  }
}

TEST_F(RoutineTest, StopByNameStopAllAndLongWaits) {
  ticker->StartCoroutine("Tick");
  ticker->StartCoroutine(ticker->Once(), "Once");
  ticker->StopCoroutine("Tick");
  EXPECT_FALSE(ticker->IsRoutineRunning("Tick"));
  EXPECT_TRUE(ticker->IsRoutineRunning("Once"));
  t.Run(1.1);
  EXPECT_EQ(ticker->ticks, (std::vector<double>{-1}));
  EXPECT_FALSE(ticker->IsRoutineRunning("Once"));  // ended by itself
  EXPECT_EQ(ticker->routine_count(), 0u);

  // A wait longer than the wheel's turn still lands on time.
  auto long_wait = [](Ticker* self) -> Routine {
    co_await WaitSeconds{9.3};
    self->ticks.push_back(self->time().now);
  };
  const double start = t.engine.time().now;
  // The ticker goes in as a parameter because the coroutine frame copies parameters, while a
  // capture would stay in the lambda object.
  ticker->StartCoroutine(long_wait(ticker));
  t.Run(9.0);
  EXPECT_EQ(ticker->ticks.size(), 1u);
  t.Run(0.4);
  ASSERT_EQ(ticker->ticks.size(), 2u);
  EXPECT_NEAR(ticker->ticks[1], start + 9.3, 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingEndsRoutinesAndCalls) {
  ticker->StartCoroutine("Tick");
  ticker->Invoke("Ping", 1.0);
  ticker->gameObject()->SetActive(false);
  EXPECT_EQ(ticker->routine_count(), 0u);
  EXPECT_EQ(ticker->StartCoroutine("Tick"), 0u);  // an inactive object runs none
  ticker->gameObject()->SetActive(true);
  ticker->StartCoroutine("Tick");
  t.scene().Destroy(ticker->gameObject());
  t.Step();
  t.Run(2.0);  // nothing may resume into the destroyed component (ASan checks)
  EXPECT_EQ(t.engine.scheduler().live_routines(), 0u);
}

TEST_F(RoutineTest, InvokeByNameAndCancel) {
  ticker->Invoke("Ping", 0.5);
  ticker->Invoke("Ping", 1.0);
  EXPECT_TRUE(ticker->IsInvoking("Ping"));
  // 0.6 s lies between the two calls due at 0.5 and 1.0: one has fired, and the other is still
  // there to cancel.
  t.Run(0.6);
  EXPECT_EQ(ticker->invoked, 1);
  ticker->CancelInvoke("Ping");
  t.Run(1.0);
  EXPECT_EQ(ticker->invoked, 1);
  EXPECT_FALSE(ticker->IsInvoking("Ping"));
}

TEST_F(RoutineTest, WaitUntilAnAsyncOperationCompletes) {
  Flag flag;
  auto waiter = [](Ticker* self, Flag* f) -> Routine {
    // The routine holds just a pointer, so the flag must stay alive until this wait is over.
    co_await WaitUntil{f};
    self->ticks.push_back(1);
  };
  ticker->StartCoroutine(waiter(ticker, &flag));
  t.Run(1.0);
  EXPECT_TRUE(ticker->ticks.empty());
  flag.done = true;
  t.Step();
  EXPECT_EQ(ticker->ticks.size(), 1u);
}

TEST_F(RoutineTest, RoutineStoppingItselfIsSafe) {
  auto self_stop = [](Ticker* self) -> Routine {
    co_await WaitSeconds{0.1};
    self->StopAllCoroutines();
    self->ticks.push_back(1);  // still runs: the frame dies when it next suspends
    co_await WaitSeconds{0.1};
    self->ticks.push_back(2);
  };
  ticker->StartCoroutine(self_stop(ticker));
  t.Run(1.0);
  EXPECT_EQ(ticker->ticks, (std::vector<double>{1}));
  EXPECT_EQ(t.engine.scheduler().live_routines(), 0u);
}

}  // namespace
}  // namespace zv
