// Part drops, hidden packs, the part-found panel and the pack counter.
#include <gtest/gtest.h>

#include <set>

#include "garage/drop_object.h"
#include "garage/secretpack.h"
#include "garage_world.h"
#include "scenes/city/city_plan.h"

namespace zv::game::testing {
namespace {

using G = Garage_controller;

// Makes a new object on each call, carrying just the tag that the drop looks at.
GameObject* Visitor(GarageRun& r, const char* tag) {
  GameObject* o = r.engine.scene().CreateObject(std::string("visitor_") + tag);
  o->set_tag(tag);
  return o;
}

// Calls the trigger handler directly, so no physics or movement is involved. The drop must still
// be in the scene: the result of Find is used unchecked.
void Touch(GarageRun& r, const std::string& drop, const char* tag) {
  r.Find(drop)->GetComponent<Drop_object>()->TriggerEnter(*Visitor(r, tag));
}

void Collect(GarageRun& r, int pack) {
  r.Find("secretpack_" + std::to_string(pack))->GetComponent<secretpack>()->Collect();
}

TEST(Drops, TheCityHasSixDropsWithTheirIdentifiersOnLand) {
  GarageWorld w;
  GarageRun& r = w.Start();
  const std::pair<const char*, int> drops[] = {{"Drop_wheel03", 1},   {"Drop_wheel04", 2},
                                               {"Drop_wheel05", 3},   {"Drop_spoiler02", 4},
                                               {"Drop_spoiler03", 5}, {"Drop_wheel06", 6}};
  for (auto [name, id] : drops) {
    GameObject* o = r.Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->GetComponent<Drop_object>()->idetificator, id);
    // The city plan is flat, so only x and z are asked about and the height is left out.
    const Vec3 p = o->transform().position();
    EXPECT_FALSE(city::TheCityPlan().IsWater({p.x, p.z})) << name;
  }
}

TEST(Drops, APartDropUnlocksItsItemAndShowsItsPictureForFiveSeconds) {
  GarageWorld w;
  GarageRun& r = w.Start();
  Touch(r, "Drop_wheel04", "Player");
  EXPECT_EQ(r.Find("image_drop_panel")->GetComponent<UiImage>()->sprite, r.garage().wheel04sprite);
  EXPECT_TRUE(w.store->HasKey("unlock_wheel4_save"));
  // The flag reads the other way round from its name: true means still locked, false means
  // unlocked. Identifier 4 in a later test likewise turns unlock_spoiler[2] to false and leaves
  // [3] true.
  EXPECT_FALSE(r.tuning().unlock_wheel[4]);
  r.Step();
  EXPECT_EQ(r.Find("Drop_wheel04"), nullptr);
  EXPECT_TRUE(r.Shown("ui_panel_find_drop"));
  // The panel stays for 5 s: it is still there after 4.8 s and one step, and gone 0.3 s later.
  r.Run(4.8);
  EXPECT_TRUE(r.Shown("ui_panel_find_drop"));
  r.Run(0.3);
  EXPECT_FALSE(r.Shown("ui_panel_find_drop"));
  r.OpenGarage(4);
  EXPECT_TRUE(r.Shown("Button_select_wheel4"));
  EXPECT_TRUE(r.Shown("panel_cost_in_wheel4"));
  EXPECT_FALSE(r.Shown("Image_block_corner_wheel4"));
  // Gone for good: the next start removes it again.
  GarageRun& again = w.Start();
  again.Step();
  EXPECT_EQ(again.Find("Drop_wheel04"), nullptr);
  EXPECT_NE(again.Find("Drop_wheel05"), nullptr);
}

TEST(Drops, OnlyThePlayerAndTheCarCollect) {
  GarageWorld w;
  GarageRun& r = w.Start();
  // A passer-by's tag leaves the drop in place and opens no panel; the same drop can still be
  // taken by the car below.
  Touch(r, "Drop_spoiler02", "Human");
  r.Step();
  EXPECT_NE(r.Find("Drop_spoiler02"), nullptr);
  EXPECT_FALSE(r.garage().panelDropActive);
  Touch(r, "Drop_spoiler02", "Vehicle");
  r.Step();
  EXPECT_EQ(r.Find("Drop_spoiler02"), nullptr);
  EXPECT_FALSE(r.tuning().unlock_spoiler[2]);
  EXPECT_TRUE(r.tuning().unlock_spoiler[3]);
}

TEST(Drops, AnUnknownIdentifierUnlocksNothingAndShowsNoPanel) {
  GarageWorld w;
  GarageRun& r = w.Start();
  // The drops use identifiers 1 to 6, so 9 matches no item. The drop is used up all the same, but
  // wheel 3 stays locked (true) and no panel opens.
  r.Find("Drop_wheel03")->GetComponent<Drop_object>()->idetificator = 9;
  Touch(r, "Drop_wheel03", "Player");
  r.Step();
  EXPECT_EQ(r.Find("Drop_wheel03"), nullptr);
  EXPECT_FALSE(r.Shown("ui_panel_find_drop"));
  EXPECT_TRUE(r.tuning().unlock_wheel[3]);
}

TEST(Drops, ASecondPartWhileThePanelShowsChangesThePictureOnly) {
  GarageWorld w;
  GarageRun& r = w.Start();
  r.garage().GiveDropToMe(1);
  r.Run(3);
  r.garage().GiveDropToMe(5);
  EXPECT_EQ(r.Find("image_drop_panel")->GetComponent<UiImage>()->sprite,
            r.garage().spoiler03sprite);
  // 3 + 2.1 is 5.1 s after the first part. The panel closes on that first timer; had the second
  // part started it again, it would stay up until 8 s.
  r.Run(2.1);
  EXPECT_FALSE(r.Shown("ui_panel_find_drop"));
}

TEST(Packs, TheCityHidesTwentyPacksWithDistinctNumbers) {
  GarageWorld w;
  GarageRun& r = w.Start();
  // A set folds equal numbers together, so a number used twice among twenty packs would bring the
  // size below 20.
  std::set<int> numbers;
  for (GameObject* o : r.engine.scene().objects()) {
    if (auto* p = o->GetComponent<secretpack>()) {
      numbers.insert(p->pack_nomber);
      const Vec3 at = o->transform().position();
      EXPECT_FALSE(city::TheCityPlan().IsWater({at.x, at.z})) << o->name();
    }
  }
  EXPECT_EQ(numbers.size(), 20u);
}

TEST(Packs, MilestonesAtOneTenAndTwenty) {
  GarageWorld w;
  GarageRun& r = w.Start();
  // The balance is static, so it is set to zero here and the rewards can be read off directly.
  G::moneys = 0;
  Collect(r, 1);
  // G::secretpack is the number of packs found; the bare name secretpack is the component class on
  // each pack.
  EXPECT_EQ(G::secretpack, 1);
  EXPECT_EQ(UIGame_promt::prompt_nomber, 7);
  EXPECT_TRUE(UIGame_promt::prompt_active);
  EXPECT_EQ(w.store->GetInt("secretpack_save"), 1);
  EXPECT_TRUE(w.store->HasKey("check_get_secretpack_1"));
  // Packs between the milestones add to the count and pay nothing. The tenth pays 3000 and the
  // twentieth 3000 more, which makes the 6000 below.
  for (int p = 2; p <= 9; ++p) Collect(r, p);
  EXPECT_EQ(G::moneys, 0);
  Collect(r, 10);
  EXPECT_EQ(UIGame_promt::prompt_nomber, 8);
  EXPECT_EQ(G::moneys, 3000);
  for (int p = 11; p <= 19; ++p) Collect(r, p);
  // Nineteen packs are not enough; the nitro comes with the twentieth.
  EXPECT_FALSE(Nitro::nitro_unlocked);
  Collect(r, 20);
  EXPECT_EQ(UIGame_promt::prompt_nomber, 9);
  EXPECT_EQ(G::moneys, 6000);
  EXPECT_TRUE(Nitro::nitro_unlocked);
  EXPECT_TRUE(w.store->HasKey("nitro_unlocked"));
  // The reward is in memory but must not be in the store yet. Either no key at all or an older
  // amount will do.
  EXPECT_FALSE(w.store->HasKey("moneys_save") && w.store->GetInt("moneys_save") == 6000);
}

TEST(Packs, ACollectedPackStaysGoneAndTheCountStays) {
  GarageWorld w;
  GarageRun& r = w.Start();
  auto* seven = r.Find("secretpack_7")->GetComponent<secretpack>();
  seven->Collect();
  seven->Collect();  // the player and the car in one step: counted once
  EXPECT_EQ(G::secretpack, 1);
  // A new start over the same store: the pack's own key keeps it away, and the saved total brings
  // the count back to 1.
  GarageRun& again = w.Start();
  again.Step();
  EXPECT_EQ(again.Find("secretpack_7"), nullptr);
  EXPECT_NE(again.Find("secretpack_8"), nullptr);
  EXPECT_EQ(G::secretpack, 1);
  again.OpenGarage();
  EXPECT_TRUE(again.Shown("secretpack_panel"));
  EXPECT_EQ(again.Text("text_count_secretpack"), "1/20");
}

TEST(Packs, AStoredFullCollectionShowsTheCompletePanelAndUnlocksTheNitro) {
  GarageWorld w;
  // Stored before the start, because the count is read while the city starts. Only the total is
  // written, with no nitro key, so the key checked below must come from that start.
  w.store->SetInt("secretpack_save", 20);
  GarageRun& r = w.Start();
  EXPECT_TRUE(Nitro::nitro_unlocked);
  EXPECT_TRUE(w.store->HasKey("nitro_unlocked"));
  r.OpenGarage();
  EXPECT_TRUE(r.Shown("secretpack_panel_comlete"));
  EXPECT_FALSE(r.Shown("secretpack_panel"));
  EXPECT_EQ(r.Text("text_count_secretpack"), "20/20");
}

TEST(Packs, APackSpinsAtFiftyDegreesASecond) {
  GarageWorld w;
  GarageRun& r = w.Start();
  auto* pack = r.Find("secretpack_3")->GetComponent<secretpack>();
  const float start = pack->rotate_y;
  r.Run(1.0);
  // Measured from the starting angle, whatever it is. 1.5 degrees equals 0.03 s of spinning, so a
  // frame more or less does not fail the test.
  EXPECT_NEAR(pack->rotate_y - start, 50.0f, 1.5f);
}

}  // namespace
}  // namespace zv::game::testing
