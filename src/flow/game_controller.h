// Game_controller: owns the spatial state of a game in progress in the city. It restores
// the player and the car from the store on the first frame, saves the wallet every 2 s and
// the positions every 2.5 s, pulls a fallen or strayed player or car back into the city,
// offers the find-car button far from the car and teleports the car to a nearby road point,
// drives the minimap's car icon, plays the horn, and saves once more on quit. The player is
// sampled whenever he is on foot, and the quit save takes fresh samples of both.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv::game {

// A river bed a walker can end in: its x/z rectangle and the height of the bank tops.
struct RiverBed {
  Vec2 min;
  Vec2 max;
  float bank_height = 0;
};

class Game_controller : public Component {
 public:
  static constexpr const char* kTypeName = "Game_controller";
  const FieldTable* readable_fields() const override;

  // Bound in the scene.
  ObjectRef main_camera;
  ObjectRef main_game_car;
  ObjectRef main_game_player;
  ObjectRef main_character_man;
  ObjectRef minimap_car_icon;
  ObjectRef minimap_car_backflash;
  std::vector<ObjectRef> teleport_points;
  std::vector<ObjectRef> near_teleport_points;
  ObjectRef button_find_teleport_car;
  Ref<AudioSource> horn;
  Ref<AudioSource> horn_2;
  // A walker found in a river bed (a teleport, an old save) is brought to the nearest of
  // the bank points.
  std::vector<RiverBed> river_beds;
  std::vector<ObjectRef> bank_points;

  // Last samples; these are what get stored.
  Vec3 player_position{0, 0, 0};
  Vec3 player_rotation{0, 0, 0};
  Vec3 maincar_position{0, 0, 0};
  Vec3 maincar_rotation{0, 0, 0};
  Vec3 main_camera_rotation{0, 0, 0};

  bool visible_button_teleport = false;
  float visible_button_telep_timer = 0;
  bool visible_animation_backflash_car = false;
  float visible_animation_backflash_car_timer = 0;
  ObjectRef point_player_spawn_near_car;
  ObjectRef temp_drop_object;
  bool panelErrorFindCarActive = false;
  ObjectRef ui_panel_error_find_car;
  float panelErrorFindCarActive_timer = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

  void ButtonTeleportMainCar();
  // The car fell into the water: its stored place becomes the teleport point nearest to where
  // it went in, so the reloaded city puts it back on a road instead of over the water.
  void CarFellInWater();
  void HornOn();
  void HornOff();

  Routine Save_money_diamond();
  Routine Check_player_position();
  Routine Check_player_and_car_distance();
  Routine DelayHorn();

 private:
  void RestoreCar();
  void RestorePlayer(int incar, float car_yaw);
  void RemoveCollectedDrops();
  void SamplePlayer();
  void SampleCar();
  // Moves a walker out of the city's holes: below the ground, outside the city, in a river bed.
  void RescuePlayer(GameObject& player) const;
  const GameObject* NearestBankPoint(const Vec3& at) const;
  void UpdateMinimapIcon();
  void UpdateTimers(float dt);
  void SavePlayer();
  void SaveCar();
};

}  // namespace zv::game
