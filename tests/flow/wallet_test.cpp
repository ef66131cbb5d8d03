// The wallet's one owner: a payment is all or nothing, stored at once; unstored earnings
// wait for the periodic save.
#include "flow/wallet.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/log.h"
#include "platform/store/store.h"

namespace zv::game {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The balances are static and outlive a test, so each test starts by setting them to zero and
// opening an empty store. The log is declared before the store so that it is destroyed after it.
struct WalletTest : ::testing::Test {
  WalletTest() {
    log.SilenceStderr();
    store = Store::OpenInMemory(log);
    Wallet::moneys = 0;
    Wallet::gold_parts = 0;
  }
  Log log;
  std::unique_ptr<Store> store;
};

TEST_F(WalletTest, APaymentTakesBothCurrenciesOrNeither) {
  struct Case {
    int32_t money, parts;
    Purse price;
    bool paid;
  };
  // The second case is one gold part short and the third one unit of money short; neither may
  // touch the other currency. A price of zero counts as paid and is stored like any other payment.
  const Case cases[] = {
      {1000, 2, {1000, 2}, true},
      {1000, 1, {1000, 2}, false},
      {999, 5, {1000, 0}, false},
      {5, 0, {0, 0}, true},
  };
  for (const Case& c : cases) {
    // Clears the keys of the case before, so HasKey below speaks for this payment alone.
    store->DeleteAll();
    Wallet::moneys = c.money;
    Wallet::gold_parts = c.parts;
    EXPECT_EQ(Wallet::Spend(*store, c.price), c.paid) << c.money << " " << c.parts;
    const int32_t money = c.paid ? c.money - c.price.money : c.money;
    const int32_t parts = c.paid ? c.parts - c.price.parts : c.parts;
    EXPECT_EQ(Wallet::moneys, money);
    EXPECT_EQ(Wallet::gold_parts, parts);
    EXPECT_EQ(store->HasKey("moneys_save"), c.paid);
    if (c.paid) {
      EXPECT_EQ(store->GetInt("goldparts_save"), parts);
    }
  }
}

TEST_F(WalletTest, EarningsStopAtTheCeilingAndAreStoredOnlyWhenAsked) {
  // Only 10 below the limit, so a plain addition of 3000 would overflow; the balance stops at kMax
  // instead.
  Wallet::moneys = kMax - 10;
  Wallet::EarnUnstored(3000);
  EXPECT_EQ(Wallet::moneys, kMax);
  EXPECT_FALSE(store->HasKey("moneys_save"));
  Wallet::moneys = 40;
  Wallet::Earn(*store, 60);
  EXPECT_EQ(store->GetInt("moneys_save"), 100);
  // Earning money stores the money key only.
  EXPECT_FALSE(store->HasKey("goldparts_save"));
  Wallet::gold_parts = kMax;
  Wallet::EarnParts(*store, 1);
  EXPECT_EQ(store->GetInt("goldparts_save"), kMax);
}

TEST_F(WalletTest, LoadReadsANegativeBalanceAsZeroAndSaveWritesBoth) {
  store->SetInt("moneys_save", -5);
  store->SetInt("goldparts_save", 7);
  Wallet::Load(*store);
  EXPECT_EQ(Wallet::moneys, 0);
  EXPECT_EQ(Wallet::gold_parts, 7);
  Wallet::moneys = 12;
  Wallet::Save(*store);
  EXPECT_EQ(store->GetInt("moneys_save"), 12);
  EXPECT_EQ(store->GetInt("goldparts_save"), 7);
}

}  // namespace
}  // namespace zv::game
