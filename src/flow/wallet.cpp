/*
 * Keeps both balances in class-level memory and mirrors them to the store under their keys.
 * Additions go through AddSaturating, while payments are checked in full before either balance is
 * touched, so a refusal leaves memory and store as they were.
 */
#include "flow/wallet.h"

#include <algorithm>
#include <limits>

#include "flow/stored_keys.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

constexpr int64_t kCeiling = std::numeric_limits<int32_t>::max();

bool Covers(Purse price) {
  return Wallet::moneys >= price.money && Wallet::gold_parts >= price.parts;
}

// The sum runs in 64 bits, so an oversized result is seen rather than wrapped: balance 2147483647,
// cost 1, gain 800 is refused.
bool Fits(int32_t balance, int32_t cost, int32_t gain) {
  return static_cast<int64_t>(balance) - cost + gain <= kCeiling;
}

}  // namespace

void Wallet::Load(const Store& store) {
  moneys = std::max(store.GetInt(keys::moneys_save), 0);
  gold_parts = std::max(store.GetInt(keys::goldparts_save), 0);
}

void Wallet::Save(Store& store) {
  store.SetInt(keys::moneys_save, moneys);
  store.SetInt(keys::goldparts_save, gold_parts);
}

void Wallet::Earn(Store& store, int64_t money) {
  moneys = AddSaturating(moneys, money);
  store.SetInt(keys::moneys_save, moneys);
}

void Wallet::EarnParts(Store& store, int64_t parts) {
  gold_parts = AddSaturating(gold_parts, parts);
  store.SetInt(keys::goldparts_save, gold_parts);
}

void Wallet::EarnUnstored(int64_t money) { moneys = AddSaturating(moneys, money); }

bool Wallet::Spend(Store& store, Purse price) {
  if (!Covers(price)) return false;
  moneys -= price.money;
  gold_parts -= price.parts;
  Save(store);
  return true;
}

bool Wallet::Exchange(Store& store, Purse cost, Purse gain) {
  if (!Covers(cost) || !Fits(moneys, cost.money, gain.money) ||
      !Fits(gold_parts, cost.parts, gain.parts)) {
    return false;
  }
  // The cost comes off first; at a balance of 2147483647 with cost and gain both 800, adding first
  // would overflow.
  moneys = moneys - cost.money + gain.money;
  gold_parts = gold_parts - cost.parts + gain.parts;
  Save(store);
  return true;
}

}  // namespace zv::game
