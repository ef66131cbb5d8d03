// The wallet: Garage_controller's class-level balances (Garage_controller inherits them, so
// `Garage_controller::moneys` is this value) and the only code that changes money and gold
// parts. Every change goes through Earn, Spend or Exchange: additions stop at the 32-bit
// ceiling instead of wrapping, a payment the balance does not cover changes nothing, and
// the new balance is stored at once wherever the game stores it at once (coins, the shop,
// upgrades, tuning, houses, the advert's reward). Rent and pack bonuses are earned unstored
// and reach the store with the periodic save.
#pragma once

#include <cstdint>
#include <limits>

namespace zv {
class Store;
}

namespace zv::game {

// An amount of both currencies.
struct Purse {
  int32_t money = 0;
  int32_t parts = 0;
};

struct Wallet {
  static inline int32_t moneys = 0;
  static inline int32_t gold_parts = 0;
  static inline int32_t secretpack = 0;
  static inline int32_t secretpack_maxcount = 0;
  static inline int32_t game_quality = 0;

  // Start-up: the stored balances, a negative one read as 0.
  static void Load(const Store& store);
  // Writes both balances (the periodic and final saves).
  static void Save(Store& store);

  // Adds money (or parts) and stores that balance at once.
  static void Earn(Store& store, int64_t money);
  static void EarnParts(Store& store, int64_t parts);
  // Adds money without storing it: the periodic save takes it.
  static void EarnUnstored(int64_t money);
  // Takes `price` (both currencies together) and stores both balances, or, when the
  // wallet does not hold all of it, changes nothing and returns false.
  static bool Spend(Store& store, Purse price);
  // Takes `cost` and gives `gain` only if both can happen in full: the wallet holds the
  // cost and the gain fits under the ceiling. Otherwise nothing changes and it returns false.
  static bool Exchange(Store& store, Purse cost, Purse gain);

  // Balance plus amount, held within the 32-bit range.
  static int32_t AddSaturating(int32_t balance, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
  }
};

}  // namespace zv::game
