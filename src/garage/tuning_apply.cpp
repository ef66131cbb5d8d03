// Applying the tuning choices to the city car and the display car.
#include <algorithm>
#include <array>

#include "garage/car_kit_link.h"
#include "garage/upgrade_tuning.h"
#include "platform/engine/game_object.h"

namespace zv::game {

namespace {

// Choices count from 1, so entry 0 in these three tables is only a filler that keeps the choice
// usable as the index.
constexpr std::array<float, 4> kGlassAlpha{0, 0.3f, 0.61f, 0.85f};        // by tint 1..3
constexpr std::array<float, 4> kSuspensionTravel{0, 0.36f, 0.1f, 0.56f};  // by choice 1..3
constexpr std::array<float, 4> kGarageBodyHeight{0, 0.5f, 0.35f, 0.61f};  // by choice 1..3
constexpr float kBodyX = -0.06f;
constexpr float kBodyZ = 0.121f;
constexpr float kHop = 0.2f;
constexpr Vec3 kGarageCarPlace{-6.35f, -1.5f, 0.3f};

void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

// Looks only one level below the parent and returns the first match; a missing parent or name
// gives an empty reference.
ObjectRef DirectChild(const ObjectRef& parent, std::string_view name) {
  GameObject* p = parent.get();
  if (!p) return {};
  for (GameObject* child : p->children()) {
    if (child->name() == name) return child;
  }
  return {};
}

}  // namespace

// Has to run before AssignSuspension can reach the city car: wheels not yet found are empty
// references, which that method skips.
void Upgrade_tuning::SearchWheelsCollidersOnScene() {
  game_car_wheel_FR_collider = DirectChild(main_game_car, "wheel_FRWheelCollider");
  game_car_wheel_FL_collider = DirectChild(main_game_car, "wheel_FLWheelCollider");
  game_car_wheel_BR_collider = DirectChild(main_game_car, "wheel_BRWheelCollider");
  game_car_wheel_BL_collider = DirectChild(main_game_car, "wheel_BLWheelCollider");
}

void Upgrade_tuning::AssignColor() {
  // The clamped value is written back to the member, so later readers also see a valid choice. The
  // other Assign methods do the same.
  my_color = std::clamp(my_color, 1, 5);
  if (!car_body) return;
  if (my_color == 5) {
    // Colour 5 is the random one, with channels held in hundredths: 50 becomes 0.5.
    car_body->color = {random_color_r / 100.0f, random_color_g / 100.0f, random_color_b / 100.0f,
                       1};
  } else {
    car_body->color = car_color[static_cast<size_t>(my_color)];
  }
}

void Upgrade_tuning::AssignTinted() {
  my_tinted = std::clamp(my_tinted, 1, 3);
  if (car_glass) car_glass->color = {0, 0, 0, kGlassAlpha[static_cast<size_t>(my_tinted)]};
}

void Upgrade_tuning::AssignSuspension() {
  my_suspension = std::clamp(my_suspension, 1, 3);
  const size_t i = static_cast<size_t>(my_suspension);
  // The display car shows the choice by body height, the city car by suspension travel. Choice 2
  // is the lowest on both, 3 the highest.
  if (GameObject* body = garage_car_body.get()) {
    body->transform().set_local_position({kBodyX, kGarageBodyHeight[i], kBodyZ});
  }
  for (const ObjectRef* wheel : {&game_car_wheel_FR_collider, &game_car_wheel_FL_collider,
                                 &game_car_wheel_BR_collider, &game_car_wheel_BL_collider}) {
    if (GameObject* o = wheel->get()) SetSuspensionDistance(*o, kSuspensionTravel[i]);
  }
}

// Choice 1 means no spoiler, so spoiler s belongs to choice s + 1: choice 3 shows spoiler 2 and
// hides 1 and 3.
void Upgrade_tuning::AssignSpoiler() {
  my_spoiler = std::clamp(my_spoiler, 1, 4);
  for (int s = 1; s <= 3; ++s)
    SetShown(game_car_spoiler[static_cast<size_t>(s)], my_spoiler == s + 1);
  for (int s = 1; s <= 3; ++s) {
    SetShown(garage_car_spoiler[static_cast<size_t>(s)], my_spoiler == s + 1);
  }
}

void Upgrade_tuning::ShowWheelSet(int set) {
  // Returning early keeps the current wheels on; the loop below would hide all six sets for an
  // unknown number.
  if (set < 1 || set > 6) return;
  for (int s = 1; s <= 6; ++s) {
    for (const ObjectRef& wheel : game_wheel[static_cast<size_t>(s)]) SetShown(wheel, s == set);
    SetShown(garage_group_wheels[static_cast<size_t>(s)], s == set);
  }
}

// Lifts the display car by 0.2 from wherever it is now, so calls in quick succession add up.
void Upgrade_tuning::DapCar() {
  GameObject* car = garage_car.get();
  if (!car) return;
  Vec3 p = car->transform().position();
  p.y += kHop;
  car->transform().set_position(p);
}

void Upgrade_tuning::PlaceGarageCar() {
  // Sets a fixed local position, which also cancels any lift left by DapCar.
  if (GameObject* car = garage_car.get()) car->transform().set_local_position(kGarageCarPlace);
}

}  // namespace zv::game
