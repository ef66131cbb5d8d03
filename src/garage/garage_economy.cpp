// The garage's earning and spending beyond the shop: engine upgrades, found parts and the
// rent of owned houses.
#include <array>
#include <optional>
#include <string>

#include "flow/stored_keys.h"
#include "garage/garage_controller.h"
#include "garage/upgrade_tuning.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

// One findable part. The sprite is a pointer to a controller member, so the table can be constexpr
// while the picture is read from the live controller when the drop is given.
struct DropItem {
  bool is_spoiler;
  int number;  // wheel set or spoiler number
  const char* unlock_key;
  std::string Garage_controller::*sprite;
};

// Position fixes the identifier: entry 0 is drop 1. Reordering entries changes which part an
// identifier gives. Wheel set 6 stands last, after the spoilers, so identifier and part number
// differ: drop 4 is spoiler 2.
constexpr std::array<DropItem, 6> kDrops = {{
    {false, 3, keys::unlock_wheel3_save, &Garage_controller::wheel03sprite},
    {false, 4, keys::unlock_wheel4_save, &Garage_controller::wheel04sprite},
    {false, 5, keys::unlock_wheel5_save, &Garage_controller::wheel05sprite},
    {true, 2, keys::unlock_spoiler2_save, &Garage_controller::spoiler02sprite},
    {true, 3, keys::unlock_spoiler3_save, &Garage_controller::spoiler03sprite},
    {false, 6, keys::unlock_wheel6_save, &Garage_controller::wheel06sprite},
}};

struct Rent {
  double period;
  int32_t step;
};
constexpr Rent kRentHouse1{1.8, 3};
constexpr Rent kRentHouse2{1.0, 1};
constexpr Rent kRentHouse3{1.5, 1};

}  // namespace

void Garage_controller::button_upgrade_powerengine() {
  PlayClick();
  // The two prices are the ones ApplyLevelTables last copied from the row of the current level. A
  // failed payment leaves the level alone and opens the shop instead.
  if (!Spend(store(), {current_cost_money_upgrade_powerengine,
                       current_cost_goldparts_upgrade_powerengine})) {
    button_shop_enter();
    return;
  }
  power_engine_lvl += 1;
  store().SetInt(keys::power_engine_lvl_save, power_engine_lvl);
  Refresh();
  if (Upgrade_tuning* t = tuning()) t->DapCar();
}

void Garage_controller::button_upgrade_maxspeed() {
  PlayClick();
  if (!Spend(store(),
             {current_cost_money_upgrade_maxspeed, current_cost_goldparts_upgrade_maxspeed})) {
    button_shop_enter();
    return;
  }
  maxspeed_lvl += 1;
  store().SetInt(keys::maxspeed_lvl_save, maxspeed_lvl);
  Refresh();
  if (Upgrade_tuning* t = tuning()) t->DapCar();
}

// Tells what a drop holds without giving it; an identifier outside 1..6 yields nullopt.
std::optional<DroppedPart> PartOfDrop(int identifier) {
  if (identifier < 1 || identifier > static_cast<int>(kDrops.size())) return std::nullopt;
  const DropItem& item = kDrops[static_cast<size_t>(identifier - 1)];
  return DroppedPart{item.is_spoiler, item.number};
}

void Garage_controller::GiveDropToMe(int identifier) {
  if (identifier < 1 || identifier > static_cast<int>(kDrops.size())) return;
  const DropItem& item = kDrops[static_cast<size_t>(identifier - 1)];
  if (UiImage* image = image_drop_panel.get()) image->sprite = this->*item.sprite;
  panelDropActive = true;
  if (Upgrade_tuning* t = tuning()) {
    // Memory and store use opposite senses for a found part: the flag here becomes false, while
    // the stored key below becomes 1.
    if (item.is_spoiler) {
      t->unlock_spoiler[static_cast<size_t>(item.number)] = false;
    } else {
      t->unlock_wheel[static_cast<size_t>(item.number)] = false;
    }
  }
  store().SetInt(item.unlock_key, 1);
  log().Info(std::string("drop found: ") + item.unlock_key);
}

// Each flag is a one-time request. It is cleared once its routine is started, because the routines
// never end and a second start would pay the same rent twice over.
void Garage_controller::StartRequestedRent() {
  if (add_money_forPurchaseHouse1) {
    StartCoroutine(add_moneyH_1(), "add_moneyH_1");
    add_money_forPurchaseHouse1 = false;
  }
  if (add_money_forPurchaseHouse2) {
    StartCoroutine(add_moneyH_2(), "add_moneyH_2");
    add_money_forPurchaseHouse2 = false;
  }
  if (add_money_forPurchaseHouse3) {
    StartCoroutine(add_moneyH_3(), "add_moneyH_3");
    add_money_forPurchaseHouse3 = false;
  }
}

Routine Garage_controller::add_moneyH_1() {
  // The wait comes before the payment, so the first rent arrives one full period after the start.
  for (;;) {
    co_await WaitSeconds{kRentHouse1.period};
    EarnUnstored(kRentHouse1.step);
  }
}

Routine Garage_controller::add_moneyH_2() {
  for (;;) {
    co_await WaitSeconds{kRentHouse2.period};
    EarnUnstored(kRentHouse2.step);
  }
}

Routine Garage_controller::add_moneyH_3() {
  for (;;) {
    co_await WaitSeconds{kRentHouse3.period};
    EarnUnstored(kRentHouse3.step);
  }
}

}  // namespace zv::game
