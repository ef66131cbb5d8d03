/*
 * Restores the car and the player from the store at scene start, then keeps both inside the city
 * and writes their places back at intervals. The position and rotation fields are samples that
 * stand between the transforms and the store: the Sample methods fill them, the Save methods write
 * them out, and the rescue checks read them. Start must restore before it samples, and it launches
 * the polling routines by the names Awake has exposed. Update handles the minimap icon and the
 * timers, which run on flags raised by the car teleport.
 */
#include "flow/game_controller.h"

#include <array>
#include <cmath>
#include <utility>

#include "flow/shared_state.h"
#include "flow/stored_keys.h"
#include "flow/wallet.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

// A position that is not a number or infinite is nowhere in the city: it is brought back like
// one past the edge (every comparison with NaN is false, so it would otherwise stay for good).
bool OutsideCity(const Vec3& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
  // Height only has to be finite here; falling is caught by the callers' own tests on y.
  return p.x < -500 || p.x > 2500 || p.z < -570 || p.z > 2500;
}

// A stored coordinate or yaw; one that is not finite (a hand edit, a value too large for a
// float) reads as absent, so the default applies.
float StoredFloat(const Store& s, const char* key, float fallback, float offset = 0) {
  if (!s.HasKey(key)) return fallback;
  // The offset goes on before the finite test and applies to a stored value only. With an offset
  // of 0.5 and a fallback of 20.65, a stored 20.65 gives 21.15, while a missing key gives 20.65.
  const float v = s.GetFloat(key) + offset;
  return std::isfinite(v) ? v : fallback;
}

void SetActive(const ObjectRef& ref, bool active) {
  if (GameObject* o = ref.get()) o->SetActive(active);
}

float DistanceBetween(const ObjectRef& a, const ObjectRef& b) {
  // A missing end counts as distance 0, which Check_player_and_car_distance takes as near, so it
  // keeps the teleport button hidden.
  if (!a || !b) return 0;
  return Distance(a->transform().position(), b->transform().position());
}

}  // namespace

void Game_controller::Awake() {
  // Set in Awake because Start restores and samples the player through main_game_player, and the
  // camera's target just below takes its value too.
  main_game_player = main_character_man;
  if (GameObject* cam = main_camera.get()) {
    if (auto* follow = cam->GetComponent<PlayerCamera>()) follow->target = main_game_player;
  }
  Expose("ButtonTeleportMainCar", [this] { ButtonTeleportMainCar(); });
  Expose("CarFellInWater", [this] { CarFellInWater(); });
  Expose("HornOn", [this] { HornOn(); });
  Expose("HornOff", [this] { HornOff(); });
  // StartCoroutine is called with these exact names in Start and ButtonTeleportMainCar, so a
  // rename has to be made in both places.
  ExposeRoutine("Save_money_diamond", [this] { return Save_money_diamond(); });
  ExposeRoutine("Check_player_position", [this] { return Check_player_position(); });
  ExposeRoutine("Check_player_and_car_distance",
                [this] { return Check_player_and_car_distance(); });
  ExposeRoutine("DelayHorn", [this] { return DelayHorn(); });
}

void Game_controller::RestoreCar() {
  Store& s = store();
  const float x = StoredFloat(s, keys::maincar_posX, 774.4f);
  const float y = StoredFloat(s, keys::maincar_posY, 20.65f, 0.5f);
  const float z = StoredFloat(s, keys::maincar_posZ, 1015.8f);
  const float yaw = StoredFloat(s, keys::maincar_rotY, 45.0f);
  if (GameObject* car = main_game_car.get()) {
    car->transform().set_local_position({x, y, z});
    car->transform().set_local_euler_angles({0, yaw, 0});
  }
}

// A flag of 1 puts the player at the spawn point with the car's yaw, and 0 uses the stored place;
// with another value he stays where the scene put him. If the spawn point is missing, he keeps his
// position but still takes the car's yaw.
void Game_controller::RestorePlayer(int incar, float car_yaw) {
  Store& s = store();
  const float x = StoredFloat(s, keys::player_posX, 761.1f);
  const float y = StoredFloat(s, keys::player_posY, 20.3f, 0.5f);
  const float z = StoredFloat(s, keys::player_posZ, 1031.7f);
  const float yaw = StoredFloat(s, keys::player_rotY, 135.0f);
  GameObject* player = main_game_player.get();
  if (!player) return;
  if (incar == 1) {
    if (GameObject* spawn = point_player_spawn_near_car.get()) {
      player->transform().set_local_position(spawn->transform().position());
    }
    player->transform().set_local_euler_angles({0, car_yaw, 0});
  } else if (incar == 0) {
    // This lift comes on top of the one in StoredFloat: a stored height of 20 becomes 20.5 and
    // then 21, while the default of 20.3 becomes 20.8.
    player->transform().set_local_position({x, y + 0.5f, z});
    player->transform().set_local_euler_angles({0, yaw, 0});
  }
}

void Game_controller::RemoveCollectedDrops() {
  static constexpr std::array<std::pair<const char*, const char*>, 6> kDrops = {{
      {keys::unlock_wheel3_save, "Drop_wheel03"},
      {keys::unlock_wheel4_save, "Drop_wheel04"},
      {keys::unlock_wheel5_save, "Drop_wheel05"},
      {keys::unlock_spoiler2_save, "Drop_spoiler02"},
      {keys::unlock_spoiler3_save, "Drop_spoiler03"},
      {keys::unlock_wheel6_save, "Drop_wheel06"},
  }};
  for (const auto& [key, name] : kDrops) {
    // The key's presence alone marks a drop as collected; its value is not read, so a stored 0
    // removes the drop as well.
    if (!store().HasKey(key)) continue;
    temp_drop_object = scene().Find(name);
    if (GameObject* drop = temp_drop_object.get()) scene().Destroy(drop);
  }
}

// Samples are local values because the restore writes them back as local ones. If the object is
// gone, the previous sample stays and is what gets saved.
void Game_controller::SamplePlayer() {
  if (GameObject* p = main_game_player.get()) {
    player_position = p->transform().local_position();
    player_rotation = p->transform().local_euler_angles();
  }
}

void Game_controller::SampleCar() {
  if (GameObject* car = main_game_car.get()) {
    maincar_position = car->transform().local_position();
    maincar_rotation = car->transform().local_euler_angles();
  }
}

void Game_controller::Start() {
  // The car has to be placed before the player, who may take over its yaw, read from the transform
  // a few lines down.
  RestoreCar();
  const int incar = store().HasKey(keys::player_incar) ? store().GetInt(keys::player_incar) : 0;
  point_player_spawn_near_car = scene().Find("carpoint_player_spawn");
  const float car_yaw = main_game_car ? main_game_car->transform().local_euler_angles().y : 0;
  RestorePlayer(incar, car_yaw);
  // Samples start from the restored placement, so a quit before the first pass stores where
  // things are, not zeros.
  SamplePlayer();
  SampleCar();
  SetActive(button_find_teleport_car, false);
  if (auto* h = horn_2.get()) h->Stop();
  RemoveCollectedDrops();
  StartCoroutine("Save_money_diamond");
  StartCoroutine("Check_player_position");
  StartCoroutine("Check_player_and_car_distance");
  panelErrorFindCarActive = false;
  SetActive(ui_panel_error_find_car, false);
}

void Game_controller::UpdateMinimapIcon() {
  GameObject* icon = minimap_car_icon.get();
  GameObject* car = main_game_car.get();
  if (!icon || !car) return;
  const Vec3 car_pos = car->transform().position();
  icon->transform().set_local_position({car_pos.x, -62.3f, car_pos.z});
  icon->transform().set_local_euler_angles({0, main_camera_rotation.y, 0});
  const auto* cam = main_camera ? main_camera->GetComponent<VehicleCamera>() : nullptr;
  // The icon is hidden only while the main camera carries an enabled VehicleCamera; with no
  // camera, or none of that kind on it, the icon shows.
  icon->SetActive(!(cam && cam->enabled()));
}

void Game_controller::UpdateTimers(float dt) {
  // For 10 s after a teleport this flag stops Check_player_and_car_distance from switching the
  // button on. It does not hide a button that is already showing.
  if (visible_button_teleport) {
    visible_button_telep_timer += dt;
    if (visible_button_telep_timer >= 10) {
      visible_button_telep_timer = 0;
      visible_button_teleport = false;
    }
  }
  // The marker is set on every frame of the 5 s and cleared on every frame outside them, so this
  // flag alone decides its state. A second teleport within the 5 s does not restart the count.
  if (visible_animation_backflash_car) {
    visible_animation_backflash_car_timer += dt;
    SetActive(minimap_car_backflash, true);
    if (visible_animation_backflash_car_timer >= 5) {
      visible_animation_backflash_car_timer = 0;
      visible_animation_backflash_car = false;
    }
  } else {
    SetActive(minimap_car_backflash, false);
  }
  // ButtonTeleportMainCar only raises the flag; showing the panel and taking it down after 5 s
  // both happen here.
  if (panelErrorFindCarActive) {
    SetActive(ui_panel_error_find_car, true);
    panelErrorFindCarActive_timer += dt;
    if (panelErrorFindCarActive_timer > 5) {
      panelErrorFindCarActive_timer = 0;
      SetActive(ui_panel_error_find_car, false);
      panelErrorFindCarActive = false;
    }
  }
}

void Game_controller::Update() {
  // Read before the icon is updated, since the icon turns with this yaw; the other order would
  // leave it a frame behind.
  if (GameObject* cam = main_camera.get())
    main_camera_rotation = cam->transform().local_euler_angles();
  UpdateMinimapIcon();
  UpdateTimers(delta_time());
}

Routine Game_controller::Save_money_diamond() {
  while (true) {
    co_await WaitSeconds{2};
    Wallet::Save(store());
  }
}

void Game_controller::SavePlayer() {
  store().SetFloat(keys::player_posX, player_position.x);
  store().SetFloat(keys::player_posY, player_position.y);
  store().SetFloat(keys::player_posZ, player_position.z);
  store().SetFloat(keys::player_rotY, player_rotation.y);
}

// Writes the sample and not the live transform, so a caller can store a place where the car is not
// standing. CarFellInWater depends on this.
void Game_controller::SaveCar() {
  store().SetFloat(keys::maincar_posX, maincar_position.x);
  store().SetFloat(keys::maincar_posY, maincar_position.y);
  store().SetFloat(keys::maincar_posZ, maincar_position.z);
  store().SetFloat(keys::maincar_rotY, maincar_rotation.y);
}

// The player is sampled whenever he is on foot, next to the car included, so a restart after
// getting out starts where he stood. In the car his own place means nothing; the flag does.
Routine Game_controller::Check_player_position() {
  while (true) {
    co_await WaitSeconds{2.5};
    GameObject* player = main_game_player.get();
    GameObject* car = main_game_car.get();
    // With either object missing the whole pass is skipped, and the store keeps what the last full
    // pass wrote.
    if (!player || !car) continue;
    if (!DrivingState::driving) {
      SamplePlayer();
      RescuePlayer(*player);
    }
    if (DrivingState::driving) {
      store().SetInt(keys::player_incar, 1);
    } else {
      SavePlayer();
      store().SetInt(keys::player_incar, 0);
      log().Info("save_player_position");
    }
    SampleCar();
    const Vec3 c = maincar_position;
    // Both tests read the same sample, and the edge test comes second so that it wins when both
    // apply: a car at x 2600 and y 5 is first lifted to 21, then moved to the fixed place inside
    // the city. SaveCar still writes the sample, so the corrected place is stored on the next
    // pass.
    if (c.y < 10) car->transform().set_local_position({c.x, 21, c.z});
    if (OutsideCity(c)) car->transform().set_local_position({1260.6f, 21, 949.1f});
    SaveCar();
    log().Info("save_car_position");
  }
}

// Works on the sample just taken; the store gets the corrected place with the next pass.
void Game_controller::RescuePlayer(GameObject& player) const {
  const Vec3 p = player_position;
  if (p.y < -10) player.transform().set_local_position({p.x, 21, p.z});
  if (OutsideCity(p)) player.transform().set_local_position({1273.4f, 21, 958.1f});
  for (const RiverBed& bed : river_beds) {
    // The bed is a flat rectangle: the y of its min and max bounds the world z.
    const bool over = p.x >= bed.min.x && p.x <= bed.max.x && p.z >= bed.min.y && p.z <= bed.max.y;
    // Being in the bed means more than 1 below the bank: with a bank height of 15, a player at 14
    // is left alone and one at 13.9 is moved. Below -10 he has already been lifted above, and a
    // second move here would override that.
    if (!over || p.y >= bed.bank_height - 1 || p.y < -10) continue;
    if (const GameObject* bank = NearestBankPoint(p)) {
      player.transform().set_position(bank->transform().position());
      log().Info("player out of the river bed");
    }
    // The first bed that holds him ends the search, even when no bank point was found.
    break;
  }
}

const GameObject* Game_controller::NearestBankPoint(const Vec3& at) const {
  const GameObject* nearest = nullptr;
  float best = 0;
  for (const ObjectRef& point : bank_points) {
    if (!point) continue;
    const float d = Distance(at, point->transform().position());
    // A null `nearest` means nothing has been measured yet, so the starting 0 in `best` is never
    // compared. On a tie the earlier point stays, and with no live point the result is null.
    if (!nearest || d < best) {
      nearest = point.get();
      best = d;
    }
  }
  return nearest;
}

Routine Game_controller::Check_player_and_car_distance() {
  while (true) {
    co_await WaitSeconds{2};
    const float d = DistanceBetween(main_game_player, main_game_car);
    // The distance is measured live, but the height is the last sample, which is not renewed while
    // he drives.
    if (d > 80 && player_position.y > 15) {
      if (!visible_button_teleport) SetActive(button_find_teleport_car, true);
      // Stored along with the request, so the prompt is asked for once per store and not again
      // after a restart.
      if (!store().HasKey(keys::lostMyCarPrompt_save)) {
        PromptRequest::Request(6);
        store().SetInt(keys::lostMyCarPrompt_save, 1);
      }
    } else {
      SetActive(button_find_teleport_car, false);
    }
  }
}

void Game_controller::CarFellInWater() {
  GameObject* car = main_game_car.get();
  if (!car) return;
  const Vec3 at = car->transform().position();
  const GameObject* nearest = nullptr;
  float best = 0;
  for (const ObjectRef& point : teleport_points) {
    if (!point) continue;
    const float d = Distance(at, point->transform().position());
    if (!nearest || d < best) {
      nearest = point.get();
      best = d;
    }
  }
  if (!nearest) return;
  // The car's transform is left alone: only the sample and the store change, and RestoreCar reads
  // the place at the next start.
  maincar_position = nearest->transform().position();
  maincar_rotation = nearest->transform().local_euler_angles();
  SaveCar();
  log().Info("car out of the water: it waits on the nearest road");
}

void Game_controller::ButtonTeleportMainCar() {
  // Emptied before the early returns, so a failed try leaves no points from an earlier one.
  near_teleport_points.clear();
  GameObject* cam = main_camera.get();
  GameObject* car = main_game_car.get();
  if (!cam || !car) return;
  const Vec3 from = cam->transform().position();
  for (const ObjectRef& point : teleport_points) {
    if (!point) continue;
    const float d = Distance(from, point->transform().position());
    // Keeps a ring around the camera, not around the player or the car; points at exactly 10 or 40
    // are out.
    if (d < 40 && d > 10) near_teleport_points.push_back(point);
  }
  if (near_teleport_points.empty()) {
    panelErrorFindCarActive = true;
    return;
  }
  const int pick = random().Range(0, static_cast<int>(near_teleport_points.size()));
  const Transform& chosen = near_teleport_points[pick]->transform();
  // The point's world position is written as the car's local one, so the two agree only while the
  // car has no parent that shifts, turns or scales it.
  car->transform().set_local_position(chosen.position());
  car->transform().set_local_euler_angles(chosen.local_euler_angles());
  near_teleport_points.clear();
  visible_button_teleport = true;
  visible_animation_backflash_car = true;
  StartCoroutine("DelayHorn");
}

// Uses `horn`, a separate source from the `horn_2` that HornOn and HornOff control, so HornOff
// does not cut this one short.
Routine Game_controller::DelayHorn() {
  co_await WaitSeconds{1};
  if (auto* h = horn.get()) h->Play();
}

void Game_controller::HornOn() {
  if (auto* h = horn_2.get()) h->Play();
}

void Game_controller::HornOff() {
  if (auto* h = horn_2.get()) h->Stop();
}

// Fresh samples: the last pass may be 2.5 s old, tens of metres at speed.
void Game_controller::OnApplicationQuit() {
  // At the wheel the last sample taken on foot is kept, and SavePlayer writes that one.
  if (!DrivingState::driving) SamplePlayer();
  SampleCar();
  Wallet::Save(store());
  SavePlayer();
  SaveCar();
}

const FieldTable* Game_controller::readable_fields() const {
  // Built on the first call and shared by all instances; being static, it outlives the call, so
  // its address can be returned.
  static const FieldTable kFields = {
      ZV_FIELD(Game_controller, main_camera),
      ZV_FIELD(Game_controller, main_game_car),
      ZV_FIELD(Game_controller, main_game_player),
      ZV_FIELD(Game_controller, main_character_man),
      ZV_FIELD(Game_controller, player_position),
      ZV_FIELD(Game_controller, player_rotation),
      ZV_FIELD(Game_controller, maincar_position),
      ZV_FIELD(Game_controller, maincar_rotation),
      ZV_FIELD(Game_controller, main_camera_rotation),
      ZV_FIELD(Game_controller, visible_button_teleport),
      ZV_FIELD(Game_controller, visible_button_telep_timer),
      ZV_FIELD(Game_controller, visible_animation_backflash_car),
      ZV_FIELD(Game_controller, visible_animation_backflash_car_timer),
      ZV_FIELD(Game_controller, point_player_spawn_near_car),
      ZV_FIELD(Game_controller, panelErrorFindCarActive),
      ZV_FIELD(Game_controller, panelErrorFindCarActive_timer),
  };
  return &kFields;
}

}  // namespace zv::game
