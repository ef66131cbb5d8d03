// The class-level values the city's components talk through, apart from the wallet
// (wallet.h). Each group is inherited by the class the game names as its owner, so
// `GameControl::driving` and `UIGame_promt::prompt_nomber` are these very values; folders
// that sit below the owner (the scene controller, the garage) reach them here without
// including the owner. There is one copy of each for the whole run: they keep their values
// when the city is loaded again.
#pragma once

#include <cstdint>

namespace zv::game {

// GameControl's driving inputs and flags.
struct DrivingState {
  static inline float accelFwd = 0;
  static inline float accelBack = 0;
  static inline float steerAmount = 0;
  static inline bool shift = false;
  static inline bool brake = false;
  static inline bool driving = false;  // in the car, or getting in
  static inline bool jump = false;     // taken (and cleared) by the character control
};

// UIGame_promt's request: requesters write it, the panel takes it up on its next frame.
struct PromptRequest {
  static inline bool prompt_active = false;
  static inline bool prompt_stopactive = false;
  static inline bool close_window_promt = false;
  static inline int32_t prompt_nomber = 0;

  // Asks for prompt n the way every requester but the first-start trigger does.
  static void Request(int32_t n) {
    prompt_nomber = n;
    prompt_active = true;
    prompt_stopactive = true;
  }
};

// Nitro's unlock: set from the stored flag on the nitro's first frame, and by the pack
// collection when it completes.
struct NitroState {
  static inline bool nitro_unlocked = false;
};

}  // namespace zv::game
