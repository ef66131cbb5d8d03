// The city's traffic, shared by its builders and tests: the kit's lanes made from the plan's
// lane graph, the traffic car templates (one per body type), and how many cars the spawner
// keeps around the player.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/scene.h"

namespace zv {
class TrafficLanes;
}

namespace zv::city {

class PlanGeometry;

inline constexpr int kCityTrafficCars = 30;
// Cars are topped up out of view in a ring this far around the player, and a car goes once it
// is farther than the clear distance and unseen: the ring reaches past the city's old-town
// blocks to the next streets, so cars come into view from the side streets ahead.
inline constexpr float kTrafficRingMin = 60;
inline constexpr float kTrafficRingMax = 200;
inline constexpr float kTrafficClearDistance = 210;

std::shared_ptr<TrafficLanes> MakeTrafficLanes(const PlanGeometry& geo);
// Hatchback, saloon, van, taxi and small lorry: the kit's car with a traffic driver, the
// despawn of far unseen cars, a paint drawn from its body type's palette, head- and
// tail-lamps.
const std::vector<PrefabRef>& TrafficCarTemplates();

}  // namespace zv::city
