/*
 * Pins down when components are woken, started, updated, told to quit and destroyed. Recorder
 * writes its one-off calls to g_calls and counts its per-frame ones, and the tests compare both
 * after stepping the engine by frames or by seconds. Objects are built inside Load; Awake follows
 * the builder, Start waits for the first frame in which the component can run, and Update comes
 * after it. Destroying objects and changing scene take effect at the end of a frame, so tests step
 * once before they check them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace zv {
namespace {

// Global so that calls made by a component can still be read after it is destroyed. SetUp empties
// it, which keeps one test's entries out of the next.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  static constexpr const char* kTypeName = "Recorder";
  std::string label;
  int bound_value = 0;
  int updates = 0;
  int fixed = 0;
  void Awake() override {
    g_calls.push_back(label + ".Awake(" + std::to_string(bound_value) + ")");
  }
  void Start() override { g_calls.push_back(label + ".Start"); }
  // Counted rather than logged: the first test expects Start to be the last entry in g_calls after
  // a frame that also ran Update.
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixed; }
  void OnApplicationQuit() override { g_calls.push_back(label + ".Quit"); }
  void OnDestroy() override { g_calls.push_back(label + ".Destroy"); }
};

// No per-frame overrides: must never be put on a per-frame list.
class Idle : public Component {
 public:
  static constexpr const char* kTypeName = "Idle";
};

class Spawner : public Component {
 public:
  static constexpr const char* kTypeName = "Spawner";
  bool done = false;
  void Update() override {
    // Update runs each frame; without this flag there would be a new object every time.
    if (done) return;
    done = true;
    Prefab p{"spawned", [](GameObject& root) { root.AddComponent<Recorder>()->label = "s"; }};
    scene().Instantiate(p, {1, 2, 3}, EulerToQuat({0, 90, 0}));
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  testing::TestEngine t;
};

TEST_F(LifecycleTest, AwakeAfterBindingStartOnFirstFrameThenUpdates) {
  t.Load(
      [](Scene& s) {
        auto* r = s.CreateObject("a")->AddComponent<Recorder>();
        r->label = "a";
        r->bound_value = 7;  // bound after AddComponent, before Awake
      },
      false);
  // With false as its last argument Load has not run a frame yet, so Awake is the only call so
  // far.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake(7)"}));
  t.Step();
  EXPECT_EQ(g_calls.back(), "a.Start");
  auto* r = t.scene().Find("a")->GetComponent<Recorder>();
  EXPECT_EQ(r->updates, 1);
  t.Run(1.0);
  // One update from the single Step plus 60 from a second at 60 frames a second.
  EXPECT_EQ(r->updates, 61);
  EXPECT_NEAR(r->fixed, 50 + 1, 1);  // 50 Hz whatever the frame rate
}

TEST_F(LifecycleTest, StartWaitsForTheFirstActiveFrameAndInactiveSkipsUpdate) {
  t.Load([](Scene& s) {
    GameObject* o = s.CreateObject("a");
    o->AddComponent<Recorder>()->label = "a";
    // Hidden while the scene is still being built, so no frame has ever seen it active.
    o->SetActive(false);
  });
  auto* o = t.scene().Find("a");
  auto* r = o->GetComponent<Recorder>();
  t.Run(0.5);
  EXPECT_FALSE(r->started());
  EXPECT_EQ(r->updates, 0);
  o->SetActive(true);
  t.Step();
  EXPECT_TRUE(r->started());
  // Start and the first Update happen in the same frame, so one step is enough for both.
  EXPECT_EQ(r->updates, 1);
}

// A component waiting for Start under a hidden parent or while disabled starts exactly once,
// however often it is hidden and shown before and after.
TEST_F(LifecycleTest, ParkedComponentsStartOnceWhenTheyCanRun) {
  t.Load([](Scene& s) {
    GameObject* parent = s.CreateObject("parent");
    s.CreateObject("child", parent)->AddComponent<Recorder>()->label = "child";
    parent->SetActive(false);
    s.CreateObject("off")->AddComponent<Recorder>()->label = "off";
  });
  auto* child = t.scene().Find("parent/child")->GetComponent<Recorder>();
  auto* off = t.scene().Find("off")->GetComponent<Recorder>();
  off->set_enabled(false);
  t.Run(0.2);
  GameObject* parent = t.scene().Find("parent");
  for (int i = 0; i < 3; ++i) {  // shown and hidden within frames and across them
    // Shown and hidden again before the step, so no frame finds the child active and it must not
    // start.
    parent->SetActive(true);
    parent->SetActive(false);
    t.Step();
  }
  EXPECT_FALSE(child->started());
  parent->SetActive(true);
  off->set_enabled(true);
  t.Step();
  // Toggling after Start must not queue the component a second time; the counts below would then
  // be 2.
  parent->SetActive(false);
  parent->SetActive(true);
  off->set_enabled(false);
  off->set_enabled(true);
  t.Run(0.2);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "child.Start"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "off.Start"), 1);
  EXPECT_GT(child->updates, 0);
}

TEST_F(LifecycleTest, SpawnedDuringUpdateJoinsNextFrame) {
  t.Load([](Scene& s) { s.CreateObject("spawner")->AddComponent<Spawner>(); }, false);
  t.Step();  // spawns
  GameObject* spawned = t.scene().Find("spawned");
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->transform().position(), Vec3(1, 2, 3));
  auto* r = spawned->GetComponent<Recorder>();
  // The object was created in the middle of an update pass. It exists at once, but its Start and
  // first Update wait for the next frame.
  EXPECT_EQ(r->updates, 0);
  EXPECT_FALSE(r->started());
  t.Step();
  EXPECT_TRUE(r->started());
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredTakesChildrenAndHandlesReadAbsent) {
  t.Load([](Scene& s) {
    GameObject* parent = s.CreateObject("parent");
    parent->AddComponent<Recorder>()->label = "p";
    s.CreateObject("child", parent)->AddComponent<Recorder>()->label = "c";
  });
  GameObject* parent = t.scene().Find("parent");
  // Handles that can be tested after the object is gone, which a plain pointer such as parent
  // cannot.
  ObjectRef parent_ref(parent);
  Ref<Recorder> child_ref(t.scene().Find("child")->GetComponent<Recorder>());
  t.scene().Destroy(parent);
  EXPECT_TRUE(parent_ref);  // still there for the rest of the frame
  t.Step();
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_EQ(t.scene().Find("child"), nullptr);
  // Only the parent was passed to Destroy; the child goes with it, and each is told exactly once.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Destroy"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.Destroy"), 1);
  // A new object reusing the slot is not mistaken for the old one.
  t.scene().CreateObject("fresh");
  EXPECT_FALSE(parent_ref);
}

TEST_F(LifecycleTest, DestroyAfterDelay) {
  t.Load([](Scene& s) { s.CreateObject("a"); });
  ObjectRef a(t.scene().Find("a"));
  t.scene().Destroy(a.get(), 1.0);
  // 0.9 seconds is short of the delay of 1.0, and the further 0.2 takes the total to 1.1, past it.
  t.Run(0.9);
  EXPECT_TRUE(a);
  t.Run(0.2);
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, IdleComponentsAreNotOnThePerFrameList) {
  // Checked by the compiler: a wrong answer stops the build instead of failing at run time.
  // Recorder overrides Update and FixedUpdate but has no late update.
  static_assert(!kOverridesUpdate<Idle>);
  static_assert(kOverridesUpdate<Recorder>);
  static_assert(kOverridesFixed<Recorder>);
  static_assert(!kOverridesLate<Recorder>);
}

TEST_F(LifecycleTest, QuitCallsEveryComponentOnce) {
  t.Load([](Scene& s) {
    s.CreateObject("a")->AddComponent<Recorder>()->label = "a";
    GameObject* hidden = s.CreateObject("b");
    hidden->AddComponent<Recorder>()->label = "b";
    hidden->SetActive(false);
  });
  t.engine.Quit();
  // The second call must add nothing. The hidden object is counted too, since being inactive does
  // not exempt it from the quit call.
  t.engine.Quit();
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Quit"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.Quit"), 1);
}

struct SharedCounter : Component {
  static constexpr const char* kTypeName = "SharedCounter";
  // Belongs to the class and not to an object, so it outlives a scene change. It also outlives a
  // test, hence the reset to 0 below.
  static inline int loads = 0;
  void Start() override { ++loads; }
};

TEST_F(LifecycleTest, SceneLoadReplacesObjectsAndKeepsClassValues) {
  SharedCounter::loads = 0;
  t.engine.RegisterScene(3,
                         [](Scene& s) { s.CreateObject("three")->AddComponent<SharedCounter>(); });
  t.Load([](Scene& s) { s.CreateObject("zero")->AddComponent<SharedCounter>(); });
  ObjectRef zero(t.scene().Find("zero"));
  EXPECT_TRUE(t.engine.LoadScene(3));
  // No scene 9 is registered, so this is refused, and the refusal must not cancel the accepted
  // request for scene 3.
  EXPECT_FALSE(t.engine.LoadScene(9));
  t.Step();  // the load happens at the end of this frame
  EXPECT_FALSE(zero);
  EXPECT_EQ(t.scene().number(), 3);
  t.Step();
  EXPECT_NE(t.scene().Find("three"), nullptr);
  // One Start from the object in the first scene and one from its successor in scene 3, which
  // starts in the frame after the load.
  EXPECT_EQ(SharedCounter::loads, 2);
}

}  // namespace
}  // namespace zv
