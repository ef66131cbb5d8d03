/*
 * Turns the city plan and its layout into flat walking and road quads plus solid boxes, and gets
 * from them a navigation mesh that is loaded from disk or built on the spot. The geometry is
 * gathered afresh on each request, because its key, taken together with the settings, decides
 * whether the mesh in memory or the one on disk still fits. A mesh built here is saved under that
 * key, so a later start can load it. The scene's builder then hands the result to the engine's
 * navigation service.
 */
#include "scenes/city/city_navigation.h"

#include <chrono>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/nav/nav_agents.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_objects.h"

#ifndef ZV_CITY_NAVMESH
// Used only when the build does not define the path; being relative, it resolves against the
// working directory.
#define ZV_CITY_NAVMESH "data/city.navmesh"
#endif

namespace zv::city {

namespace {

// Heights over the ground, as the looks and colliders lay them.
constexpr float kRoadTop = 0.06f;
constexpr float kPavementTop = 0.15f;
constexpr float kCrossingWidth = 3.0f;

// A flat strip from `a` to `b`, `width` across, `y` high.
void Strip(NavGeometry& g, Vec2 a, Vec2 b, float width, float y, uint8_t area) {
  const Vec2 d = b - a;
  const float len = glm::length(d);
  // Coincident ends have no direction, and the division by the length below would fail on them.
  if (len < 0.01f) return;
  // Half the width, at right angles to the strip: from (0,0) to (10,0) with width 4 this is (0,2),
  // so the quad spans z from -2 to 2.
  const Vec2 side = Vec2(-d.y, d.x) / len * (width * 0.5f);
  g.AddQuad({a.x - side.x, y, a.y - side.y}, {b.x - side.x, y, b.y - side.y},
            {b.x + side.x, y, b.y + side.y}, {a.x + side.x, y, a.y + side.y}, area);
}

// `size` holds full extents and `yaw` is in degrees. At yaw 90 a size of {4, 2} gives ax = (0,-2)
// and az = (1,0), so the quad covers 2 along x and 4 along z.
void Rect(NavGeometry& g, Vec2 centre, Vec2 size, float yaw, float y, uint8_t area) {
  const float r = glm::radians(yaw);
  const Vec2 ax = Vec2(std::cos(r), -std::sin(r)) * (size.x * 0.5f);
  const Vec2 az = Vec2(std::sin(r), std::cos(r)) * (size.y * 0.5f);
  const auto at = [&](Vec2 p) { return Vec3(p.x, y, p.y); };
  g.AddQuad(at(centre - ax - az), at(centre + ax - az), at(centre + ax + az), at(centre - ax + az),
            area);
}

// The square between two pavements that meet at a corner: the box around both pieces' ends
// that face each other.
void Corner(NavGeometry& g, const PlanGeometry& geo, const PavementPiece& a, const PavementPiece& b,
            float y) {
  Vec2 ea = a.from, eb = b.from;
  float best = 1e30f;
  for (Vec2 p : {a.from, a.to}) {
    for (Vec2 q : {b.from, b.to}) {
      // Tries the four pairings of ends, since either piece may run towards or away from the
      // corner.
      if (glm::length(p - q) < best) best = glm::length(p - q), ea = p, eb = q;
    }
  }
  const auto across = [](const PavementPiece& p) {
    const Vec2 d = glm::normalize(p.to - p.from);
    return Vec2(-d.y, d.x) * (p.width * 0.5f);
  };
  const Vec2 sa = across(a), sb = across(b);
  // The box is aligned to the world axes and takes in both edges of each pavement at its chosen
  // end.
  const Vec2 lo = glm::min(glm::min(ea - sa, ea + sa), glm::min(eb - sb, eb + sb));
  const Vec2 hi = glm::max(glm::max(ea - sa, ea + sa), glm::max(eb - sb, eb + sb));
  // Only a corner's gap: no bigger than the two pavements, and off every carriageway.
  const float most = a.width + b.width + 0.5f;
  // Two 3 m pavements allow a box of up to 6.5 m a side; a larger one means the ends do not meet
  // at a corner.
  if (hi.x - lo.x > most || hi.y - lo.y > most) return;
  const Vec2 c = (lo + hi) * 0.5f;
  for (const RoadGeometry& r : geo.roads) {
    // Only the box's centre is tested against the carriageways.
    if (SegmentDistance(c, r.from, r.to) < r.plan->carriageway_half_width()) return;
  }
  Rect(g, c, hi - lo, 0, y, kNavWalk);
}

}  // namespace

NavGeometry CityNavGeometry() {
  const PlanGeometry& geo = ThePlanGeometry();
  const CityPlan& plan = geo.plan();
  const CityLayout& layout = TheCityLayout();
  const float ground = plan.ground_height;
  NavGeometry g;
  for (const RoadGeometry& r : geo.roads)
    Strip(g, r.from, r.to, r.plan->carriageway_half_width() * 2, ground + kRoadTop, kNavRoad);
  for (const PavementPiece& p : geo.pavements)
    Strip(g, p.from, p.to, p.width, ground + kPavementTop, kNavWalk);
  for (const PavementLink& link : geo.pavement_links) {
    const PavementPiece& a = geo.pavements[static_cast<size_t>(link.a)];
    const PavementPiece& b = geo.pavements[static_cast<size_t>(link.b)];
    // Linked pieces of the same road get no corner square.
    if (a.road != b.road) Corner(g, geo, a, b, ground + kPavementTop);
  }
  // Crossings: the carriageway under the zebra becomes walking area.
  for (const Crossing& c : geo.crossings) {
    const Vec2 d = c.to - c.from;
    // Turns the box's z axis along the crossing: d = (4,0) gives yaw 90. The box's length
    // therefore goes in the second half extent below.
    const float yaw = glm::degrees(std::atan2(d.x, d.y));
    g.MarkBox((c.from + c.to) * 0.5f, {kCrossingWidth * 0.5f, glm::length(d) * 0.5f}, yaw,
              ground - 0.5f, ground + 0.5f, kNavWalk);
  }
  // Parks whole, and the paved or green places the layout lays out for people.
  for (const DistrictPlan& d : plan.districts) {
    if (d.kind == DistrictKind::kPark)
      Rect(g, (d.min + d.max) * 0.5f, d.max - d.min, 0, ground + 0.03f, kNavWalk);
  }
  for (const GroundPatch& p : layout.patches) {
    if (p.walk) Rect(g, p.centre, p.size, p.yaw, ground + p.lift, kNavWalk);
  }
  // Everything solid: its footprint, from its base to its top.
  for (const LayoutEntry& e : layout.entries) {
    const SolidFootprint& f = layout.kinds[static_cast<size_t>(e.kind)].footprint;
    if (f.empty()) continue;
    const std::vector<Vec2> c = layout.Corners(e);
    // The midpoint of two opposite corners is the footprint's centre in the world, which differs
    // from the entry's own position when the footprint is off-centre.
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    const Vec2 half{(f.max.x - f.min.x) * 0.5f, (f.max.y - f.min.y) * 0.5f};
    g.AddBox(centre, half, e.yaw, ground, f.top);
  }
  return g;
}

NavBuildSettings CityNavSettings() {
  NavBuildSettings s;
  s.cell_size = 0.4f;  // a 3 m pavement is still seven cells across
  s.tile_cells = 256;  // ~100 m tiles: few enough for Detour's polygon references
  return s;
}

std::filesystem::path BakedCityNavMeshPath() { return ZV_CITY_NAVMESH; }

std::shared_ptr<const NavMesh> CityNavMesh(Log& log, const std::filesystem::path& baked) {
  static std::shared_ptr<const NavMesh> kept;
  static uint64_t kept_key = 0;
  const NavGeometry geometry = CityNavGeometry();
  const NavBuildSettings settings = CityNavSettings();
  const uint64_t key = NavMesh::Key(geometry, settings);
  // The key alone decides here, so a call with another `baked` path neither reads nor writes that
  // file while the city is unchanged.
  if (kept && kept_key == key) return kept;
  std::shared_ptr<const NavMesh> mesh = NavMesh::Load(baked, key);
  if (!mesh) {
    log.Info("navigation mesh: " + baked.string() + " missing, stale or damaged; building");
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<NavMesh> built = NavMesh::Build(geometry, settings, log);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!built) {
      log.Warn("navigation mesh: the city's could not be built");
      // Leaves the kept mesh and key untouched, so the next call tries again.
      return nullptr;
    }
    log.Info("navigation mesh: built in " + std::to_string(static_cast<int>(ms)) + " ms");
    std::error_code ec;
    // A bare file name has no folder to create. The error code keeps a failure from throwing;
    // saving is still attempted, and a failed save is only logged because the mesh in memory is
    // usable without it.
    if (baked.has_parent_path()) std::filesystem::create_directories(baked.parent_path(), ec);
    if (!built->Save(baked, key)) log.Info("navigation mesh: could not save " + baked.string());
    mesh = std::move(built);
  }
  kept = mesh;
  kept_key = key;
  return mesh;
}

void BuildNavigation(Scene& scene, CityObjects&) {
  NavService::Of(scene.engine()).SetMesh(CityNavMesh(scene.engine().log()));
}

}  // namespace zv::city
