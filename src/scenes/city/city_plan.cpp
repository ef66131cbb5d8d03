#include "scenes/city/city_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv::city {

namespace {

CityPlan MakePlan() {
  CityPlan p;
  p.roads = {
      // East-west avenues; the central and northern ones cross the river on bridges.
      {"avenue_central", {-300, 1000}, {2300, 1000}, 2},
      {"avenue_north", {-300, 1400}, {2300, 1400}, 1},
      {"avenue_south", {-300, 600}, {1560, 600}, 1},
      {"street_harbour", {-300, 200}, {1560, 200}, 1},
      {"street_country_lane", {-300, 2200}, {800, 2200}, 1},
      // North-south streets.
      {"street_mill", {200, 200}, {200, 2200}, 1},
      {"street_old", {800, 200}, {800, 2200}, 1},
      {"street_market", {1400, 200}, {1400, 1400}, 1},
      {"embankment_west", {1540, 200}, {1540, 2000}, 1},
      {"street_east", {2000, 200}, {2000, 2000}, 1},
      {"street_far_east", {2300, 1000}, {2300, 1400}, 1},
      {"street_south_loop", {200, -400}, {200, 200}, 1},
      {"road_industrial", {-300, -400}, {1400, -400}, 1},
      {"street_dock", {1400, -400}, {1400, 200}, 1},
  };
  p.districts = {
      {"old_town", DistrictKind::kOldTown, {500, 700}, {1100, 1300}},
      {"old_park", DistrictKind::kPark, {950, 1100}, {1150, 1280}},
      {"centre", DistrictKind::kCentre, {1100, 700}, {1450, 1300}},
      {"waterfront", DistrictKind::kWaterfront, {1450, 200}, {1600, 2000}},
      {"east_bank", DistrictKind::kResidential, {1690, 200}, {2400, 1800}},
      {"east_park", DistrictKind::kPark, {1800, 1100}, {1950, 1350}},
      {"north_suburbs", DistrictKind::kSuburb, {-300, 1400}, {800, 2400}},
      {"west_quarter", DistrictKind::kResidential, {-300, 600}, {500, 1400}},
      {"docklands", DistrictKind::kIndustrial, {-300, -500}, {1500, 600}},
  };
  p.water = {{"river_zorva", {1600, -570}, {1690, 2500}, 15.5f, 8.0f}};
  p.no_exit_spans = {
      {"bridge_central", {1585, 988}, {1705, 1012}},
      {"bridge_north", {1585, 1392}, {1705, 1408}},
  };
  p.places = {
      {"garage_building", {850, 20, 1060}, 0, "garage with the display car"},
      {"interior_door_outside", {705, 20, 1062}, 180, "doorway into the interior"},
      {"interior_room", {-350, 20, -470}, 0, "the interior, a closed hall"},
      {"interior_door_inside", {-350, 20, -458}, 0, "doorway back to the street"},
      {"house_agent", {768, 20, 1042}, 200, "house agent near the start"},
      {"house1_country", {350, 20, 2120}, 180, "two-floor country house"},
      {"house2_apartment", {1330, 20, 1120}, 270, "city-centre apartment"},
      {"house3_dorm", {1010, 20, 640}, 0, "dorm room"},
      {"rating_terminal_1", {880, 20, 1018}, 0, "rating terminal"},
      {"rating_terminal_2", {1250, 20, 988}, 0, "rating terminal"},
      {"rating_terminal_3", {1414, 20, 1250}, 270, "rating terminal"},
      {"fountain_square", {1270, 20, 935}, 0, "fountain square"},
      {"prompt_trigger_start", {761.1f, 20, 1031.7f}, 0, "first-start prompt"},
  };
  return p;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

bool Inside(Vec2 p, Vec2 min, Vec2 max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

}  // namespace

const CityPlan& TheCityPlan() {
  static const CityPlan plan = MakePlan();
  return plan;
}

const PlaceReservation* CityPlan::Place(const std::string& name) const {
  for (const auto& place : places) {
    if (place.name == name) return &place;
  }
  return nullptr;
}

const DistrictPlan* CityPlan::DistrictAt(Vec2 xz) const {
  const DistrictPlan* found = nullptr;
  for (const auto& d : districts) {
    // Parks lie inside other districts and win where they overlap.
    if (Inside(xz, d.min, d.max) && (!found || d.kind == DistrictKind::kPark)) found = &d;
  }
  return found;
}

bool CityPlan::IsWater(Vec2 xz) const {
  return std::any_of(water.begin(), water.end(),
                     [&](const WaterPlan& w) { return Inside(xz, w.min, w.max); });
}

float CityPlan::DistanceToRoad(Vec2 xz) const {
  float best = std::numeric_limits<float>::max();
  for (const auto& r : roads) best = std::min(best, SegmentDistance(xz, r.from, r.to));
  return best;
}

std::vector<TeleportPointPlan> TeleportPoints(const CityPlan& plan, float spacing) {
  std::vector<TeleportPointPlan> out;
  for (const auto& road : plan.roads) {
    const Vec2 d = glm::normalize(road.to - road.from);
    const Vec2 right{d.y, -d.x};
    const float offset = road.carriageway_half_width() - road.lane_width * 0.5f;
    const float length = glm::length(road.to - road.from);
    const float yaw = glm::degrees(std::atan2(d.x, d.y));
    for (float s = spacing * 0.5f; s < length; s += spacing) {
      const Vec2 centre = road.from + d * s;
      for (int side : {1, -1}) {
        const Vec2 at = centre + right * (offset * static_cast<float>(side));
        if (plan.IsWater(at)) continue;
        bool blocked = false;
        for (const auto& span : plan.no_exit_spans)
          blocked |= Inside(at, span.min - 10.0f, span.max + 10.0f);
        for (const auto& other : plan.roads) {
          if (&other != &road &&
              SegmentDistance(at, other.from, other.to) < other.half_width() + 6) {
            blocked = true;
          }
        }
        if (blocked) continue;
        out.push_back({{at.x, plan.ground_height + 0.6f, at.y}, side == 1 ? yaw : yaw + 180.0f});
      }
    }
  }
  return out;
}

}  // namespace zv::city
