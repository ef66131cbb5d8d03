// What the car kit needs from the game that drives it: the player's inputs and the in-car
// flag, the jump request, whether leaving the car is allowed, the text language, and where
// the player stands at the car. The game's driving bridge implements this and installs
// itself while it exists; every input of the player reaches the kit through it (the kit
// reads no device itself), so with none installed the player's car stands still.
#pragma once

namespace zv {

class GameObject;

class DrivingBridge {
 public:
  virtual ~DrivingBridge() = default;

  // The pedals: forward 0..1, back -1..0 (reverses from rest, brakes while rolling forward).
  virtual float accel_forward() const = 0;
  virtual float accel_back() const = 0;
  virtual float steer_amount() const = 0;
  virtual bool handbrake() const = 0;
  virtual bool boost() const = 0;

  virtual bool in_car() const = 0;
  // True once per jump request; clears the request.
  virtual bool TakeJump() = 0;
  virtual bool exit_allowed() const = 0;
  virtual bool russian_texts() const = 0;

  // The car-openings state: 0 nowhere, 1..5 a part's trigger, 6 the driver's door.
  virtual void SetOpenCarState(int state) = 0;
  virtual bool opening_running() const = 0;
  virtual GameObject* get_in_button() const = 0;

  static DrivingBridge* current() { return current_; }
  static void Install(DrivingBridge* b) { current_ = b; }
  static void Uninstall(const DrivingBridge* b) {
    if (current_ == b) current_ = nullptr;
  }

 private:
  static inline DrivingBridge* current_ = nullptr;
};

}  // namespace zv
