// The city's looks: meshes on the objects the other builders made (ground, roads) and the
// generated city around them: buildings along the streets of each district, trees, street
// lamps, benches, the river channel with its water and bridges. The car and the player are
// dressed in city_car_looks.cpp, the cameras and the minimap in city_minimap.cpp. Everything
// is placed from the city plan and a fixed seed, so every run builds the same city; the
// game's random source is not touched. Headless runs build the same objects; the GPU copies
// are made by the renderer when a window shows them.
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

using namespace looks;

namespace {

constexpr float kBuildingMargin = 8.0f;  // beyond a road's half width, from its centre line
constexpr float kFloorHeight = 3.2f;

// A small deterministic random source for placement (the game's own stays untouched).
struct Dice {
  uint32_t s;
  float operator()() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s & 0xffffff) / static_cast<float>(0x1000000);
  }
  float Range(float a, float b) { return a + (b - a) * (*this)(); }
  int Pick(int n) { return std::min(n - 1, static_cast<int>((*this)() * n)); }
};

const Color kGrass = Rgb(104, 168, 78);
const Color kAsphalt = Rgb(70, 72, 78);
const Color kSidewalk = Rgb(196, 190, 178);
const Color kKerb = Rgb(225, 222, 214);
const Color kMarking = Rgb(240, 240, 235);
const Color kGlass = Rgb(72, 100, 130);
const Color kBank = Rgb(150, 140, 120);

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// True when `p` stands at least `margin` beyond every road's edge.
bool ClearOfRoads(const CityPlan& plan, Vec2 p, float margin) {
  for (const auto& r : plan.roads) {
    if (SegmentDistance(p, r.from, r.to) < r.half_width() + margin) return false;
  }
  return true;
}

bool NearWater(const CityPlan& plan, Vec2 p, float margin) {
  for (const auto& w : plan.water) {
    if (p.x > w.min.x - margin && p.x < w.max.x + margin && p.y > w.min.y - margin &&
        p.y < w.max.y + margin) {
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Meshes

MeshPtr GroundMesh(const CityPlan& plan) {
  MeshBuilder b("city_ground");
  const WaterPlan& river = plan.water.front();
  const float bed = river.bed_height - plan.ground_height;
  const Vec2 lo = plan.bounds_min, hi = plan.bounds_max;
  // Land on both sides of the river, as thick slabs whose sides are the channel's banks.
  b.Box({(lo.x + river.min.x) * 0.5f, (bed - 1) * 0.5f, (lo.y + hi.y) * 0.5f},
        {river.min.x - lo.x, -bed + 1, hi.y - lo.y}, kBank, kGrass, kBank);
  b.Box({(river.max.x + hi.x) * 0.5f, (bed - 1) * 0.5f, (lo.y + hi.y) * 0.5f},
        {hi.x - river.max.x, -bed + 1, hi.y - lo.y}, kBank, kGrass, kBank);
  b.FlatRect({river.min.x, lo.y}, {river.max.x, hi.y}, bed, Rgb(110, 100, 80));
  for (const auto& d : plan.districts) {
    Color c = kGrass;
    float y = 0.02f;
    switch (d.kind) {
      case DistrictKind::kPark:
        c = Rgb(84, 156, 66);
        y = 0.04f;
        break;
      case DistrictKind::kIndustrial:
        c = Rgb(150, 148, 136);
        break;
      case DistrictKind::kCentre:
        c = Rgb(182, 178, 168);
        break;
      case DistrictKind::kOldTown:
        c = Rgb(116, 172, 82);
        break;
      case DistrictKind::kWaterfront:
        c = Rgb(176, 172, 158);
        break;
      default:
        continue;
    }
    Vec2 dmin = d.min, dmax = d.max;
    // Keep the district's ground off the river.
    if (dmax.x > river.min.x && dmin.x < river.min.x) dmax.x = river.min.x;
    if (dmin.x < river.max.x && dmax.x > river.max.x) dmin.x = river.max.x;
    if (dmin.x >= river.min.x && dmax.x <= river.max.x) continue;
    b.FlatRect(dmin, dmax, y, c);
  }
  return b.Build();
}

MeshPtr WaterMesh(const CityPlan& plan) {
  MeshBuilder b("water");
  const WaterPlan& r = plan.water.front();
  b.FlatRect(r.min, r.max, 0, {1, 1, 1, 1});
  return b.Build();
}

// Intervals along a road (distance from its start) where other roads cross it.
std::vector<Vec2> Junctions(const CityPlan& plan, const RoadPlan& road) {
  std::vector<Vec2> out;
  const Vec2 d = glm::normalize(road.to - road.from);
  const float length = glm::length(road.to - road.from);
  for (const auto& other : plan.roads) {
    if (&other == &road) continue;
    const Vec2 od = glm::normalize(other.to - other.from);
    if (std::abs(glm::dot(d, od)) > 0.1f) continue;  // parallel
    // Where the other road's line meets ours.
    const Vec2 n{-od.y, od.x};
    const float denom = glm::dot(d, n);
    const float s = glm::dot(other.from - road.from, n) / denom;
    const Vec2 at = road.from + d * s;
    const float along_other = glm::dot(at - other.from, od);
    const float other_len = glm::length(other.to - other.from);
    if (along_other < -road.half_width() || along_other > other_len + road.half_width()) continue;
    if (s < -other.half_width() || s > length + other.half_width()) continue;
    out.push_back({s - other.half_width(), s + other.half_width()});
  }
  return out;
}

bool InJunction(const std::vector<Vec2>& js, float s0, float s1) {
  return std::any_of(js.begin(), js.end(), [&](Vec2 j) { return s1 > j.x && s0 < j.y; });
}

// A road along its local z, centred on its object: carriageway, kerbs and pavements broken
// at crossings, lane markings and zebra crossings beside each junction.
MeshPtr RoadMesh(const CityPlan& plan, const RoadPlan& road) {
  MeshBuilder b(road.name);
  const float length = glm::length(road.to - road.from);
  const float half = length * 0.5f;
  const float cw = road.carriageway_half_width();
  const float hw = road.half_width();
  const auto js = Junctions(plan, road);
  b.FlatRect({-cw, -half}, {cw, half}, 0.06f, kAsphalt);
  // Pavements in pieces between junctions.
  std::vector<float> cuts{0};
  for (Vec2 j : js) {
    cuts.push_back(std::clamp(j.x, 0.0f, length));
    cuts.push_back(std::clamp(j.y, 0.0f, length));
  }
  cuts.push_back(length);
  std::sort(cuts.begin(), cuts.end());
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float s0 = cuts[i], s1 = cuts[i + 1];
    if (s1 - s0 < 0.5f || InJunction(js, s0 + 0.1f, s1 - 0.1f)) continue;
    const float z0 = s0 - half, z1 = s1 - half;
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * (cw + hw) * 0.5f;
      b.Box({x, 0.09f, (z0 + z1) * 0.5f}, {hw - cw, 0.18f, z1 - z0}, kKerb, kSidewalk, kKerb);
    }
  }
  // Dashed centre line (a solid double line on the avenues) and lane lines.
  for (float s = 2; s + 3 < length; s += 9) {
    if (InJunction(js, s - 4, s + 7)) continue;
    const float z = s - half;
    if (road.lanes_each_way > 1) {
      b.FlatRect({-0.35f, z}, {-0.2f, z + 9}, 0.07f, Rgb(240, 200, 60));
      b.FlatRect({0.2f, z}, {0.35f, z + 9}, 0.07f, Rgb(240, 200, 60));
      for (float side : {-1.0f, 1.0f}) {
        const float x = side * road.lane_width;
        b.FlatRect({x - 0.08f, z}, {x + 0.08f, z + 3}, 0.07f, kMarking);
      }
    } else {
      b.FlatRect({-0.1f, z}, {0.1f, z + 3}, 0.07f, kMarking);
    }
  }
  // Zebra crossings just outside each junction.
  for (Vec2 j : js) {
    for (float edge : {j.x - 3.5f, j.y + 0.5f}) {
      if (edge < 0 || edge + 3 > length) continue;
      for (float x = -cw + 0.4f; x + 0.5f < cw; x += 1.0f) {
        b.FlatRect({x, edge - half}, {x + 0.5f, edge + 3 - half}, 0.07f, kMarking);
      }
    }
  }
  return b.Build();
}

enum class Style { kOldTown, kCentre, kResidential, kSuburb, kIndustrial, kWaterfront };

struct Proto {
  MeshPtr mesh;
  float width;
  float depth;
};

void Windows(MeshBuilder& b, Vec3 face_centre, Vec3 along, Vec3 out, float length, int floors,
             bool shop_front, Color glass, Color frame) {
  const int columns = std::max(1, static_cast<int>((length - 1.5f) / 3.0f));
  const float step = length / columns;
  for (int f = 0; f < floors; ++f) {
    const float y0 = f * kFloorHeight + 1.0f;
    if (f == 0 && shop_front) {
      const Vec3 c = face_centre + out * 0.06f;
      const Vec3 a = along * (length * 0.42f);
      b.Quad(c - a + Vec3(0, 0.5f, 0), c + a + Vec3(0, 0.5f, 0), c + a + Vec3(0, 2.8f, 0),
             c - a + Vec3(0, 2.8f, 0), glass, out);
      continue;
    }
    for (int i = 0; i < columns; ++i) {
      const float s = -length * 0.5f + step * (i + 0.5f);
      const Vec3 c = face_centre + along * s + out * 0.06f;
      const Vec3 a = along * 0.65f;
      b.Quad(c - a - along * 0.1f + Vec3(0, y0 - 0.1f, 0),
             c + a + along * 0.1f + Vec3(0, y0 - 0.1f, 0),
             c + a + along * 0.1f + Vec3(0, y0 + 1.7f, 0),
             c - a - along * 0.1f + Vec3(0, y0 + 1.7f, 0), frame, out);
      const Vec3 g = c + out * 0.02f;
      b.Quad(g - a + Vec3(0, y0, 0), g + a + Vec3(0, y0, 0), g + a + Vec3(0, y0 + 1.6f, 0),
             g - a + Vec3(0, y0 + 1.6f, 0), glass, out);
    }
  }
}

// A building whose front (local -z) faces the street: body, plinth, windows on every face,
// a door or a shop front, and a flat roof with a cornice or a gable roof.
MeshPtr BuildingMesh(float w, float d, int floors, Color wall, Color roof, bool gable, bool shop,
                     Dice& dice) {
  MeshBuilder b("building");
  const float h = floors * kFloorHeight + 0.6f;
  const Color trim = Shade(wall, 0.82f);
  b.Box({0, h * 0.5f, 0}, {w, h, d}, wall, Shade(roof, 0.9f), wall);
  b.Box({0, 0.35f, 0}, {w + 0.2f, 0.7f, d + 0.2f}, trim);
  const Color glass = dice() < 0.5f ? kGlass : Rgb(90, 120, 140);
  const Color frame = Rgb(235, 232, 225);
  Windows(b, {0, 0, -d * 0.5f}, kVecRight, -kVecForward, w, floors, shop, glass, frame);
  Windows(b, {0, 0, d * 0.5f}, kVecRight, kVecForward, w, floors, false, glass, frame);
  Windows(b, {-w * 0.5f, 0, 0}, kVecForward, -kVecRight, d, floors, false, glass, frame);
  Windows(b, {w * 0.5f, 0, 0}, kVecForward, kVecRight, d, floors, false, glass, frame);
  if (shop) {
    b.Box({0, 3.1f, -d * 0.5f - 0.7f}, {w * 0.86f, 0.15f, 1.4f},
          dice() < 0.5f ? Rgb(200, 60, 50) : Rgb(40, 120, 170));
  } else {
    b.Quad({-0.7f, 0.05f, -d * 0.5f - 0.07f}, {0.7f, 0.05f, -d * 0.5f - 0.07f},
           {0.7f, 2.4f, -d * 0.5f - 0.07f}, {-0.7f, 2.4f, -d * 0.5f - 0.07f}, Rgb(110, 70, 45),
           -kVecForward);
  }
  if (gable) {
    b.Box({0, h + 0.1f, 0}, {w + 0.6f, 0.2f, d + 0.6f}, trim);
    b.GableRoof({0, h + 0.2f, 0}, {w + 0.6f, std::min(d, w) * 0.4f, d + 0.8f}, roof, wall, true);
  } else {
    b.Box({0, h + 0.25f, 0}, {w + 0.3f, 0.5f, d + 0.3f}, trim, Shade(roof, 0.9f), trim);
    if (w > 10) {
      b.Box({w * 0.2f, h + 1.2f, d * 0.1f}, {3.0f, 1.6f, 3.0f}, Rgb(170, 170, 175));
    }
  }
  return b.Build();
}

std::vector<Proto> MakeProtos(Style style, Dice& dice) {
  static const Color kWarm[] = {Rgb(238, 214, 170), Rgb(226, 160, 120), Rgb(240, 228, 200),
                                Rgb(214, 120, 96),  Rgb(236, 190, 110), Rgb(200, 210, 220),
                                Rgb(170, 205, 190), Rgb(245, 236, 222)};
  static const Color kCool[] = {Rgb(190, 200, 214), Rgb(220, 224, 230), Rgb(150, 170, 190),
                                Rgb(200, 190, 170), Rgb(120, 150, 170), Rgb(235, 235, 235)};
  static const Color kRoofs[] = {Rgb(170, 70, 50), Rgb(120, 60, 50), Rgb(90, 95, 105),
                                 Rgb(60, 110, 120)};
  std::vector<Proto> out;
  for (int i = 0; i < 8; ++i) {
    float w = 12, d = 12;
    int floors = 3;
    bool gable = false, shop = false;
    Color wall = kWarm[dice.Pick(8)];
    switch (style) {
      case Style::kOldTown:
        w = dice.Range(10, 16);
        d = dice.Range(10, 14);
        floors = 2 + dice.Pick(3);
        gable = dice() < 0.7f;
        shop = dice() < 0.5f;
        break;
      case Style::kCentre:
        w = dice.Range(16, 24);
        d = dice.Range(14, 20);
        floors = 5 + dice.Pick(6);
        wall = kCool[dice.Pick(6)];
        shop = true;
        break;
      case Style::kResidential:
        w = dice.Range(14, 22);
        d = dice.Range(11, 14);
        floors = 3 + dice.Pick(4);
        shop = dice() < 0.2f;
        break;
      case Style::kWaterfront:
        w = dice.Range(12, 18);
        d = dice.Range(10, 14);
        floors = 3 + dice.Pick(3);
        gable = dice() < 0.3f;
        shop = dice() < 0.4f;
        break;
      case Style::kSuburb:
        w = dice.Range(9, 12);
        d = dice.Range(8, 10);
        floors = 1 + dice.Pick(2);
        gable = true;
        break;
      case Style::kIndustrial:
        w = dice.Range(22, 28);
        d = dice.Range(18, 24);
        floors = 2;
        wall = kCool[dice.Pick(6)];
        break;
    }
    out.push_back(
        {BuildingMesh(w, d, floors, wall, kRoofs[dice.Pick(4)], gable, shop, dice), w, d});
  }
  return out;
}

Style StyleAt(const CityPlan& plan, Vec2 p) {
  const DistrictPlan* d = plan.DistrictAt(p);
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

MeshPtr TreeMesh(int kind) {
  MeshBuilder b("tree");
  const Color trunk = Rgb(120, 85, 60);
  if (kind == 0) {
    b.Cylinder({0, 0, 0}, 0.2f, 2.2f, 6, trunk);
    b.Ball({0, 3.4f, 0}, 1.9f, 8, Rgb(70, 140, 60));
  } else if (kind == 1) {
    b.Cylinder({0, 0, 0}, 0.22f, 1.4f, 6, trunk);
    b.Cone({0, 1.2f, 0}, 2.0f, 3.2f, 7, Rgb(50, 115, 70));
    b.Cone({0, 3.0f, 0}, 1.5f, 2.8f, 7, Rgb(58, 128, 76));
  } else {
    b.Cylinder({0, 0, 0}, 0.18f, 2.8f, 6, trunk);
    b.Ball({0, 4.0f, 0}, 1.5f, 7, Rgb(110, 165, 70));
    b.Ball({0.8f, 3.3f, 0.3f}, 1.1f, 6, Rgb(96, 155, 64));
  }
  return b.Build();
}

MeshPtr LampMesh() {
  MeshBuilder b("street_lamp");
  b.Cylinder({0, 0, 0}, 0.09f, 5.2f, 6, Rgb(60, 64, 70));
  b.Box({0, 5.2f, -0.6f}, {0.12f, 0.12f, 1.3f}, Rgb(60, 64, 70));
  b.Box({0, 5.1f, -1.2f}, {0.35f, 0.15f, 0.55f}, Rgb(250, 240, 200));
  return b.Build();
}

MeshPtr BenchMesh() {
  MeshBuilder b("bench");
  const Color wood = Rgb(150, 100, 60), iron = Rgb(50, 50, 55);
  b.Box({0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, wood);
  b.Box({0, 0.8f, 0.22f}, {1.8f, 0.35f, 0.06f}, wood);
  b.Box({-0.8f, 0.22f, 0}, {0.08f, 0.45f, 0.45f}, iron);
  b.Box({0.8f, 0.22f, 0}, {0.08f, 0.45f, 0.45f}, iron);
  return b.Build();
}

// ---------------------------------------------------------------------------------------
// The generated city

struct Footprint {
  Vec2 c;
  float r;
};

class CityDresser {
 public:
  CityDresser(Scene& scene, const CityPlan& plan, Palette& palette)
      : scene_(scene), plan_(plan), palette_(palette), dice_{0x5eed1234u} {
    const Style styles[] = {Style::kOldTown, Style::kCentre,     Style::kResidential,
                            Style::kSuburb,  Style::kIndustrial, Style::kWaterfront};
    for (Style s : styles) protos_.push_back(MakeProtos(s, dice_));
    for (int k = 0; k < 3; ++k) trees_.push_back(TreeMesh(k));
    lamp_ = LampMesh();
    bench_ = BenchMesh();
    for (const auto& p : plan_.places) keep_clear_.push_back({{p.position.x, p.position.z}, 14});
  }

  void KeepClear(Vec2 p, float r) { keep_clear_.push_back({p, r}); }

  void Build() {
    buildings_ = scene_.CreateObject("city_buildings");
    greenery_ = scene_.CreateObject("city_trees");
    furniture_ = scene_.CreateObject("street_furniture");
    for (const auto& road : plan_.roads) Street(road);
    Parks();
  }

 private:
  bool Free(Vec2 c, float r) const {
    for (const auto& f : keep_clear_) {
      if (glm::length(f.c - c) < f.r + r) return false;
    }
    for (const auto& f : placed_) {
      if (std::abs(f.c.x - c.x) < f.r + r && std::abs(f.c.y - c.y) < f.r + r) return false;
    }
    return true;
  }

  bool LotOk(Vec2 c, Vec2 along, Vec2 out, float w, float d) const {
    if (c.x < plan_.bounds_min.x + 10 || c.x > plan_.bounds_max.x - 10 ||
        c.y < plan_.bounds_min.y + 10 || c.y > plan_.bounds_max.y - 10) {
      return false;
    }
    for (float a : {-0.5f, 0.0f, 0.5f}) {
      for (float b : {-0.5f, 0.0f, 0.5f}) {
        const Vec2 p = c + along * (a * w) + out * (b * d);
        if (!ClearOfRoads(plan_, p, kBuildingMargin) || NearWater(plan_, p, 6)) return false;
        const DistrictPlan* dist = plan_.DistrictAt(p);
        if (dist && dist->kind == DistrictKind::kPark) return false;
      }
    }
    return true;
  }

  GameObject* Place(GameObject* parent, const char* name, MeshPtr mesh, Vec2 at, float yaw) {
    GameObject* o = scene_.CreateObject(name, parent);
    o->transform().set_position({at.x, plan_.ground_height, at.y});
    o->transform().set_euler_angles({0, yaw, 0});
    AddRenderer(o, std::move(mesh), palette_.world, true);
    return o;
  }

  void Street(const RoadPlan& road) {
    const Vec2 d = glm::normalize(road.to - road.from);
    const Vec2 right{d.y, -d.x};
    const float length = glm::length(road.to - road.from);
    const float hw = road.half_width();
    const auto js = Junctions(plan_, road);
    for (float side : {1.0f, -1.0f}) {
      const Vec2 out = right * side;
      const float yaw = glm::degrees(std::atan2(out.x, out.y));
      // Buildings along the frontage.
      for (float s = 10; s < length - 10;) {
        const Vec2 at_road = road.from + d * s;
        const Style style = StyleAt(plan_, at_road + out * (hw + 20));
        const auto& protos = protos_[static_cast<size_t>(style)];
        const Proto& p = protos[static_cast<size_t>(dice_.Pick(static_cast<int>(protos.size())))];
        const float setback =
            hw + kBuildingMargin + 0.5f + dice_.Range(0, style == Style::kSuburb ? 6.0f : 2.0f);
        const Vec2 c = at_road + d * (p.width * 0.5f) + out * (setback + p.depth * 0.5f);
        const float r = std::max(p.width, p.depth) * 0.5f;
        if (LotOk(c, d, out, p.width, p.depth) && Free(c, r * 0.95f)) {
          Place(buildings_, "building", p.mesh, c, yaw);
          placed_.push_back({c, r * 0.95f});
          s += p.width + dice_.Range(1.5f, style == Style::kSuburb ? 8.0f : 4.0f);
        } else {
          s += 6;
        }
      }
      // Trees on the verge and lamps on the pavement's edge, clear of junctions.
      for (float s = 6; s < length - 6; s += 17) {
        if (InJunction(js, s - 8, s + 8)) continue;
        const Vec2 at = road.from + d * s + out * (hw + 2.2f);
        if (plan_.IsWater(at) || !ClearOfRoads(plan_, at, 1.5f)) continue;
        if (Free(at, 1.5f))
          Place(greenery_, "tree", trees_[static_cast<size_t>(dice_.Pick(3))], at,
                dice_.Range(0, 360));
      }
      for (float s = 12; s < length - 12; s += 34) {
        if (InJunction(js, s - 6, s + 6)) continue;
        const Vec2 at = road.from + d * s + out * (hw - 0.4f);
        if (plan_.IsWater(at)) continue;
        Place(furniture_, "street_lamp", lamp_, at, yaw);
      }
    }
  }

  void Parks() {
    for (const auto& district : plan_.districts) {
      if (district.kind != DistrictKind::kPark) continue;
      for (float x = district.min.x + 8; x < district.max.x - 8; x += 13) {
        for (float z = district.min.y + 8; z < district.max.y - 8; z += 13) {
          const Vec2 at{x + dice_.Range(-4, 4), z + dice_.Range(-4, 4)};
          if (!ClearOfRoads(plan_, at, 3) || plan_.IsWater(at) || !Free(at, 2)) continue;
          if (dice_() < 0.12f) {
            Place(furniture_, "bench", bench_, at, dice_.Range(0, 360));
          } else {
            Place(greenery_, "tree", trees_[static_cast<size_t>(dice_.Pick(3))], at,
                  dice_.Range(0, 360));
          }
        }
      }
    }
  }

  Scene& scene_;
  const CityPlan& plan_;
  Palette& palette_;
  Dice dice_;
  std::vector<std::vector<Proto>> protos_;
  std::vector<MeshPtr> trees_;
  MeshPtr lamp_, bench_;
  std::vector<Footprint> keep_clear_;
  std::vector<Footprint> placed_;
  GameObject* buildings_ = nullptr;
  GameObject* greenery_ = nullptr;
  GameObject* furniture_ = nullptr;
};

void DressRoads(Scene& scene, const CityPlan& plan, Palette& palette) {
  GameObject* bridges = scene.CreateObject("bridges");
  MeshBuilder deck("bridge_decks");
  const WaterPlan& river = plan.water.front();
  for (const auto& road : plan.roads) {
    if (GameObject* o = scene.Find("roads/" + road.name)) {
      AddRenderer(o, RoadMesh(plan, road), palette.world, true);
    }
    // A deck and railings under every road that crosses the river.
    const float zlo = std::min(road.from.y, road.to.y), zhi = std::max(road.from.y, road.to.y);
    const float xlo = std::min(road.from.x, road.to.x), xhi = std::max(road.from.x, road.to.x);
    if (std::abs(road.from.y - road.to.y) < 1 && xlo < river.min.x && xhi > river.max.x) {
      const float z = road.from.y, hw = road.half_width();
      const float span = river.max.x - river.min.x + 8;
      const float cx = (river.min.x + river.max.x) * 0.5f;
      deck.Box({cx, -0.7f, z}, {span, 1.3f, hw * 2 + 0.8f}, Rgb(170, 165, 155));
      for (float side : {-1.0f, 1.0f}) {
        deck.Box({cx, 0.65f, z + side * (hw + 0.25f)}, {span, 0.9f, 0.3f}, Rgb(200, 200, 195));
      }
      for (float x = river.min.x + 22; x < river.max.x - 10; x += 30) {
        deck.Box({x, -4.5f, z}, {3, 8, hw * 1.6f}, Rgb(150, 145, 135));
      }
    }
    (void)zlo;
    (void)zhi;
  }
  bridges->transform().set_position({0, plan.ground_height, 0});
  AddRenderer(bridges, deck.Build(), palette.world, true);
}

}  // namespace

void BuildCityVisuals(Scene& scene, CityObjects& city) {
  const CityPlan& plan = TheCityPlan();
  Palette palette;
  if (city.ground) {
    AddRenderer(city.ground, GroundMesh(plan), palette.world, true)->cast_shadows = false;
    GameObject* water = scene.CreateObject("river_water", city.ground);
    water->transform().set_position({0, plan.water.front().surface_height, 0});
    AddRenderer(water, WaterMesh(plan), palette.water, true)->cast_shadows = false;
  }
  DressRoads(scene, plan, palette);
  CityDresser dresser(scene, plan, palette);
  if (city.player)
    dresser.KeepClear(
        {city.player->transform().position().x, city.player->transform().position().z}, 10);
  if (city.car)
    dresser.KeepClear({city.car->transform().position().x, city.car->transform().position().z}, 10);
  dresser.Build();
  DressCar(scene, city.car, palette);
  if (city.player) {
    // On the model child: seated in the car, the player's children are put away, so the
    // figure does not show through the roof.
    GameObject* model = city.player->FindChild("man_model");
    AddRenderer(model ? model : city.player,
                PersonMesh(Rgb(40, 110, 200), Rgb(50, 55, 75), Rgb(70, 45, 30)), palette.world,
                false);
  }
  DressCameras(scene, city);
  BuildMinimap(scene, city, plan, palette);
  BuildTouchControls(scene, city);
}

}  // namespace zv::city
