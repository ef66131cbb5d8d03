// The templates the city spawns pickups from: the pickup (root with `moneta`, its animator
// and trigger, a bobbing and spinning visual holding the money and gold-part models and
// their glows) and the pickup sound object.
#pragma once

#include "platform/engine/scene.h"

namespace zv::game {

// `ring` is the sound object template the pickup leaves behind when collected.
PrefabRef MakeMonetaPrefab(PrefabRef ring);
PrefabRef MakeMoneyRingPrefab();

}  // namespace zv::game
