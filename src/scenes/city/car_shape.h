// The player's car's shape, in the car's own space (x right, y up, z forward, the origin at
// the centre of mass; the ground is 0.53 below it and the wheels turn at y -0.19 on axles at
// z 1.35 and -1.3). The body's looks, the hinged parts and the fittings are placed from
// these numbers; the display car in the garage wears the same body in its body's space.
#pragma once

#include "platform/engine/math.h"

namespace zv::city::car_shape {

inline constexpr float kHalfWidth = 0.88f;  // the body's sides
inline constexpr float kSill = -0.36f;      // the body's underside
inline constexpr float kBonnetTop = 0.42f;
inline constexpr float kBeltLine = 0.46f;  // where the windows start
inline constexpr float kRoof = 0.98f;
inline constexpr float kNose = 2.15f;  // the body's front and rear faces
inline constexpr float kTail = -2.15f;
inline constexpr float kFrontAxle = 1.35f;
inline constexpr float kRearAxle = -1.3f;
inline constexpr float kArchTop = 0.3f;      // over the largest wheel
inline constexpr float kArchHalf = 0.46f;    // the arch's half length
inline constexpr float kWindscreen = 0.8f;   // the glass's foot at the front ...
inline constexpr float kRearWindow = -1.3f;  // ... and at the back

// A hinged part's panel as it lies on the closed car, and the hinge it swings about.
struct Panel {
  const char* name;  // the hinged part's scene object
  Vec3 hinge;
  Vec3 centre;
  Vec3 size;
};

inline constexpr float kDoorX = kHalfWidth + 0.012f;
inline constexpr float kDoorBottom = -0.33f, kDoorTop = 0.45f;
inline constexpr float kFrontDoorFront = 0.86f, kDoorSplit = -0.27f, kRearDoorBack = -0.84f;
inline constexpr float kBonnetBack = 0.84f, kBonnetFront = 1.98f;
inline constexpr float kBootFront = -1.33f, kBootBack = -1.99f;

// The doors hinge at their front edges; the bonnet at its back edge; the boot lid at its
// rear edge, so that it lifts its front edge as it opens.
inline constexpr Panel kPanels[] = {
    {"car_FL_door",
     {-kDoorX, 0.0f, kFrontDoorFront},
     {-kDoorX, (kDoorBottom + kDoorTop) / 2, (kFrontDoorFront + kDoorSplit) / 2},
     {0.024f, kDoorTop - kDoorBottom, kFrontDoorFront - kDoorSplit}},
    {"car_FR_door",
     {kDoorX, 0.0f, kFrontDoorFront},
     {kDoorX, (kDoorBottom + kDoorTop) / 2, (kFrontDoorFront + kDoorSplit) / 2},
     {0.024f, kDoorTop - kDoorBottom, kFrontDoorFront - kDoorSplit}},
    {"car_BL_door",
     {-kDoorX, 0.0f, kDoorSplit},
     {-kDoorX, (kDoorBottom + kDoorTop) / 2, (kDoorSplit + kRearDoorBack) / 2},
     {0.024f, kDoorTop - kDoorBottom, kDoorSplit - kRearDoorBack}},
    {"car_BR_door",
     {kDoorX, 0.0f, kDoorSplit},
     {kDoorX, (kDoorBottom + kDoorTop) / 2, (kDoorSplit + kRearDoorBack) / 2},
     {0.024f, kDoorTop - kDoorBottom, kDoorSplit - kRearDoorBack}},
    {"car_bonnet",
     {0, kBonnetTop + 0.02f, kBonnetBack},
     {0, kBonnetTop + 0.016f, (kBonnetBack + kBonnetFront) / 2},
     {2 * kHalfWidth - 0.12f, 0.03f, kBonnetFront - kBonnetBack}},
    {"car_baggage",
     {0, kBeltLine + 0.02f, kBootBack},
     {0, kBeltLine + 0.016f, (kBootFront + kBootBack) / 2},
     {2 * kHalfWidth - 0.12f, 0.03f, kBootFront - kBootBack}},
};

// A spoiler stands on the boot lid, near its rear edge.
inline constexpr Vec3 kSpoilerMount{0, kBeltLine + 0.03f, -1.86f};

}  // namespace zv::city::car_shape
