/*
 * Buys houses in a running city and checks what follows: button labels, dialogue texts, saved
 * values, the garage controller's request flags and the sale object's own parts. Tests fill the
 * store before the city starts, then act on a house_sale through trigger calls, a click on its
 * button or a direct ButtonBuyHouse call. The balance and the prompt state are statics, so they
 * belong to the process and not to one CityWorld; the store is what carries a purchase over to a
 * second engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "realestate/city_world.h"
#include "realestate/realestate_texts.h"

namespace zv::game {
namespace {

using testing::CityRun;
using testing::CityWorld;

// Builds a path below one house's interface root: 2 and "/UI_dealer_dialog" give
// "ui_house_sale_02/UI_dealer_dialog". The zero is literal, so this suits single-digit numbers
// only.
std::string Ui(int n, const char* rest) {
  std::string s = "ui_house_sale_0";
  s += std::to_string(n);
  s += rest;
  return s;
}

// The offer has been made: the houses are on sale from the first frame.
CityRun& OnSale(CityWorld& w, int moneys, float language = 0, const char* name = "Alex") {
  // These go into the store before Start so that the city comes up with them. Any further key a
  // test needs must likewise be set before it calls OnSale.
  w.store->SetInt("sentence_buy_house_save", 1);
  w.store->SetInt("moneys_save", moneys);
  // The tests expect English texts for 0 and Russian ones for 1.
  w.store->SetFloat("language", language);
  w.store->SetString("playername_save", name);
  CityRun& c = w.Start();
  c.Step();  // the sale objects' own first frame
  return c;
}

// The starting balance for one house, the label its button must then show, and whether a click
// completes the sale.
struct PriceCase {
  int house;
  int balance;
  bool buys;
  const char* label;
};

class HousePriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(HousePriceTest, ExactPriceBuysAndOneShortOnlyClicks) {
  const PriceCase p = GetParam();
  CityWorld w;
  CityRun& c = OnSale(w, p.balance);
  house_sale* h = c.house(p.house);
  ASSERT_NE(h, nullptr);
  const std::string button = Ui(p.house, "/UI_game_buttonBuyHouse");
  const std::string label = button + "/UI_game_buttonBuyHouse_text";
  // The car goes first: its presence alone must not raise the button, so the button seen next is
  // due to the player.
  h->TriggerStay(*c.car());
  EXPECT_FALSE(c.Shown(button.c_str()));
  h->TriggerStay(*c.player());
  ASSERT_TRUE(c.Shown(button.c_str()));
  EXPECT_EQ(c.Text(label.c_str()), p.label);

  auto* audio = h->gameObject()->GetComponent<AudioSource>();
  ASSERT_TRUE(c.Click(button.c_str()));
  // The same name serves twice: "purchased_house2" is the scene object shown after the sale, and
  // with "_save" added it is the store key.
  const std::string owned = "purchased_house" + std::to_string(p.house);
  const std::string key = owned + "_save";
  // A refused click still gives a sound and leaves the button up, but balance, store, scene and
  // prompt must stay untouched.
  if (!p.buys) {
    EXPECT_EQ(audio->clip, "click");
    EXPECT_EQ(audio->play_count(), 1);
    EXPECT_EQ(Garage_controller::moneys, p.balance);
    EXPECT_FALSE(w.store->HasKey(key));
    EXPECT_FALSE(c.Shown(owned.c_str()));
    EXPECT_FALSE(UIGame_promt::prompt_active);
    EXPECT_TRUE(c.Shown(button.c_str()));
    return;
  }
  EXPECT_EQ(Garage_controller::moneys, p.balance - realestate_texts::HousePrice(p.house));
  EXPECT_EQ(w.store->GetInt("moneys_save"), Garage_controller::moneys);
  EXPECT_EQ(w.store->GetInt(key), 1);
  Garage_controller* g = c.garage();
  const bool flags[3] = {g->add_money_forPurchaseHouse1, g->add_money_forPurchaseHouse2,
                         g->add_money_forPurchaseHouse3};
  // Exactly one flag may be up, the one for the house just bought.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(flags[n - 1], n == p.house) << n;
  EXPECT_TRUE(c.Shown(owned.c_str()));
  EXPECT_EQ(audio->clip, "buy_house");
  EXPECT_FALSE(h->gameObject()->GetComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(h->gameObject()->FindChild("mission_round")->activeSelf());
  EXPECT_FALSE(c.Shown(button.c_str()));
  EXPECT_EQ(c.Text(Ui(p.house, "/UI_dealer_dialog/text_dialog").c_str()),
            "Great deal, here are your keys. Good by Alex!");
  EXPECT_TRUE(UIGame_promt::prompt_active);
  EXPECT_TRUE(UIGame_promt::prompt_stopactive);
  // Houses 1, 2 and 3 ask for prompts 3, 4 and 5.
  EXPECT_EQ(UIGame_promt::prompt_nomber, 2 + p.house);
  // The call reaches the component directly, past the disabled collider, so the handler itself has
  // to refuse a sold house.
  h->TriggerStay(*c.player());  // sold: no button again
  EXPECT_FALSE(c.Shown(button.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Prices, HousePriceTest,
                         ::testing::Values(PriceCase{1, 10000, true, "Buy for 10,000"},
                                           PriceCase{1, 9999, false, "Not enough money"},
                                           PriceCase{2, 7000, true, "Buy for 7,000"},
                                           PriceCase{2, 6999, false, "Not enough money"},
                                           PriceCase{3, 4000, true, "Buy for 4,000"},
                                           PriceCase{3, 3999, false, "Not enough money"}));

TEST(HouseSaleTest, LabelFollowsTheBalanceWhileThePlayerStandsThere) {
  CityWorld w;
  CityRun& c = OnSale(w, 3990, 1);
  const std::string label = Ui(3, "/UI_game_buttonBuyHouse/UI_game_buttonBuyHouse_text");
  c.house(3)->TriggerStay(*c.player());
  EXPECT_EQ(c.Text(label.c_str()), "Не хватает денег");
  // Only the live static changes, 3990 + 10 = 4000, so the next TriggerStay must work the label
  // out again from it.
  Garage_controller::moneys += 10;  // a coin
  c.house(3)->TriggerStay(*c.player());
  EXPECT_EQ(c.Text(label.c_str()), "Купить за 4,000");
  c.house(3)->TriggerExit(*c.player());
  EXPECT_FALSE(c.Shown(Ui(3, "/UI_game_buttonBuyHouse").c_str()));
}

TEST(HouseSaleTest, SoldHouseStaysWithItsDealTextUntilTheCameraIsFortyMetresAway) {
  CityWorld w;
  CityRun& c = OnSale(w, 5000);
  house_sale* h = c.house(3);
  GameObject* o = h->gameObject();
  c.CameraFrom(o, 10);
  c.Run(0.6);
  EXPECT_TRUE(c.Shown(Ui(3, "/UI_dealer_dialog").c_str()));
  h->ButtonBuyHouse();
  c.CameraFrom(o, 30);
  c.Run(8);
  // Eight seconds at thirty metres must not remove the sold house. It is looked up afresh, since h
  // must not be used once the house may be gone.
  ASSERT_NE(c.house(3), nullptr);
  c.CameraFrom(o, 41);
  c.Run(2.55);
  EXPECT_EQ(c.house(3), nullptr);
  // The button must have left the scene altogether, while for the dialogue it is enough not to be
  // shown.
  EXPECT_EQ(c.Find(Ui(3, "/UI_game_buttonBuyHouse").c_str()), nullptr);
  EXPECT_FALSE(c.Shown(Ui(3, "/UI_dealer_dialog").c_str()));
  EXPECT_TRUE(c.Shown("purchased_house3"));
}

TEST(HouseSaleTest, SellerOffersEachHouseInTheChosenLanguage) {
  CityWorld w;
  CityRun& c = OnSale(w, 0, 1, "Ира");
  EXPECT_EQ(c.Text(Ui(2, "/UI_dealer_dialog/text_dialog").c_str()),
            "Рад тебя видеть Ира! Центр города и отличная транспортная доступность. Эта квартира "
            "продается за 7,000. Каждую минуту пока ты в игре она будет приносить тебе 60 денег.");
  CityWorld w2;
  CityRun& c2 = OnSale(w2, 0, 0, "Ira");
  EXPECT_EQ(c2.Text(Ui(3, "/UI_dealer_dialog/text_dialog").c_str()),
            "I'm glad to see you Ira! Hmm, this is for not rich people, a dorm room for 4000. "
            "Every minute you are in the game, it will bring you 40 money.");
}

// The name must pass through as plain data: were it ever used as a format string, %s, %n or {0}
// would be interpreted instead of shown.
TEST(HouseSaleTest, NameWithFormatCharactersQuotesAndCyrillicShowsAsTyped) {
  const char* name = "%s%n{0} \"Ёж\" 'o'";  // 16 characters: as long as the field takes
  CityWorld w;
  w.store->SetInt("sexual_character", 1);
  CityRun& c = OnSale(w, 20000, 0, name);
  EXPECT_EQ(c.Text(Ui(1, "/UI_dealer_dialog/text_dialog").c_str()),
            std::string("I'm glad to see you ") + name +
                "! Do you prefer country life? This excellent two-floor house sells for only "
                "10,000. Every minute you are in the game, it will bring you 100 money.");
  EXPECT_EQ(c.Text("table_purchased_house_1"), std::string("House owner: ") + name);
  EXPECT_EQ(c.Text("table_purchased_house_3"), std::string("Room No.4 Owner ") + name);
  c.house(1)->ButtonBuyHouse();
  EXPECT_EQ(c.Text(Ui(1, "/UI_dealer_dialog/text_dialog").c_str()),
            std::string("Great deal, here are your keys. Good by ") + name + "!");
}

TEST(HouseSaleTest, BuyingAllThreeRaisesAllThreeRentRequestsAndTheyReturnAfterARestart) {
  CityWorld w;
  {
    CityRun& c = OnSale(w, 21000);
    c.house(1)->ButtonBuyHouse();
    c.house(2)->ButtonBuyHouse();
    c.house(3)->ButtonBuyHouse();
    // 10,000 + 7,000 + 4,000 uses up the 21,000 exactly.
    EXPECT_EQ(Garage_controller::moneys, 0);
    EXPECT_EQ(w.store->GetInt("moneys_save"), 0);
    EXPECT_TRUE(c.garage()->add_money_forPurchaseHouse1);
    EXPECT_TRUE(c.garage()->add_money_forPurchaseHouse2);
    EXPECT_TRUE(c.garage()->add_money_forPurchaseHouse3);
    EXPECT_EQ(UIGame_promt::prompt_nomber, 5);  // the last request wins
  }
  Log log;
  log.SilenceStderr();
  // A second engine on the same store stands for the restart; the flags can come back only from
  // what the purchases saved.
  Engine engine(log, *w.store);
  engine.RegisterScene(2, city::BuildCityScene);
  engine.LoadSceneNow(2);
  engine.scene().Find("house_agent")->GetComponent<houses_sentence_buy>()->Start();
  auto* g = engine.scene().Find("Garage_controller")->GetComponent<Garage_controller>();
  EXPECT_TRUE(g->add_money_forPurchaseHouse1 && g->add_money_forPurchaseHouse2 &&
              g->add_money_forPurchaseHouse3);
}

// End to end with the garage controller's rent routines, once they exist.
template <class G>
concept HasRentRoutines = requires(G g) {
  // Being a template, the concept turns false when a routine is absent, where naming it directly
  // on the class would not compile.
  g.add_moneyH_1();
  g.add_moneyH_2();
  g.add_moneyH_3();
};

TEST(HouseSaleTest, AllThreeHousesPayTwoHundredAMinute) {
  if constexpr (!HasRentRoutines<Garage_controller>) {
    GTEST_SKIP() << "the garage controller's rent routines have not landed yet";
  } else {
    CityWorld w;
    w.store->SetInt("purchased_house1_save", 1);
    w.store->SetInt("purchased_house2_save", 1);
    w.store->SetInt("purchased_house3_save", 1);
    CityRun& c = OnSale(w, 0);
    const int32_t start = Garage_controller::moneys;
    c.Run(60.05);
    // The offers promise 100, 60 and 40 a minute, 200 together; the margin of 6 allows for
    // payments falling slightly off the minute.
    EXPECT_NEAR(Garage_controller::moneys - start, 200, 6);
  }
}

}  // namespace
}  // namespace zv::game
