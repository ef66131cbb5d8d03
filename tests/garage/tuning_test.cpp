// The tuning catalogue and its application to both cars.
#include <gtest/gtest.h>

#include "garage_world.h"
#include "platform/carkit/wheel_collider.h"
#include "platform/render/mesh_renderer.h"

namespace zv::game::testing {
namespace {

using G = Garage_controller;

const char* kColliders[] = {"wheel_FRWheelCollider", "wheel_FLWheelCollider",
                            "wheel_BRWheelCollider", "wheel_BLWheelCollider"};

// Looks below the driven car and not in the whole scene. Nothing is checked for null, so the child
// and its collider must exist.
float Travel(GarageRun& r, const char* collider) {
  return r.Find("main_game_car")
      ->FindChild(collider)
      ->GetComponent<WheelCollider>()
      ->suspension_distance;
}

// The balance equals the price, so it falls to exactly 0. The set can then be fitted a second time
// only if an owned set costs nothing.
TEST(Tuning, AWheelSetIsBoughtOnceThenFitsForFree) {
  GarageWorld w;
  GarageRun& r = w.Start();
  G::moneys = r.tuning().cost_wheel[2];
  r.OpenGarage(4);
  // The height is read before the purchase, because fitting makes the display car jump by 0.2 at
  // once.
  const float y = r.Find("garage_car")->transform().position().y;
  ASSERT_TRUE(r.Click("Button_select_wheel2"));
  EXPECT_EQ(G::moneys, 0);
  EXPECT_TRUE(w.store->HasKey("wheel2_purchased_save"));
  EXPECT_EQ(w.store->GetInt("my_wheels_save"), 2);
  // A purchase and a refit have different sounds, so the sound tells which of the two took place.
  EXPECT_EQ(r.sound(), r.tuning().purchased_sound);
  EXPECT_NEAR(r.Find("garage_car")->transform().position().y, y + 0.2f, 1e-4);
  EXPECT_FALSE(r.Shown("panel_cost_in_wheel2"));
  EXPECT_EQ(r.Text("text_wheel2_select"), r.tuning().select_text_eng);
  EXPECT_TRUE(r.Shown("Image_ok_corner_wheel2"));
  EXPECT_FALSE(r.Shown("Button_select_wheel2"));
  // The button of the fitted set is hidden and cannot be tapped. Set 1 has to go on first to bring
  // the button for set 2 back.
  ASSERT_TRUE(r.Click("Button_select_wheel1"));
  ASSERT_TRUE(r.Click("Button_select_wheel2"));
  EXPECT_EQ(G::moneys, 0);
  EXPECT_EQ(r.sound(), r.tuning().install_sound);
}

TEST(Tuning, NotEnoughMoneyOpensTheShopAndChangesNothing) {
  GarageWorld w;
  GarageRun& r = w.Start();
  r.OpenGarage(4);
  const float y = r.Find("garage_car")->transform().position().y;
  G::moneys = r.tuning().cost_all_colors - 1;
  // The method is called directly because the colours menu is not open, and Click refuses a button
  // that is not shown. The balance is one short of the price.
  r.tuning().button_select_color(2);
  EXPECT_TRUE(r.Shown("ui_shoppanel"));
  EXPECT_EQ(G::moneys, r.tuning().cost_all_colors - 1);
  EXPECT_EQ(r.tuning().my_color, 1);
  EXPECT_FALSE(w.store->HasKey("my_color_save"));
  // An unchanged height means that the car did not hop, as it does after a paid change.
  EXPECT_FLOAT_EQ(r.Find("garage_car")->transform().position().y, y);
}

TEST(Tuning, EveryPaidChangeIsCharged) {
  GarageWorld w;
  GarageRun& r = w.Start();
  Upgrade_tuning& t = r.tuning();
  G::moneys = 100000;
  r.OpenGarage(4);
  r.Click("button_select_menu_changecolors");
  // Colours are not kept like wheel sets. Going back to colour 2 is charged again, which makes
  // three payments here.
  for (const char* b : {"Button_select_color2", "Button_select_color3", "Button_select_color2"})
    ASSERT_TRUE(r.Click(b));
  EXPECT_EQ(G::moneys, 100000 - 3 * t.cost_all_colors);
  // The queue feeds two random paints, three numbers each in the order red, green, blue. A number
  // is divided by 100 to give its channel, so 10, 20, 30 become 0.1, 0.2, 0.3.
  r.engine.random().QueueInt(10);
  r.engine.random().QueueInt(20);
  r.engine.random().QueueInt(30);
  r.engine.random().QueueInt(99);
  r.engine.random().QueueInt(0);
  r.engine.random().QueueInt(99);
  ASSERT_TRUE(r.Click("Button_select_colorrandom"));
  EXPECT_EQ(t.car_body->color, (Color{0.1f, 0.2f, 0.3f, 1}));
  ASSERT_TRUE(r.Click("Button_select_colorrandom"));
  EXPECT_EQ(t.car_body->color, (Color{0.99f, 0.0f, 0.99f, 1}));
  EXPECT_EQ(G::moneys, 100000 - 5 * t.cost_all_colors);
  // The store keeps the drawn number 99, not the channel value 0.99, so loading has to divide
  // again.
  EXPECT_FLOAT_EQ(w.store->GetFloat("random_color_r_save"), 99);
  // The random paint is choice 5 and has no mark among the four fixed colours, so all four must be
  // off.
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(r.Shown("Image_ok_corner_color" + std::to_string(i)));
  r.Click("button_select_menu_changetinted");
  ASSERT_TRUE(r.Click("Button_select_tinted90"));
  ASSERT_TRUE(r.Click("Button_select_tinted0"));
  // Tinting keeps the glass black and changes only its alpha. The weakest tint still has 0.3 and
  // the strongest 0.85.
  EXPECT_EQ(t.car_glass->color, (Color{0, 0, 0, 0.3f}));
  EXPECT_EQ(G::moneys, 100000 - 5 * t.cost_all_colors - 2 * t.cost_all_tinted);

  // The random paint is back after a restart.
  GarageRun& again = w.Start();
  // The restart destroyed the first run, so r and t must not be used below this point.
  EXPECT_EQ(again.tuning().my_color, 5);
  EXPECT_EQ(again.tuning().car_body->color, (Color{0.99f, 0.0f, 0.99f, 1}));
}

TEST(Tuning, BothCarsShareThePaintAndGlass) {
  GarageWorld w;
  GarageRun& r = w.Start();
  const Upgrade_tuning& t = r.tuning();
  // The pointers are compared, not the colours. Both cars use the same material object, so one
  // write to its colour repaints both and nothing has to be copied.
  EXPECT_EQ(r.Find("main_game_car")->GetComponent<MeshRenderer>()->shared_material, t.car_body);
  EXPECT_EQ(r.Find("garage_car_body")->GetComponent<MeshRenderer>()->shared_material, t.car_body);
  EXPECT_EQ(r.Find("garage_car_windows")->GetComponent<MeshRenderer>()->shared_material,
            t.car_glass);
}

TEST(Tuning, OutOfRangeStoredChoicesAreBroughtIntoRange) {
  struct Case {
    int stored;
    int color;
  };
  for (Case c : {Case{7, 5}, Case{0, 1}}) {
    GarageWorld w;
    w.store->SetInt("my_color_save", c.stored);
    w.store->SetInt("my_tinted_save", 9);
    w.store->SetInt("my_spoiler_save", -2);
    GarageRun& r = w.Start();
    EXPECT_EQ(r.tuning().my_color, c.color);
    EXPECT_EQ(r.tuning().my_tinted, 3);
    EXPECT_EQ(r.tuning().my_spoiler, 1);
    EXPECT_EQ(r.tuning().car_glass->color.a, 0.85f);
    // Choice 5 takes its colour from the saved random channels. None are stored here, so they
    // count as 0 and the body is black. Choice 1 comes from the colour table.
    const Color expected = c.color == 5 ? Color{0, 0, 0, 1} : r.tuning().car_color[1];
    EXPECT_EQ(r.tuning().car_body->color, expected);
    // Clamping changes the value in memory only, and the store keeps 7 or 0 as it was.
    EXPECT_EQ(w.store->GetInt("my_color_save"), c.stored);
  }
}

// A wheel choice outside 1..6 shows the clamped set alone on both cars, not all six.
TEST(Tuning, AnOutOfRangeWheelChoiceShowsOnlyTheClampedSet) {
  // Values above the range go to set 6 and values below it to set 1, so 9 gives 6 while 0 and -4
  // both give 1.
  for (auto [stored, set] : {std::pair{9, 6}, std::pair{0, 1}, std::pair{-4, 1}}) {
    GarageWorld w;
    w.store->SetInt("my_wheels_save", stored);
    GarageRun& r = w.Start();
    r.OpenGarage(4);
    EXPECT_EQ(r.tuning().my_wheels, set) << stored;
    for (int s = 1; s <= 6; ++s) {
      // The first name is the wheel group on the display car, the second the front left wheel on
      // the driven car. Both must follow the same choice.
      EXPECT_EQ(r.Shown("garage_group_wheels" + std::to_string(s)), s == set) << stored << s;
      EXPECT_EQ(r.Shown("game_wheel_0" + std::to_string(s) + "_FL"), s == set) << stored << s;
    }
    EXPECT_EQ(w.store->GetInt("my_wheels_save"), stored);
  }
}

TEST(Tuning, SuspensionSetsTheDisplayBodyAndAllFourColliders) {
  struct Case {
    const char* button;
    float body_y, travel;
  };
  GarageWorld w;
  GarageRun& r = w.Start();
  G::moneys = 10000;
  r.OpenGarage(4);
  r.Click("button_select_menu_changesuspens");
  // Neutral comes last, so its row passes only if the body is brought back from 0.61 and the
  // travel from 0.56. Only the height of the body differs between the rows.
  for (Case c : {Case{"Button_select_suspens_down", 0.35f, 0.1f},
                 Case{"Button_select_suspens_up", 0.61f, 0.56f},
                 Case{"Button_select_suspens_neutral", 0.5f, 0.36f}}) {
    ASSERT_TRUE(r.Click(c.button)) << c.button;
    EXPECT_EQ(r.Find("garage_car_body")->transform().local_position(),
              (Vec3{-0.06f, c.body_y, 0.121f}));
    for (const char* wc : kColliders) EXPECT_FLOAT_EQ(Travel(r, wc), c.travel) << c.button << wc;
  }
}

TEST(Tuning, AWheelSetShowsExactlyItsWheelsOnBothCars) {
  GarageWorld w;
  // Set 4 is locked in a new game and its button hidden. The first key unlocks it, and the second
  // marks it as owned so that fitting it needs no money.
  w.store->SetInt("unlock_wheel4_save", 1);
  w.store->SetInt("wheel4_purchased_save", 1);
  GarageRun& r = w.Start();
  r.OpenGarage(4);
  ASSERT_TRUE(r.Click("Button_select_wheel4"));
  int shown = 0;
  for (int set = 1; set <= 6; ++set) {
    for (const char* c : {"FL", "FR", "BL", "BR"}) {
      const bool on = r.Shown("game_wheel_0" + std::to_string(set) + "_" + c);
      // A bool adds 0 or 1, so the sum over six sets and four corners must end at 4, one full set.
      shown += on;
      EXPECT_EQ(on, set == 4);
    }
    EXPECT_EQ(r.Shown("garage_group_wheels" + std::to_string(set)), set == 4);
  }
  EXPECT_EQ(shown, 4);
  // Each set is its own wheel.
  const auto* four = r.Find("game_wheel_04_FL")->GetComponent<MeshRenderer>();
  const auto* one = r.Find("game_wheel_01_FL")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(four && one);
  // Different meshes show that the sets are different wheels and not one wheel under several
  // names.
  EXPECT_NE(four->mesh, one->mesh);
}

TEST(Tuning, LocksHideTheButtonUntilThePartIsFoundAndPurchasesSurviveARestart) {
  GarageWorld w;
  GarageRun& r = w.Start();
  r.OpenGarage(4);
  EXPECT_FALSE(r.Shown("Button_select_wheel3"));
  EXPECT_TRUE(r.Shown("Image_block_corner_wheel3"));
  r.Click("button_select_menu_changespoiler");
  EXPECT_FALSE(r.Shown("Button_select_spoiler2"));
  EXPECT_TRUE(r.Shown("Button_select_spoiler1"));
  G::moneys = r.tuning().cost_spoiler[1];
  ASSERT_TRUE(r.Click("Button_select_spoiler1"));
  EXPECT_TRUE(r.Shown("game_car_spoiler1"));
  EXPECT_TRUE(r.Shown("garage_car_spoiler1"));
  EXPECT_FALSE(r.Shown("game_car_spoiler2"));
  ASSERT_TRUE(r.Click("Button_select_nospoiler"));
  EXPECT_FALSE(r.Shown("game_car_spoiler1"));

  // This drop unlocks wheel set 3 but does not buy it. After the refresh the button appears and
  // the lock goes, while the price panel stays.
  r.garage().GiveDropToMe(1);
  r.tuning().InsertAllParametrs();
  r.Click("button_select_menu_changewheels");
  EXPECT_TRUE(r.Shown("Button_select_wheel3"));
  EXPECT_TRUE(r.Shown("panel_cost_in_wheel3"));
  EXPECT_FALSE(r.Shown("Image_block_corner_wheel3"));

  GarageRun& again = w.Start();
  again.OpenGarage(4);
  again.Click("button_select_menu_changespoiler");
  EXPECT_FALSE(again.Shown("panel_cost_in_spoiler1"));
  // The balance is cleared after the restart, because the start loads it from the store. With no
  // money, the tap can succeed only through the saved purchase.
  G::moneys = 0;
  ASSERT_TRUE(again.Click("Button_select_spoiler1"));
  // Choice 1 means no spoiler, so the spoiler numbered 1 in the button's name is stored as choice
  // 2.
  EXPECT_EQ(again.tuning().my_spoiler, 2);
  again.Click("button_select_menu_changewheels");
  EXPECT_TRUE(again.Shown("Button_select_wheel3"));
  EXPECT_FALSE(again.Shown("Button_select_wheel4"));
}

TEST(Tuning, TheDisplayCarHopsAndSettlesBackOnTheFloor) {
  GarageWorld w;
  GarageRun& r = w.Start();
  GameObject* car = r.Find("garage_car");
  const float floor = car->transform().position().y;
  EXPECT_FLOAT_EQ(floor, 20.0f);
  r.tuning().DapCar();
  // The lift takes effect inside the call, before any frame runs. The way down needs frames, and
  // half a second must bring the car back to exactly its starting height.
  EXPECT_NEAR(car->transform().position().y, floor + 0.2f, 1e-4);
  r.Run(0.5);
  EXPECT_FLOAT_EQ(car->transform().position().y, floor);
}

}  // namespace
}  // namespace zv::game::testing
