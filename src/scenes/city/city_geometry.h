// The city plan's geometry, worked out once: every road's centre line, its junctions and the
// pieces between them, the lanes with their directions, widths and speed limits and the turns
// that join them at junctions (the lane graph traffic drives on), the pavements and the
// zebra crossings that join them (the network pedestrians walk on), the bridges, the building
// lots along every frontage and behind it, and the teleport points. Every builder of the
// city (looks, colliders, pickups, teleport points, minimap) reads this rather than measuring
// the plan again. Coordinates are the plan's (x, z) metres.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

// Distance from `p` to the segment a-b.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);
bool InsideRect(Vec2 p, Vec2 min, Vec2 max);

struct RoadGeometry {
  const RoadPlan* plan = nullptr;
  Vec2 from, to;
  Vec2 dir;    // unit, from -> to
  Vec2 right;  // unit, to the right of `dir`
  float length = 0;
  float yaw = 0;  // degrees about y of `dir`
  // Stretches along the road (distance from `from`) taken by crossing roads, and the
  // junction of each.
  std::vector<Vec2> junction_spans;
  std::vector<int> span_junction;
  Vec2 At(float s, float offset = 0) const { return from + dir * s + right * offset; }
  bool InJunction(float s0, float s1) const;
};

// Where roads meet. `roads` and `along` pair each road with the distance along it.
struct Junction {
  Vec2 at;
  std::vector<int> roads;
  std::vector<float> along;
};

// One lane of one road piece between two junctions (or a junction and a road's end), in its
// direction of travel.
struct Lane {
  int road = 0;
  int piece = 0;      // index along the road, from its start
  int direction = 1;  // +1 along the road, -1 against it
  Vec2 from, to;
  float width = 0;
  float speed_limit_kmh = 0;
  int start_junction = -1;  // -1 at a road's open end
  int end_junction = -1;
};

// A legal move from the end of one lane to the start of another: a turn at a junction, a
// turn back at a dead end, or a change to the next lane of the same direction.
struct LaneLink {
  int from = 0;
  int to = 0;
};

// A pavement strip along one side of a road between junctions (it runs on over bridges).
struct PavementPiece {
  int road = 0;
  int side = 1;  // +1 right of the road's direction, -1 left
  Vec2 from, to;
  float width = 0;
  bool on_bridge = false;
};

// A zebra crossing over a road beside a junction, from one pavement to the other.
struct Crossing {
  int road = 0;
  int junction = 0;
  Vec2 from, to;
};

// A link of the pavement network: two pavement pieces that meet at a corner, a crossing's
// two ends, or two pieces of one pavement joined where it goes onto a bridge.
struct PavementLink {
  int a = 0;
  int b = 0;
};

struct BridgeGeometry {
  std::string road;
  Vec2 deck_min, deck_max;  // the deck's rectangle, bank to bank and kerb to kerb plus rails
  float deck_top = 0;       // above the ground
  float railing_height = 0.9f;
  float railing_width = 0.3f;
};

// A plot beside a road where a building may stand: its centre, the unit direction along the
// frontage, the unit direction away from the road, its size, and the district around it.
struct Lot {
  Vec2 centre;
  Vec2 along;
  Vec2 out;
  float width = 0;
  float depth = 0;
  int road = -1;  // -1 for a plot behind the frontages
  const DistrictPlan* district = nullptr;
};

class PlanGeometry {
 public:
  explicit PlanGeometry(const CityPlan& plan);

  const CityPlan& plan() const { return plan_; }
  std::vector<RoadGeometry> roads;
  std::vector<Junction> junctions;
  std::vector<Lane> lanes;
  std::vector<LaneLink> lane_links;
  std::vector<PavementPiece> pavements;
  std::vector<Crossing> crossings;
  std::vector<PavementLink> pavement_links;
  std::vector<BridgeGeometry> bridges;

  // Distance to the nearest road's centre line, and that road's index.
  float DistanceToRoad(Vec2 p, int* road = nullptr) const;
  // True when `p` is at least `margin` beyond every road's outer edge (pavement included).
  bool ClearOfRoads(Vec2 p, float margin) const;
  // True on a bridge deck.
  bool OnBridge(Vec2 p, float margin = 0) const;
  // True in the river or within `margin` of its banks.
  bool NearWater(Vec2 p, float margin) const;
  // Junctions found for an arbitrary set of roads (also used by this class).
  static std::vector<Junction> FindJunctions(const std::vector<RoadGeometry>& roads);

 private:
  void BuildRoads();
  void BuildLanes();
  void BuildPavements();
  void BuildBridges();
  const CityPlan& plan_;
};

const PlanGeometry& ThePlanGeometry();

}  // namespace zv::city
