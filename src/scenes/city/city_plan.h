// The plan of the city as data: its ground, roads with lanes, districts, water, and the
// places reserved for what the game puts there. The city scene, its colliders and its
// visuals are all built from this one plan, so moving a street moves everything on it.
// Coordinates are world metres (x east, z north); the ground stands at `ground_height`.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace zv::city {

enum class RoadKind { kAvenue, kStreet, kBackStreet, kAlley };

// A straight road from `from` to `to`. An alley is one-way, from `from` to `to`, one lane
// wide; every other road has `lanes_each_way` lanes in each direction.
struct RoadPlan {
  std::string name;
  Vec2 from;  // (x, z)
  Vec2 to;
  int lanes_each_way = 1;
  float lane_width = 3.5f;
  float sidewalk_width = 3.0f;
  RoadKind kind = RoadKind::kStreet;
  bool one_way() const { return kind == RoadKind::kAlley; }
  int lanes() const { return one_way() ? lanes_each_way : lanes_each_way * 2; }
  float carriageway_half_width() const { return lanes() * lane_width * 0.5f; }
  float half_width() const { return carriageway_half_width() + sidewalk_width; }
  float speed_limit_kmh() const;
};

enum class DistrictKind {
  kOldTown,
  kCentre,
  kWaterfront,
  kResidential,
  kSuburb,
  kIndustrial,
  kPark
};

struct DistrictPlan {
  std::string name;
  DistrictKind kind;
  Vec2 min;  // (x, z)
  Vec2 max;
};

struct WaterPlan {
  std::string name;
  Vec2 min;
  Vec2 max;
  float surface_height;
  float bed_height;
};

// A span of road over water or through a hill where the player may not leave the car.
struct NoExitSpan {
  std::string name;
  Vec2 min;
  Vec2 max;
};

struct PlaceReservation {
  std::string name;  // the scene object that will stand there
  Vec3 position;
  float yaw = 0;
  std::string purpose;
};

struct TeleportPointPlan {
  Vec3 position;
  float yaw;
};

struct CityPlan {
  float ground_height = 20.0f;
  Vec2 bounds_min{-500, -570};
  Vec2 bounds_max{2500, 2500};
  std::vector<RoadPlan> roads;
  std::vector<DistrictPlan> districts;
  std::vector<WaterPlan> water;
  std::vector<NoExitSpan> no_exit_spans;
  std::vector<PlaceReservation> places;

  const PlaceReservation* Place(const std::string& name) const;
  const DistrictPlan* DistrictAt(Vec2 xz) const;
  bool IsWater(Vec2 xz) const;
  // Distance from (x, z) to the nearest road's centre line.
  float DistanceToRoad(Vec2 xz) const;
};

const CityPlan& TheCityPlan();

// Points on the kerb-side lane of every road, `spacing` metres apart, facing along the
// road; none on a bridge span or at a junction, where a car would block the crossing.
std::vector<TeleportPointPlan> TeleportPoints(const CityPlan& plan, float spacing);

}  // namespace zv::city
