/*
 * Generates the city's objects from the plan's roads, districts, water and places, and answers
 * whether a point is blocked by them. Generator registers shared meshes as kinds, then Run places
 * entries in phases: special sites first, street rows next, filler and street furniture last. The
 * phases are tied together by taken_, the ground already claimed, and by dice_, whose order of
 * draws shapes the result. Index then sorts the finished entries into a grid, which Blocked
 * searches. In a Vec2 for a position, y holds the world's z.
 */
#include "scenes/city/city_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "scenes/city/city_kinds.h"
#include "scenes/city/city_looks.h"

namespace zv::city {

using kinds::Dice;
using kinds::Style;
using looks::Rgb;

namespace {

constexpr float kFillStep = 22.0f;  // the grid that fills what the street rows leave

struct Box2 {
  Vec2 min, max;
  bool Overlaps(const Box2& o) const {
    return min.x < o.max.x && max.x > o.min.x && min.y < o.max.y && max.y > o.min.y;
  }
};

// Boxes already taken, bucketed on a coarse grid so each test looks only nearby.
class TakenBoxes {
 public:
  // Stores the box once and its index in all cells it touches. Indices, unlike pointers, stay
  // valid when boxes_ grows.
  void Add(const Box2& b) {
    const int i = static_cast<int>(boxes_.size());
    boxes_.push_back(b);
    ForCells(b, [&](std::vector<int>& cell) { cell.push_back(i); });
  }
  // Two overlapping boxes have a point in common, and that point's cell lists the stored one, so
  // searching b's own cells is enough. The lookup creates empty cells, which is why this is not
  // const.
  bool Overlaps(const Box2& b) {
    bool hit = false;
    ForCells(b, [&](std::vector<int>& cell) {
      for (int i : cell) hit = hit || boxes_[static_cast<size_t>(i)].Overlaps(b);
    });
    return hit;
  }

 private:
  static constexpr float kCell = 40.0f;
  template <typename F>
  void ForCells(const Box2& b, F&& f) {
    const int x0 = static_cast<int>(std::floor(b.min.x / kCell));
    const int x1 = static_cast<int>(std::floor(b.max.x / kCell));
    const int z0 = static_cast<int>(std::floor(b.min.y / kCell));
    const int z1 = static_cast<int>(std::floor(b.max.y / kCell));
    for (int x = x0; x <= x1; ++x) {
      // Packs both cell numbers into one key, x in the upper 32 bits and z in the lower. The mask
      // strips the sign extension of a negative z, which would otherwise flip the bits of x.
      for (int z = z0; z <= z1; ++z) f(cells_[(static_cast<int64_t>(x) << 32) ^ (z & 0xffffffff)]);
    }
  }
  std::vector<Box2> boxes_;
  std::map<int64_t, std::vector<int>> cells_;
};

Vec2 Rotate(Vec2 local, float yaw_deg) {
  // The engine's turn about y: local x goes to (cos, -sin), local z to (sin, cos).
  const float a = glm::radians(yaw_deg);
  // At 90 degrees local (1, 0) becomes (0, -1) and local (0, 1) becomes (1, 0). The inverse is the
  // same call with the yaw negated, as in Blocked.
  return {local.x * std::cos(a) + local.y * std::sin(a),
          -local.x * std::sin(a) + local.y * std::cos(a)};
}

// The yaw that turns local +z onto z_dir. Fronts look along -z, so passing the direction away from
// a road makes a building face that road; (1, 0) gives 90.
float YawFacing(Vec2 z_dir) { return glm::degrees(std::atan2(z_dir.x, z_dir.y)); }
float YawAlong(Vec2 x_dir) { return glm::degrees(std::atan2(-x_dir.y, x_dir.x)); }

Style StyleOf(const DistrictPlan* d) {
  if (!d) return Style::kSuburb;
  switch (d->kind) {
    case DistrictKind::kOldTown:
      return Style::kOldTown;
    case DistrictKind::kCentre:
      return Style::kCentre;
    case DistrictKind::kWaterfront:
      return Style::kWaterfront;
    case DistrictKind::kResidential:
      return Style::kResidential;
    case DistrictKind::kIndustrial:
      return Style::kIndustrial;
    case DistrictKind::kPark:
    case DistrictKind::kSuburb:
      return Style::kSuburb;
  }
  return Style::kSuburb;
}

// How far a street's buildings stand back from its pavement.
float Setback(Style s) {
  switch (s) {
    case Style::kCentre:
      return 0.8f;
    case Style::kOldTown:
    case Style::kWaterfront:
      return 1.2f;
    case Style::kResidential:
      return 3.5f;
    case Style::kIndustrial:
      return 5.0f;
    case Style::kSuburb:
      return 5.0f;
  }
  return 3;
}

// Fills one CityLayout in a single Run. It keeps references to the geometry, its plan and the
// output, so these must outlive it. Nothing placed is moved or taken back; later phases work
// around it.
class Generator {
 public:
  Generator(const PlanGeometry& geo, CityLayout& out) : geo_(geo), plan_(geo.plan()), out_(out) {
    for (int s = 0; s < kinds::kStyleCount; ++s) {
      // The position in front_ and back_ is the Style's number, so kStyleCount has to equal the
      // number of styles, counted from 0.
      front_.push_back(Kinds(kinds::BuildingKinds(static_cast<Style>(s), false, dice_)));
      back_.push_back(Kinds(kinds::BuildingKinds(static_cast<Style>(s), true, dice_)));
    }
    houses_ = Kinds(kinds::HouseKinds(dice_));
    warehouses_ = Kinds(kinds::WarehouseKinds(dice_));
    for (int t = 0; t < 3; ++t)
      trees_.push_back(out_.AddKind(kinds::TreeMesh(t), LayoutGroup::kTrees));
    lamp_ = out_.AddKind(kinds::LampMesh(), LayoutGroup::kFurniture);
    bench_ = out_.AddKind(kinds::BenchMesh(), LayoutGroup::kFurniture);
    bollard_ = out_.AddKind(kinds::BollardMesh(), LayoutGroup::kFurniture);
    for (Color c : {Rgb(40, 110, 170), Rgb(200, 60, 50), Rgb(60, 140, 80)})
      signs_.push_back(out_.AddKind(kinds::SignPostMesh(c), LayoutGroup::kFurniture));
    for (Color c : {Rgb(200, 50, 40), Rgb(40, 90, 170), Rgb(60, 140, 80), Rgb(220, 170, 40)})
      stalls_.push_back(out_.AddKind(kinds::MarketStallMesh(c), LayoutGroup::kFurniture));
    for (Color c : {Rgb(200, 40, 40), Rgb(230, 230, 235), Rgb(40, 60, 120), Rgb(90, 90, 95),
                    Rgb(220, 180, 60)})
      cars_.push_back(out_.AddKind(kinds::ParkedCarMesh(c), LayoutGroup::kFurniture));
    for (Color c : {Rgb(190, 60, 40), Rgb(40, 100, 160), Rgb(60, 130, 80), Rgb(220, 160, 40)}) {
      for (int h = 1; h <= 3; ++h)
        containers_.push_back(out_.AddKind(kinds::ContainerMesh(c, h), LayoutGroup::kDocks));
    }
    crane_leg_ = out_.AddKind(kinds::CraneLegMesh(), LayoutGroup::kDocks);
    // The span of 20 is the distance in x between the legs set in Quay; change both together.
    crane_top_ = out_.AddKind(kinds::CraneTopMesh(20, 26), LayoutGroup::kDocks);
    pond_ = out_.AddKind(kinds::PondMesh(9), LayoutGroup::kParks);
    railing_ = out_.AddKind(kinds::RailingMesh(kRailingRun, 1.1f), LayoutGroup::kFences);
    for (const PlaceReservation& p : plan_.places) {
      keep_clear_.push_back({{p.position.x, p.position.z}, ClearanceOf(p)});
    }
  }

  // The order matters, as an earlier phase wins the ground. The drive, green, promenade and market
  // reserve theirs before any row of buildings is tried, Frontage gets the roadsides before Fill
  // spreads over the rest, and StreetFurniture comes last so its trees avoid the finished
  // buildings.
  void Run() {
    GarageDrive();
    StartGreen();
    Railings();
    Promenade();
    Market();
    Quay();
    Parks();
    for (size_t r = 0; r < geo_.roads.size(); ++r) {
      for (int side : {1, -1}) Frontage(static_cast<int>(r), side);
    }
    Fill();
    StreetFurniture();
  }

 private:
  static constexpr float kRailingRun = 10.0f;

  std::vector<int> Kinds(const std::vector<kinds::BuildingKind>& ks) {
    std::vector<int> ids;
    for (const auto& k : ks) ids.push_back(out_.AddKind(k.mesh, LayoutGroup::kBuildings));
    return ids;
  }

  // The radius kept clear around a place, chosen by name. rfind at position 0 tests for a prefix,
  // so names starting with "house" get 20, except house_agent, which falls through to 12.
  static float ClearanceOf(const PlaceReservation& p) {
    if (p.name == "interior_room") return 30;
    if (p.name == "garage_building") return 18;
    if (p.name == "market_square") return 48;
    if (p.name.rfind("house", 0) == 0 && p.name != "house_agent") return 20;
    if (p.name == "fountain_square") return 22;
    if (p.name == "prompt_trigger_start") return 42;  // the small green where a game starts
    return 12;
  }

  // The axis-aligned box around the turned footprint, which is larger than the footprint at
  // slanted angles: a 10 by 10 square at 45 degrees gives about 14.1 by 14.1.
  Box2 BoxOf(int kind, Vec2 at, float yaw, float margin) const {
    LayoutEntry e{kind, at, yaw};
    Box2 b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (Vec2 c : out_.Corners(e, margin)) {
      b.min = glm::min(b.min, c);
      b.max = glm::max(b.max, c);
    }
    return b;
  }

  bool Free(const Box2& b) {
    if (taken_.Overlaps(b)) return false;
    for (const auto& [c, r] : keep_clear_) {
      // The point of the box nearest to the circle's centre. If the centre lies inside the box,
      // the distance is 0 and the box is refused.
      const Vec2 q = glm::clamp(c, b.min, b.max);
      if (glm::length(q - c) < r) return false;
    }
    return true;
  }

  // On land, in bounds, clear of every road and of the parks, the river and the places.
  bool Ground(const Box2& b, float road_margin, bool parks_ok = false) const {
    if (b.min.x < plan_.bounds_min.x + 8 || b.max.x > plan_.bounds_max.x - 8 ||
        b.min.y < plan_.bounds_min.y + 8 || b.max.y > plan_.bounds_max.y - 8) {
      return false;
    }
    const Vec2 mid = (b.min + b.max) * 0.5f;
    for (Vec2 p : {b.min, b.max, Vec2(b.min.x, b.max.y), Vec2(b.max.x, b.min.y), mid}) {
      if (!geo_.ClearOfRoads(p, road_margin) || geo_.NearWater(p, 5)) return false;
      const DistrictPlan* d = plan_.DistrictAt(p);
      if (!parks_ok && d && d->kind == DistrictKind::kPark) return false;
    }
    // Long sides can straddle a narrow road between their corners.
    for (const RoadGeometry& g : geo_.roads) {
      // The road's rectangle, widened by half its width and the margin, past its ends as well. It
      // follows the axes, so it fits a road along x or z closely and covers more than the road
      // when that slants.
      const Vec2 lo = glm::min(g.from, g.to) - g.plan->half_width() - road_margin;
      const Vec2 hi = glm::max(g.from, g.to) + g.plan->half_width() + road_margin;
      if (Box2{lo, hi}.Overlaps(b)) return false;
    }
    return true;
  }

  // Places the kind if the ground allows and tells whether it did; on failure nothing changes. The
  // gap widens the box for the test against taken ground but is not stored, so two neighbours
  // placed with 0.6 end up at least 0.6 apart, not 1.2. Roads are tested with the bare box and
  // their own margin.
  bool TryPlace(int kind, Vec2 at, float yaw, float gap, float road_margin) {
    const Box2 b = BoxOf(kind, at, yaw, gap);
    if (!Ground(BoxOf(kind, at, yaw, 0), road_margin) || !Free(b)) return false;
    Put(kind, at, yaw);
    return true;
  }

  // Adds without any test, so the caller must have made its own. A kind with an empty footprint
  // claims no ground. Direct calls to out_.Add skip this bookkeeping, and Free does not see what
  // they place.
  void Put(int kind, Vec2 at, float yaw) {
    out_.Add(kind, at, yaw);
    if (!out_.kinds[static_cast<size_t>(kind)].footprint.empty())
      taken_.Add(BoxOf(kind, at, yaw, 0));
  }

  void Reserve(Vec2 centre, Vec2 half) { taken_.Add({centre - half, centre + half}); }

  void Nook(Vec2 at, const char* what) { out_.nooks.push_back({at, what}); }

  // ---- The garage's door opens on the avenue: a drive from the door to the pavement.
  void GarageDrive() {
    const PlaceReservation* g = plan_.Place("garage_building");
    if (!g) return;
    const Vec2 door{g->position.x - 5, g->position.z - 6.3f};  // the roller door's middle
    int road = 0;
    const float d = geo_.DistanceToRoad(door, &road);
    // From the door to the road's edge: 20 to the centre line with a half width of 6 leaves 14.
    // The drive is laid straight towards -z, so the nearest road has to lie that way.
    const float length = d - geo_.roads[static_cast<size_t>(road)].plan->half_width();
    const Vec2 c = door - Vec2(0, length * 0.5f);
    out_.patches.push_back({c, {8, length}, 0, Rgb(92, 94, 100), 0.04f});
    Reserve(c, {7.5f, length * 0.5f});
  }

  // ---- A small green across the crossing from where a game starts, so the first view
  // opens onto the town rather than onto a wall.
  void StartGreen() {
    const PlaceReservation* start = plan_.Place("prompt_trigger_start");
    if (!start) return;
    const Vec2 c = Vec2(start->position.x, start->position.z) + Vec2(73, -69);
    const Vec2 half{24, 24};
    out_.patches.push_back({c, half * 2.0f, 0, Rgb(92, 164, 72), 0.035f, true});
    out_.patches.push_back({c, {3, half.y * 2}, 45, Rgb(214, 196, 160), 0.045f, true});
    Reserve(c, half);
    for (Vec2 at : {Vec2(-16, 14), Vec2(15, -15), Vec2(-17, -12), Vec2(12, 16)})
      out_.Add(trees_[static_cast<size_t>(dice_.Pick(3))], c + at, dice_.Range(0, 360));
    out_.Add(bench_, c + Vec2(-4, 5), 45);
    out_.Add(bench_, c + Vec2(5, -4), 225);
    Nook(c + Vec2(18, -18), "green");
  }

  // ---- Railings along both banks of the river, broken only where a bridge deck crosses.
  void Railings() {
    for (const WaterPlan& w : plan_.water) {
      for (float x : {w.min.x - 0.3f, w.max.x + 0.3f}) {
        for (float z = plan_.bounds_min.y + kRailingRun * 0.5f; z < plan_.bounds_max.y;
             z += kRailingRun) {
          // Drops the whole run if its middle comes within 5.2 of a bridge: half its length plus
          // 0.2, so that no end reaches onto the deck.
          if (geo_.OnBridge({x, z}, kRailingRun * 0.5f + 0.2f)) continue;
          Put(railing_, {x, z}, YawAlong({0, 1}));
        }
      }
    }
  }

  // ---- The promenade between the embankment street and the river.
  void Promenade() {
    const RoadPlan* emb = nullptr;
    for (const auto& r : plan_.roads) {
      if (r.name == "embankment_west") emb = &r;
    }
    // The first water in the plan is taken to be the river, here and in Quay, and front() needs
    // the list to hold at least one.
    const WaterPlan& river = plan_.water.front();
    if (!emb) return;
    const float x0 = emb->from.x + emb->half_width(), x1 = river.min.x;
    const float z0 = std::min(emb->from.y, emb->to.y), z1 = std::max(emb->from.y, emb->to.y);
    out_.patches.push_back({{(x0 + x1) * 0.5f, (z0 + z1) * 0.5f},
                            {x1 - x0, z1 - z0},
                            0,
                            Rgb(214, 200, 176),
                            0.05f,
                            true});
    out_.patches.push_back(
        {{x1 - 2.0f, (z0 + z1) * 0.5f}, {3.0f, z1 - z0}, 0, Rgb(170, 160, 150), 0.06f});
    Reserve({(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}, {(x1 - x0) * 0.5f, (z1 - z0) * 0.5f});
    for (float z = z0 + 12; z < z1 - 12; z += 24) {
      const Vec2 seat{x1 - 5.5f, z};
      if (geo_.OnBridge(seat, 14)) continue;
      out_.Add(bench_, seat, -90);  // facing the river
      out_.Add(lamp_, {x1 - 4.0f, z + 12}, -90);
      out_.Add(trees_[static_cast<size_t>(dice_.Pick(3))], {x0 + 5, z + 6}, dice_.Range(0, 360));
      // z grows by 24, so a whole-numbered z is divisible by 5 in one group out of five: with z0 =
      // 0 that is 60, 180 and so on.
      if (static_cast<int>(z) % 5 == 0) Nook({x1 - 8, z + 6}, "promenade");
    }
  }

  // ---- The market square: paving, rows of stalls, bollards; behind it, a quiet corner.
  void Market() {
    const PlaceReservation* m = plan_.Place("market_square");
    if (!m) return;
    const Vec2 c{m->position.x, m->position.z};
    const Vec2 half{40, 28};
    out_.patches.push_back({c, half * 2.0f, 0, Rgb(190, 176, 160), 0.05f, true});
    Reserve(c, half + 2.0f);
    for (int row = 0; row < 3; ++row) {
      for (int i = 0; i < 8; ++i) {
        // Slots 3 and 4 would stand at x = -4 and 4, in line with the gap in the bollards. Without
        // them a row has 6 stalls, 18 in all.
        if (i == 3 || i == 4) continue;  // an aisle through the middle
        const Vec2 at =
            c + Vec2(-28 + static_cast<float>(i) * 8, -14 + static_cast<float>(row) * 14);
        out_.Add(stalls_[static_cast<size_t>((row + i) % 4)], at, 0);
      }
    }
    for (float x = -38; x <= 38; x += 4) {
      if (std::abs(x) < 6) continue;  // the way in
      out_.Add(bollard_, c + Vec2(x, -half.y), 0);
    }
    for (Vec2 corner : {Vec2(-36, 24), Vec2(36, 24), Vec2(-36, -22), Vec2(36, -22)}) {
      out_.Add(trees_[0], c + corner, 0);
    }
    out_.Add(bench_, c + Vec2(-30, 25), 180);
    out_.Add(bench_, c + Vec2(30, 25), 180);
    Nook(c + Vec2(8, 23), "market");
  }

  // ---- The quay: cranes on their rails by the river, stacks of containers behind them.
  void Quay() {
    const WaterPlan& river = plan_.water.front();
    const float x_edge = river.min.x - 3;
    // Five cranes, from z = -480 to 80. The four legs of one stand 20 apart in x and 10 in z, with
    // the gantry's origin midway between them.
    for (float z = -480; z < 180; z += 140) {
      for (float dz : {-5.0f, 5.0f}) {
        out_.Add(crane_leg_, {x_edge - 2, z + dz}, 0);
        out_.Add(crane_leg_, {x_edge - 22, z + dz}, 0);
      }
      out_.Add(crane_top_, {x_edge - 12, z}, 180);
    }
    for (float x = 1432; x < x_edge - 34; x += 16) {
      for (float z = -540; z < 175; z += 3.2f) {
        const int row = static_cast<int>((z + 540) / 3.2f);
        if (row % 5 == 4) {
          if (dice_() < 0.08f) Nook({x, z}, "quay");
          continue;  // an aisle between the stacks
        }
        if (dice_() < 0.15f) continue;
        const int kind =
            containers_[static_cast<size_t>(dice_.Pick(static_cast<int>(containers_.size())))];
        TryPlace(kind, {x, z}, 0, 0.2f, 3);
      }
    }
  }

  // ---- Parks: a cross of paths, a pond, benches and lamps along the paths, trees.
  void Parks() {
    for (const DistrictPlan& d : plan_.districts) {
      if (d.kind != DistrictKind::kPark) continue;
      const Vec2 c = (d.min + d.max) * 0.5f, size = d.max - d.min;
      const Color path = Rgb(214, 196, 160);
      out_.patches.push_back({c, {4, size.y - 6}, 0, path, 0.06f, true});
      out_.patches.push_back({c, {size.x - 6, 4}, 0, path, 0.06f, true});
      const Vec2 pond = c + Vec2(size.x * 0.22f, size.y * 0.22f);
      out_.Add(pond_, pond, 0);
      Nook(pond + Vec2(-11, -11), "park");
      for (float t = -0.45f; t <= 0.45f; t += 0.15f) {
        // Repeated steps of 0.15 may not land on exactly 0, so the middle is recognised by a small
        // range; furniture there would stand where the paths cross.
        if (std::abs(t) < 0.05f) continue;
        out_.Add(bench_, c + Vec2(3.5f, t * size.y), 90);
        out_.Add(bench_, c + Vec2(t * size.x, -3.5f), 0);
        out_.Add(lamp_, c + Vec2(-2.8f, t * size.y + 4), 90);
      }
      for (float x = d.min.x + 7; x < d.max.x - 7; x += 12) {
        for (float z = d.min.y + 7; z < d.max.y - 7; z += 12) {
          const Vec2 at{x + dice_.Range(-3, 3), z + dice_.Range(-3, 3)};
          if (std::abs(at.x - c.x) < 6 || std::abs(at.y - c.y) < 6) continue;  // the paths
          // 12 from the pond's middle leaves 3 beyond its radius of 9. The dice stand last, so a
          // draw is used up only on spots that pass the other tests.
          if (glm::length(at - pond) < 12 || !geo_.ClearOfRoads(at, 3) || dice_() < 0.3f) continue;
          out_.Add(trees_[static_cast<size_t>(dice_.Pick(3))], at, dice_.Range(0, 360));
        }
      }
    }
  }

  // ---- Buildings along one side of a road, with rows and courtyards behind them.
  void Frontage(int r, int side) {
    const RoadGeometry& g = geo_.roads[static_cast<size_t>(r)];
    const RoadPlan& road = *g.plan;
    const Vec2 out = g.right * static_cast<float>(side);
    const float yaw = YawFacing(out);
    // s is the near end of the next building. The step is left to the body, which adds a positive
    // amount on all branches, so the walk ends; a refused building is tried again 4 further on.
    for (float s = 3; s < g.length - 3;) {
      const Vec2 at_road = g.At(s);
      const DistrictPlan* district = plan_.DistrictAt(at_road + out * (road.half_width() + 15));
      const Style style = StyleOf(district);
      // An alley outside the districts does not stop here: it goes on with suburb style and gets
      // street buildings from front_, since House below requires a district.
      if (!district && road.kind != RoadKind::kAlley) {  // the country edge: trees only
        if (dice_() < 0.3f) TryPlace(trees_[1], at_road + out * (road.half_width() + 6), 0, 1, 2);
        s += 14;
        continue;
      }
      float advance = 4;
      if (district && district->kind == DistrictKind::kSuburb) {
        advance = House(at_road, g.dir, out, road.half_width()) ? 22 : 4;
      } else {
        const bool shed = style == Style::kIndustrial && dice_() < 0.6f;
        const auto& pool = shed ? warehouses_ : front_[static_cast<size_t>(style)];
        const int kind = pool[static_cast<size_t>(dice_.Pick(static_cast<int>(pool.size())))];
        const SolidFootprint& f = out_.kinds[static_cast<size_t>(kind)].footprint;
        const float w = f.max.x - f.min.x, d = f.max.y - f.min.y;
        const float setback = road.half_width() + Setback(style);
        // Half the width along from s and half the depth behind the setback. A building 14 deep in
        // the centre, on a road of half width 5, has its front at 5.8 and its middle at 12.8.
        const Vec2 c = at_road + g.dir * (w * 0.5f) + out * (setback + d * 0.5f);
        // The front stands exactly Setback from the road's edge, so asking for that same margin
        // could fail by rounding; 0.2 less gives slack.
        if (TryPlace(kind, c, yaw, 0.6f, Setback(style) - 0.2f)) {
          Rows(style, at_road + g.dir * (w * 0.5f), g.dir, out, setback + d, yaw);
          // The space left must exceed the 0.6 asked for above, or the next building would be
          // refused: 0.8 makes closed rows, 2 to 5 looser ones.
          advance =
              w + (style == Style::kCentre || style == Style::kOldTown ? 0.8f : dice_.Range(2, 5));
        }
      }
      s += advance;
    }
  }

  // Second and third rows behind a street building, each across a courtyard.
  void Rows(Style style, Vec2 base, Vec2 along, Vec2 out, float behind, float yaw) {
    if (style == Style::kSuburb) return;
    const auto& pool =
        style == Style::kIndustrial ? warehouses_ : back_[static_cast<size_t>(style)];
    for (int row = 0; row < 2; ++row) {
      const float yard = dice_.Range(9, 15);
      const int kind = pool[static_cast<size_t>(dice_.Pick(static_cast<int>(pool.size())))];
      const SolidFootprint& f = out_.kinds[static_cast<size_t>(kind)].footprint;
      const float d = f.max.y - f.min.y;
      const Vec2 c = base + out * (behind + yard + d * 0.5f) + along * dice_.Range(-2, 2);
      // A refused row ends the chain, so there is no third row without a second.
      if (!TryPlace(kind, c, yaw, 0.5f, 4)) return;
      if (dice_() < 0.12f) Nook(base + out * (behind + yard * 0.5f), "courtyard");
      behind += yard + d;
    }
  }

  // A detached house facing the street, its garden fenced behind it.
  bool House(Vec2 at_road, Vec2 along, Vec2 out, float road_half) {
    const int kind = houses_[static_cast<size_t>(dice_.Pick(static_cast<int>(houses_.size())))];
    const SolidFootprint& f = out_.kinds[static_cast<size_t>(kind)].footprint;
    // Copied out now: FenceKind may add a kind further down, and growing out_.kinds can move its
    // elements and leave f dangling.
    const float w = f.max.x - f.min.x, d = f.max.y - f.min.y;
    const float plot_w = w + 7, front = 5, garden = 14;
    const float plot_d = front + d + garden;
    const Vec2 plot_c = at_road + along * (plot_w * 0.5f) + out * (road_half + 1 + plot_d * 0.5f);
    const Box2 plot{glm::min(plot_c - along * (plot_w * 0.5f) - out * (plot_d * 0.5f),
                             plot_c + along * (plot_w * 0.5f) + out * (plot_d * 0.5f)),
                    glm::max(plot_c - along * (plot_w * 0.5f) - out * (plot_d * 0.5f),
                             plot_c + along * (plot_w * 0.5f) + out * (plot_d * 0.5f))};
    // The whole plot is checked in one go, which is why the house and fences below go in through
    // Put without another test.
    if (!Ground(plot, 0.8f) || !Free(plot)) return false;
    const Vec2 house_c =
        at_road + along * (plot_w * 0.5f) + out * (road_half + 1 + front + d * 0.5f);
    Put(kind, house_c, YawFacing(out));
    // The garden: lawn, a fence along its sides and back, a tree.
    const Vec2 garden_c = house_c + out * (d * 0.5f + garden * 0.5f);
    const float fence_back = road_half + 1 + plot_d - 0.3f;
    const float side_len = garden + d * 0.5f;
    const int side_fence = FenceKind(side_len), back_fence = FenceKind(plot_w - 0.4f);
    for (float s : {-1.0f, 1.0f}) {
      const Vec2 at = at_road + along * (plot_w * 0.5f + s * (plot_w * 0.5f - 0.2f)) +
                      out * (fence_back - side_len * 0.5f);
      Put(side_fence, at, YawAlong(out));
    }
    Put(back_fence, at_road + along * (plot_w * 0.5f) + out * fence_back, YawAlong(along));
    out_.patches.push_back(
        {garden_c, {plot_w - 0.6f, garden}, YawAlong(along), Rgb(96, 170, 70), 0.03f});
    if (dice_() < 0.6f)
      out_.Add(trees_[static_cast<size_t>(dice_.Pick(3))], garden_c + along * 2.0f, 0);
    if (dice_() < 0.05f) Nook(garden_c - along * 2.5f, "garden");
    // Claims the lawn and front yard too, not just the house and fences that Put has recorded, so
    // Fill does not build in the garden.
    taken_.Add(plot);
    return true;
  }

  int FenceKind(float length) {
    // Rounding to half units lets similar gardens share one mesh instead of adding a kind apiece:
    // 18.7 gives key 37 and a fence 18.5 long.
    const int key = static_cast<int>(std::round(length * 2));
    auto it = fences_.find(key);
    if (it != fences_.end()) return it->second;
    const int kind = out_.AddKind(
        kinds::FenceMesh(static_cast<float>(key) * 0.5f, Rgb(245, 245, 240)), LayoutGroup::kFences);
    fences_[key] = kind;
    return kind;
  }

  // ---- What the street rows leave: more buildings, car parks, courtyards, sheds.
  void Fill() {
    for (float x = plan_.bounds_min.x + kFillStep * 0.5f; x < plan_.bounds_max.x; x += kFillStep) {
      for (float z = plan_.bounds_min.y + kFillStep * 0.5f; z < plan_.bounds_max.y;
           z += kFillStep) {
        // Up to 4 either way breaks up the grid, while neighbouring points stay at least 22 - 8 =
        // 14 apart. Both draws come before the tests, so skipped cells use them too.
        const Vec2 p{x + dice_.Range(-4, 4), z + dice_.Range(-4, 4)};
        const DistrictPlan* district = plan_.DistrictAt(p);
        if (!district || district->kind == DistrictKind::kPark || !geo_.ClearOfRoads(p, 8))
          continue;
        int road = 0;
        geo_.DistanceToRoad(p, &road);
        const RoadGeometry& g = geo_.roads[static_cast<size_t>(road)];
        // The sign of the dot product tells on which side of the nearest road p lies; the yaw then
        // turns fronts towards that road.
        const float side = glm::dot(p - g.from, g.right) > 0 ? 1.0f : -1.0f;
        const float yaw = YawFacing(g.right * side);
        const Style style = StyleOf(district);
        // One roll decides the whole chain. In a suburb 50% try a house, 30% a tree and the rest
        // stays empty. Industrial ground spends rolls below 0.5 on sheds, so the car park range
        // under 0.25 is not reached there; other styles try 25% car parks, 60% back buildings and
        // 15% courtyards.
        const float roll = dice_();
        if (style == Style::kSuburb) {
          if (roll < 0.5f)
            TryPlace(houses_[static_cast<size_t>(dice_.Pick(5))], p, yaw, 4, 6);
          else if (roll < 0.8f)
            TryPlace(trees_[static_cast<size_t>(dice_.Pick(3))], p, 0, 2, 2);
        } else if (style == Style::kIndustrial && roll < 0.5f) {
          TryPlace(warehouses_[static_cast<size_t>(dice_.Pick(4))], p, yaw, 3, 4);
        } else if (roll < 0.25f) {
          CarPark(p, yaw);
        } else if (roll < 0.85f) {
          const auto& pool = back_[static_cast<size_t>(style)];
          TryPlace(pool[static_cast<size_t>(dice_.Pick(static_cast<int>(pool.size())))], p, yaw, 3,
                   4);
        } else {
          Courtyard(p);
        }
      }
    }
  }

  void CarPark(Vec2 c, float yaw) {
    const Vec2 half{11, 8};
    const Box2 b{c - half - 1.0f, c + half + 1.0f};
    if (!Ground(b, 1) || !Free(b)) return;
    out_.patches.push_back({c, half * 2.0f, 0, Rgb(86, 88, 94), 0.04f});
    for (float row : {-5.0f, 5.0f}) {
      // Seven bays a row, 3 apart, about a third of them left empty. The rows are turned so that
      // the cars' -z ends point outwards.
      for (float x = -9; x <= 9; x += 3) {
        if (dice_() < 0.35f) continue;
        out_.Add(cars_[static_cast<size_t>(dice_.Pick(5))], c + Vec2(x, row),
                 row > 0 ? 180.0f : 0.0f);
      }
    }
    (void)yaw;
    taken_.Add(b);
    if (dice_() < 0.3f) Nook(c, "car park");
  }

  void Courtyard(Vec2 c) {
    const Box2 b{c - 8.0f, c + 8.0f};
    if (!Ground(b, 2) || !Free(b)) return;
    out_.patches.push_back({c, {14, 14}, 0, Rgb(200, 192, 178), 0.04f});
    out_.Add(trees_[0], c + Vec2(-4, 4), 0);
    out_.Add(trees_[2], c + Vec2(4, -4), 0);
    out_.Add(bench_, c + Vec2(0, 4.5f), 180);
    taken_.Add(b);
    Nook(c + Vec2(-3, -3), "courtyard");
  }

  // ---- Lamps on every pavement, trees on the wide ones, name signs at corners.
  void StreetFurniture() {
    for (const PavementPiece& p : geo_.pavements) {
      if (p.on_bridge) continue;
      const RoadGeometry& g = geo_.roads[static_cast<size_t>(p.road)];
      const Vec2 out = g.right * static_cast<float>(p.side);
      const float yaw = YawFacing(out);
      const float length = glm::length(p.to - p.from);
      // The lower limit avoids dividing by zero for a piece of no length; the loops below then
      // place nothing, as they stop short of the end.
      const Vec2 d = (p.to - p.from) / std::max(length, 0.01f);
      const Vec2 kerb = p.from - out * (p.width * 0.5f - 0.35f);
      for (float s = 8; s < length - 6; s += 32) out_.Add(lamp_, kerb + d * s, yaw);
      if (p.width >= 3.0f) {
        for (float s = 16; s < length - 8; s += 18) {
          const Vec2 at = p.from + out * (p.width * 0.5f - 0.8f) + d * s;
          // Keeps trees off claimed ground with a box of 4 by 4. The lamps and signs by the kerb
          // go in untested.
          if (Free({at - 2.0f, at + 2.0f}))
            out_.Add(trees_[static_cast<size_t>(dice_.Pick(3))], at, dice_.Range(0, 360));
        }
      }
      if (length > 20 && g.plan->kind != RoadKind::kAlley)
        out_.Add(signs_[static_cast<size_t>(p.road % 3)], kerb + d * 2.5f, yaw);
    }
  }

  const PlanGeometry& geo_;
  const CityPlan& plan_;
  CityLayout& out_;
  // One stream with a constant seed feeds all phases, so an extra draw in one changes what comes
  // after it. The seed must not be 0, from which Dice yields nothing but 0.
  Dice dice_{0x5eed1234u};
  std::vector<std::vector<int>> front_, back_;
  std::vector<int> houses_, warehouses_, trees_, signs_, stalls_, cars_, containers_;
  int lamp_ = 0, bench_ = 0, bollard_ = 0, crane_leg_ = 0, crane_top_ = 0, pond_ = 0, railing_ = 0;
  std::map<int, int> fences_;
  TakenBoxes taken_;
  std::vector<std::pair<Vec2, float>> keep_clear_;
};

}  // namespace

const char* LayoutGroupName(LayoutGroup group) {
  switch (group) {
    case LayoutGroup::kBuildings:
      return "city_buildings";
    case LayoutGroup::kTrees:
      return "city_trees";
    case LayoutGroup::kFurniture:
      return "street_furniture";
    case LayoutGroup::kDocks:
      return "city_docks";
    case LayoutGroup::kParks:
      return "city_parks";
    case LayoutGroup::kFences:
      return "city_fences";
  }
  return "city_buildings";
}

int CityLayout::AddKind(MeshPtr mesh, LayoutGroup group) {
  // Measured before the next line moves the mesh pointer away.
  const SolidFootprint f = FootprintOf(*mesh);
  kinds.push_back({std::move(mesh), group, f});
  return static_cast<int>(kinds.size()) - 1;
}

// An entry added after Index is not in the grid, so Blocked would overlook it.
void CityLayout::Add(int kind, Vec2 at, float yaw) { entries.push_back({kind, at, yaw}); }

std::vector<Vec2> CityLayout::Corners(const LayoutEntry& e, float margin) const {
  const SolidFootprint& f = kinds[static_cast<size_t>(e.kind)].footprint;
  std::vector<Vec2> out;
  for (Vec2 c :
       {Vec2(f.min.x - margin, f.min.y - margin), Vec2(f.max.x + margin, f.min.y - margin),
        Vec2(f.max.x + margin, f.max.y + margin), Vec2(f.min.x - margin, f.max.y + margin)}) {
    out.push_back(e.at + Rotate(c, e.yaw));
  }
  return out;
}

void CityLayout::Index() {
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const LayoutEntry& e : entries) {
    lo = glm::min(lo, e.at);
    hi = glm::max(hi, e.at);
  }
  // lo and hi measure positions, so 64 of padding on all sides gives room for footprints that
  // stick out beyond them. Expects at least one entry, as the starting limits are inverted.
  grid_min_ = lo - 64.0f;
  grid_w_ = static_cast<int>((hi.x - lo.x + 128) / kCell) + 1;
  grid_h_ = static_cast<int>((hi.y - lo.y + 128) / kCell) + 1;
  grid_.assign(static_cast<size_t>(grid_w_ * grid_h_), {});
  for (size_t i = 0; i < entries.size(); ++i) {
    if (kinds[static_cast<size_t>(entries[i].kind)].footprint.empty()) continue;
    Vec2 bmin{1e9f, 1e9f}, bmax{-1e9f, -1e9f};
    for (Vec2 c : Corners(entries[i])) {
      bmin = glm::min(bmin, c);
      bmax = glm::max(bmax, c);
    }
    const int x0 = static_cast<int>((bmin.x - grid_min_.x) / kCell),
              x1 = static_cast<int>((bmax.x - grid_min_.x) / kCell);
    const int z0 = static_cast<int>((bmin.y - grid_min_.y) / kCell),
              z1 = static_cast<int>((bmax.y - grid_min_.y) / kCell);
    for (int x = std::max(0, x0); x <= std::min(grid_w_ - 1, x1); ++x) {
      for (int z = std::max(0, z0); z <= std::min(grid_h_ - 1, z1); ++z)
        grid_[static_cast<size_t>(z * grid_w_ + x)].push_back(static_cast<int>(i));
    }
  }
}

bool CityLayout::Blocked(Vec2 p, float margin) const {
  // Before Index there is no grid, so the entries are tried one by one with the same test.
  if (grid_.empty()) {
    for (const LayoutEntry& e : entries) {
      const SolidFootprint& f = kinds[static_cast<size_t>(e.kind)].footprint;
      if (f.empty()) continue;
      // Turning the point back by -yaw puts it into the entry's own frame, where the footprint is
      // an upright rectangle. The test therefore follows a turned building's real sides, unlike
      // the wider box from BoxOf.
      const Vec2 local = Rotate(p - e.at, -e.yaw);
      if (local.x > f.min.x - margin && local.x < f.max.x + margin && local.y > f.min.y - margin &&
          local.y < f.max.y + margin)
        return true;
    }
    return false;
  }
  const int cx = static_cast<int>((p.x - grid_min_.x) / kCell);
  const int cz = static_cast<int>((p.y - grid_min_.y) / kCell);
  // Searches at least one ring of neighbouring cells, more when the margin is wider than a cell.
  // The ring also makes up for the casts above, which round towards zero just outside the grid.
  // Points far outside find no cells and count as free.
  const int reach = static_cast<int>(margin / kCell) + 1;
  for (int x = cx - reach; x <= cx + reach; ++x) {
    for (int z = cz - reach; z <= cz + reach; ++z) {
      if (x < 0 || z < 0 || x >= grid_w_ || z >= grid_h_) continue;
      for (int i : grid_[static_cast<size_t>(z * grid_w_ + x)]) {
        const LayoutEntry& e = entries[static_cast<size_t>(i)];
        const SolidFootprint& f = kinds[static_cast<size_t>(e.kind)].footprint;
        const Vec2 local = Rotate(p - e.at, -e.yaw);
        if (local.x > f.min.x - margin && local.x < f.max.x + margin &&
            local.y > f.min.y - margin && local.y < f.max.y + margin)
          return true;
      }
    }
  }
  return false;
}

const CityLayout& TheCityLayout() {
  // Built on the first call and kept until the program ends; C++ runs the initialiser once even if
  // several threads call. Index follows Run because it needs the finished entries.
  static const CityLayout layout = [] {
    CityLayout l;
    Generator(ThePlanGeometry(), l).Run();
    l.Index();
    return l;
  }();
  return layout;
}

}  // namespace zv::city
