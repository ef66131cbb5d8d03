#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace zv {
namespace {

TEST(SceneFind, ByNamePathAndTag) {
  testing::TestEngine t;
  t.Load([](Scene& s) {
    GameObject* a = s.CreateObject("house1");
    GameObject* b = s.CreateObject("house2");
    s.CreateObject("sign", a)->set_tag("Sign");
    s.CreateObject("sign", b)->set_tag("Sign");
    GameObject* hidden = s.CreateObject("hidden");
    hidden->set_tag("Sign");
    hidden->SetActive(false);
  });
  Scene& s = t.scene();
  GameObject* second = s.Find("house2/sign");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->parent()->name(), "house2");
  EXPECT_EQ(s.Find("sign")->parent()->name(), "house1");
  EXPECT_EQ(s.Find("house3/sign"), nullptr);
  EXPECT_EQ(s.ConsoleName(*second), "house2/sign");
  EXPECT_EQ(s.ConsoleName(*s.Find("house1")), "house1");
  EXPECT_EQ(s.FindAllWithTag("Sign").size(), 2u);  // inactive objects are not found by tag
  EXPECT_NE(s.Find("hidden"), nullptr);            // but are by name (the console needs them)
}

TEST(SceneFind, ObjectsMarkedForDestructionAreNotFound) {
  testing::TestEngine t;
  t.Load([](Scene& s) { s.CreateObject("a"); });
  t.scene().Destroy(t.scene().Find("a"));
  EXPECT_EQ(t.scene().Find("a"), nullptr);
}

TEST(SceneFind, RenamedAndRetaggedObjectsAreFoundByTheirNewWordsInSceneOrder) {
  testing::TestEngine t;
  t.Load([](Scene& s) {
    s.CreateObject("first")->set_tag("Pickup");
    s.CreateObject("coin");
  });
  Scene& s = t.scene();
  GameObject* first = s.Find("first");
  first->set_name("coin");  // older than the other coin: it comes first
  first->set_tag("Player");
  EXPECT_EQ(s.Find("first"), nullptr);
  EXPECT_EQ(s.Find("coin"), first);
  EXPECT_EQ(s.FindAll("coin").size(), 2u);
  EXPECT_EQ(s.FindWithTag("Pickup"), nullptr);
  EXPECT_EQ(s.FindWithTag("Player"), first);
  EXPECT_EQ(s.FindWithTag("Untagged"), s.FindAll("coin")[1]);
}

TEST(SceneFind, ManyDestroyedObjectsLeaveOnlyTheLivingInEveryList) {
  testing::TestEngine t;
  t.Load([](Scene& s) {
    for (int i = 0; i < 300; ++i) s.CreateObject("crate", s.CreateObject("stack"))->set_tag("Box");
  });
  Scene& s = t.scene();
  std::vector<GameObject*> stacks = s.FindAll("stack");
  ASSERT_EQ(stacks.size(), 300u);
  // Destroyed a few per frame, past the point where the scene tidies its lists.
  for (size_t i = 0; i + 1 < stacks.size(); ++i) {
    s.Destroy(stacks[i]);
    if (i % 7 == 0) t.Step();
  }
  t.Step();
  size_t live = 0;
  for (GameObject* o : s.objects()) {
    EXPECT_FALSE(o->destroy_pending());
    ++live;
  }
  EXPECT_EQ(live, 2u);
  EXPECT_EQ(s.object_count(), 2u);
  EXPECT_EQ(s.Find("stack"), stacks.back());
  EXPECT_EQ(s.Find("stack/crate")->parent(), stacks.back());
  EXPECT_EQ(s.FindAllWithTag("Box").size(), 1u);
  s.CreateObject("stack");
  EXPECT_EQ(s.Find("stack"), stacks.back());  // the older of the two
}

struct Counter : Component {
  static constexpr const char* kTypeName = "Counter";
  int updates = 0;
  void Update() override { ++updates; }
};

// Every frame destroys the oldest leaf and creates two more, from inside Update.
struct Churn : Component {
  static constexpr const char* kTypeName = "Churn";
  int frames = 0;
  void Update() override {
    ++frames;
    std::vector<GameObject*> leaves = scene().FindAll("leaf");
    if (!leaves.empty()) scene().Destroy(leaves.front());
    scene().CreateObject("leaf")->AddComponent<Counter>();
    scene().CreateObject("leaf")->AddComponent<Counter>();
  }
};

TEST(SceneLists, AddingAndRemovingInsideCallbacksIsSafe) {
  testing::TestEngine t;
  t.Load([](Scene& s) { s.CreateObject("root")->AddComponent<Churn>(); });
  t.Run(0.5);
  const int frames = t.scene().Find("root")->GetComponent<Churn>()->frames;
  EXPECT_EQ(frames, 31);
  const auto leaves = t.scene().FindAll("leaf");
  EXPECT_EQ(static_cast<int>(leaves.size()), frames + 1);
  // The newest pair was made this frame and has not updated; the oldest survivors have.
  EXPECT_EQ(leaves.back()->GetComponent<Counter>()->updates, 0);
  EXPECT_GT(leaves.front()->GetComponent<Counter>()->updates, 0);
}

}  // namespace
}  // namespace zv
