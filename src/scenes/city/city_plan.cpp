/*
 * Builds the city's one layout table and answers spatial questions about it. MakePlan fills the
 * lists of roads, districts, water, no-exit spans and reserved places; TheCityPlan keeps the
 * result as a constant shared by its callers. The builders then look up places by name, or ask
 * which district, water or road lies at a point. Lookups scan the lists front to back, so entry
 * order matters where areas overlap. Every Vec2 here is (x, z), so its `y` member holds the
 * world's z.
 */
#include "scenes/city/city_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scenes/city/city_geometry.h"

namespace zv::city {

namespace {

CityPlan MakePlan() {
  // Ground height and city bounds keep their defaults from the struct; only the lists are filled
  // below.
  CityPlan p;
  // The four helpers fix widths and kind per road class, in RoadPlan's field order. Avenues alone
  // choose their lane count: with 2 each way, 4 lanes x 3.5 m give a carriageway half width of 7
  // m, and 10 m with the sidewalk.
  const auto avenue = [](const char* name, Vec2 from, Vec2 to, int lanes) {
    return RoadPlan{name, from, to, lanes, 3.5f, 3.0f, RoadKind::kAvenue};
  };
  const auto street = [](const char* name, Vec2 from, Vec2 to) {
    return RoadPlan{name, from, to, 1, 3.5f, 3.0f, RoadKind::kStreet};
  };
  const auto back = [](const char* name, Vec2 from, Vec2 to) {
    return RoadPlan{name, from, to, 1, 3.2f, 2.5f, RoadKind::kBackStreet};
  };
  // The 1 is the alley's total lane count, since lanes() doesn't double it for one-way roads: half
  // width is 4.5 / 2 + 1.2 = 3.45 m. Swapping `from` and `to` reverses the traffic.
  const auto alley = [](const char* name, Vec2 from, Vec2 to) {
    return RoadPlan{name, from, to, 1, 4.5f, 1.2f, RoadKind::kAlley};
  };
  // Junctions are not listed; they follow from the coordinates, as where x = 200 crosses z = 1000.
  // Moving a road therefore means checking the ends of those that meet it.
  p.roads = {
      // East-west avenues; the central and northern ones cross the river on bridges.
      avenue("avenue_central", {-300, 1000}, {2300, 1000}, 2),
      avenue("avenue_north", {-300, 1400}, {2300, 1400}, 1),
      avenue("avenue_south", {-300, 600}, {1560, 600}, 1),
      street("street_harbour", {-300, 200}, {1560, 200}),
      street("street_country_lane", {-300, 2200}, {800, 2200}),
      // North-south streets.
      street("street_mill", {200, 200}, {200, 2200}),
      street("street_old", {800, 200}, {800, 2200}),
      street("street_market", {1400, 200}, {1400, 1400}),
      street("embankment_west", {1540, 200}, {1540, 2000}),
      street("street_east", {2000, 200}, {2000, 2000}),
      street("street_far_east", {2300, 200}, {2300, 2000}),
      street("street_south_loop", {200, -400}, {200, 200}),
      street("road_industrial", {-300, -400}, {1400, -400}),
      street("street_dock", {1400, -400}, {1400, 200}),
      // Back streets through the blocks.
      back("street_west_end", {-50, -400}, {-50, 2200}),
      back("street_garden", {500, -400}, {500, 2200}),
      back("street_quay", {1000, -400}, {1000, 600}),
      back("street_chapel", {1100, 200}, {1100, 1000}),
      back("street_tower", {1200, 600}, {1200, 1400}),
      back("street_hill", {1100, 1400}, {1100, 1800}),
      back("street_docks_inner", {-300, -100}, {1400, -100}),
      back("street_canal", {-300, 400}, {1540, 400}),
      back("street_school", {-300, 800}, {1540, 800}),
      back("street_linden", {-300, 1200}, {800, 1200}),
      back("street_cathedral", {1200, 1200}, {1540, 1200}),
      back("street_orchard", {-300, 1650}, {800, 1650}),
      back("street_north_rise", {800, 1800}, {1540, 1800}),
      back("street_meadow", {-300, 1900}, {800, 1900}),
      back("street_riverside_east", {1760, 200}, {1760, 2000}),
      back("street_east_harbour", {1760, 200}, {2300, 200}),
      back("street_east_south", {1760, 600}, {2300, 600}),
      back("street_east_mid", {1760, 800}, {2300, 800}),
      back("street_east_park", {2000, 1200}, {2300, 1200}),
      back("street_east_north", {1760, 1700}, {2300, 1700}),
      back("street_east_top", {1760, 2000}, {2300, 2000}),
      // One-way alleys, one lane wide, each from one street to another.
      alley("alley_tanners", {650, 800}, {650, 1000}),
      alley("alley_coopers", {650, 1200}, {650, 1000}),
      alley("alley_bakers", {500, 900}, {800, 900}),
      alley("alley_lanterns", {1320, 1000}, {1320, 800}),
      alley("alley_weavers", {1200, 1300}, {1400, 1300}),
      alley("alley_west", {350, 600}, {350, 800}),
      alley("alley_east", {2150, 1000}, {2150, 1200}),
      alley("alley_docks", {200, 100}, {-50, 100}),
      alley("alley_suburb", {650, 1650}, {650, 1900}),
  };
  // Where two districts other than parks overlap, the earlier entry wins in DistrictAt: (1480,
  // 400) lies in both waterfront and docklands and counts as waterfront.
  p.districts = {
      {"old_town", DistrictKind::kOldTown, {500, 700}, {1100, 1300}},
      {"old_park", DistrictKind::kPark, {950, 1100}, {1150, 1280}},
      {"centre", DistrictKind::kCentre, {1100, 700}, {1450, 1300}},
      {"waterfront", DistrictKind::kWaterfront, {1450, 200}, {1600, 2000}},
      {"east_bank", DistrictKind::kResidential, {1690, 200}, {2400, 1800}},
      {"east_park", DistrictKind::kPark, {1800, 1100}, {1950, 1350}},
      {"north_suburbs", DistrictKind::kSuburb, {-300, 1400}, {800, 2400}},
      {"west_quarter", DistrictKind::kResidential, {-300, 600}, {500, 1400}},
      {"docklands", DistrictKind::kIndustrial, {-300, -570}, {1500, 600}},
  };
  // The surface at 15.5 lies 4.5 m below the default ground height of 20. The rectangle runs the
  // full depth of the default bounds, z -570 to 2500.
  p.water = {{"river_zorva", {1600, -570}, {1690, 2500}, 15.5f, 8.0f}};
  // Each span reaches 15 m past both banks and slightly beyond the road's sides: 12 m from the
  // centre line against the central avenue's 10 m half width. Move these together with the river
  // or the avenues.
  p.no_exit_spans = {
      {"bridge_central", {1585, 988}, {1705, 1012}},
      {"bridge_north", {1585, 1392}, {1705, 1408}},
  };
  // Heights are written out as 20, so changing `ground_height` does not move these places. Yaw is
  // in degrees and also turns offsets applied to a place: 8 m ahead of house1_country, at yaw 180,
  // is z 2112. Builders look these names up as literal strings.
  p.places = {
      {"garage_building", {850, 20, 1060}, 0, "garage with the display car"},
      {"interior_door_outside", {705, 20, 1062}, 180, "doorway into the interior"},
      {"interior_room", {-350, 20, -470}, 0, "the interior, a closed hall"},
      {"interior_door_inside", {-350, 20, -458}, 0, "doorway back to the street"},
      // Ahead of the player at the start and to the right of his way to the car, facing him.
      {"house_agent", {762.2f, 20, 1024.3f}, 352, "house agent near the start"},
      {"house1_country", {350, 20, 2120}, 180, "two-floor country house"},
      {"house2_apartment", {1330, 20, 1120}, 270, "city-centre apartment"},
      {"house3_dorm", {1010, 20, 640}, 0, "dorm room"},
      {"rating_terminal_1", {880, 20, 1018}, 0, "rating terminal"},
      {"rating_terminal_2", {1250, 20, 988}, 0, "rating terminal"},
      {"rating_terminal_3", {1414, 20, 1250}, 270, "rating terminal"},
      {"fountain_square", {1270, 20, 935}, 0, "fountain square"},
      {"prompt_trigger_start", {761.1f, 20, 1031.7f}, 0, "first-start prompt"},
      {"market_square", {950, 20, 900}, 0, "market square with stalls"},
      // Part drops, where a detour pays.
      {"Drop_wheel03", {1050, 20, 1190}, 0, "the old park's middle"},
      {"Drop_wheel04", {-290, 20, -380}, 0, "the industrial road's western dead end"},
      {"Drop_wheel05", {-290, 20, 2215}, 0, "the end of the country lane"},
      {"Drop_spoiler02", {1880, 20, 1230}, 0, "the east park"},
      {"Drop_spoiler03", {1420, 20, -425}, 0, "past the last dock"},
      {"Drop_wheel06", {1560, 20, 1990}, 0, "the embankment's northern end"},
  };
  return p;
}

// Edges count as inside, so neighbouring rectangles share their border. `min` must not exceed
// `max` on either axis, or nothing matches.
bool Inside(Vec2 p, Vec2 min, Vec2 max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

}  // namespace

float RoadPlan::speed_limit_kmh() const {
  switch (kind) {
    case RoadKind::kAvenue:
      return 60;
    case RoadKind::kStreet:
      return 50;
    case RoadKind::kBackStreet:
      return 40;
    case RoadKind::kAlley:
      return 20;
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // kind is left out.
  return 50;
}

const CityPlan& TheCityPlan() {
  // Built on the first call, which makes it usable from other static initialisers, and kept until
  // the program ends, so pointers from Place and DistrictAt stay valid.
  static const CityPlan plan = MakePlan();
  return plan;
}

// Exact, case-sensitive match; the first entry wins if a name repeats. Returns null for an unknown
// name, so callers must check. The pointer refers into `places` and is lost if that list
// reallocates.
const PlaceReservation* CityPlan::Place(const std::string& name) const {
  for (const auto& place : places) {
    if (place.name == name) return &place;
  }
  return nullptr;
}

// Null where no rectangle covers the point, as in the river at (1650, 1000). At (1000, 1200)
// old_town is found first and old_park then replaces it; at (1120, 1200) old_park comes first and
// centre cannot displace it.
const DistrictPlan* CityPlan::DistrictAt(Vec2 xz) const {
  const DistrictPlan* found = nullptr;
  for (const auto& d : districts) {
    // Parks lie inside other districts and win where they overlap.
    if (Inside(xz, d.min, d.max) && (!found || d.kind == DistrictKind::kPark)) found = &d;
  }
  return found;
}

// Looks only at the plan rectangle, not at height or bridges: (1650, 1000) is water although the
// central avenue crosses there.
bool CityPlan::IsWater(Vec2 xz) const {
  return std::any_of(water.begin(), water.end(),
                     [&](const WaterPlan& w) { return Inside(xz, w.min, w.max); });
}

float CityPlan::DistanceToRoad(Vec2 xz) const {
  // Stays at the largest float if the plan has no roads, so an empty plan reads as far from any
  // road.
  float best = std::numeric_limits<float>::max();
  // Measured to the centre line whatever the road's width; subtract that road's half_width() to
  // get the distance to its outer edge. The garage at (850, 1060) is 50 m from street_old's line,
  // hence 43.5 m from its sidewalk's edge.
  for (const auto& r : roads) best = std::min(best, SegmentDistance(xz, r.from, r.to));
  return best;
}

}  // namespace zv::city
