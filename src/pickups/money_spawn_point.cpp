#include "pickups/money_spawn_point.h"

#include "pickups/moneta.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

namespace {

// The city's points all start in one frame and wait whole seconds, so their respawns come
// in waves of a hundred coins in one frame; those past this many wait a frame each.
constexpr int kSpawnsPerFrame = 16;

bool TakeSpawnTurn(const Engine& engine) {
  static const Engine* last_engine = nullptr;
  static uint64_t last_frame = 0;
  static int taken = 0;
  if (&engine != last_engine || engine.time().frame != last_frame) {
    last_engine = &engine;
    last_frame = engine.time().frame;
    taken = 0;
  }
  return taken++ < kSpawnsPerFrame;
}

}  // namespace

void MoneySpawnPoint::Spawn() {
  if (GameObject* kept = kept_.get()) {
    kept_ = {};
    kept->transform().set_position(transform().position());
    kept->transform().set_rotation(transform().rotation());
    kept->SetActive(true);
    this_money = kept;
    // Rolling may send it straight back (Keep), so this_money is set first.
    if (auto* pickup = kept->GetComponent<moneta>()) pickup->Respawn();
    return;
  }
  if (!money_pref) return;
  this_money = scene().Instantiate(*money_pref, transform().position(), transform().rotation());
  if (auto* pickup = this_money->GetComponent<moneta>()) pickup->home = this;
}

void MoneySpawnPoint::Keep(moneta& pickup) {
  if (this_money.get() == pickup.gameObject()) this_money = {};
  kept_ = pickup.gameObject();
}

void MoneySpawnPoint::Start() {
  Spawn();
  new_spawn = false;
  StartCoroutine(Check_for_new_spawn(), "Check_for_new_spawn");
}

Routine MoneySpawnPoint::Check_for_new_spawn() {
  for (;;) {
    co_await WaitSeconds{static_cast<double>(random().Range(6, 11))};
    if (!new_spawn && !this_money) {
      new_spawn = true;
      new_spawn_timer = static_cast<float>(random().Range(0, 10));
      StartCoroutine(New_spawn_countdown(), "New_spawn_countdown");
    }
  }
}

Routine MoneySpawnPoint::New_spawn_countdown() {
  const double started = time().now;
  co_await WaitSeconds{kRespawnAfter - new_spawn_timer};
  while (!TakeSpawnTurn(engine())) co_await NextFrame{};
  // The count as the frames would have summed it; it is not reset by the spawn.
  new_spawn_timer += static_cast<float>(time().now - started);
  Spawn();
  new_spawn = false;
}

const FieldTable* MoneySpawnPoint::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(MoneySpawnPoint, this_money),
      ZV_FIELD(MoneySpawnPoint, new_spawn_timer),
      ZV_FIELD(MoneySpawnPoint, new_spawn),
  };
  return &kFields;
}

}  // namespace zv::game
