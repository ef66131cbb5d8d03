// The city's looks: meshes on the objects the other builders made (ground, roads), the river
// channel with its water and bridges, and the generated city of city_layout.h, one renderer
// per entry (entries of one kind share a mesh, so they are drawn instanced). The car and the
// player are dressed in city_car_looks.cpp, the cameras and the minimap in city_minimap.cpp.
// Headless runs build the same objects; the GPU copies are made by the renderer when a
// window shows them.
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

using namespace looks;

namespace {

const Color kGrass = Rgb(104, 168, 78);
const Color kAsphalt = Rgb(70, 72, 78);
const Color kSidewalk = Rgb(196, 190, 178);
const Color kKerb = Rgb(225, 222, 214);
const Color kMarking = Rgb(240, 240, 235);
const Color kBank = Rgb(150, 140, 120);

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

// A road along its local z, centred on its object: carriageway, kerbs and pavements broken
// at crossings, lane markings and zebra crossings beside each junction.
MeshPtr RoadMesh(const PlanGeometry& geo, int index) {
  const RoadGeometry& g = geo.roads[static_cast<size_t>(index)];
  const RoadPlan& road = *g.plan;
  MeshBuilder b(road.name);
  const float length = g.length;
  const float half = length * 0.5f;
  const float cw = road.carriageway_half_width();
  const auto& js = g.junction_spans;
  b.FlatRect({-cw, -half}, {cw, half}, 0.06f, kAsphalt);
  // The pavements, in the pieces the plan geometry cut them into.
  for (const PavementPiece& p : geo.pavements) {
    if (p.road != index) continue;
    const float z0 = glm::dot(p.from - g.from, g.dir) - half;
    const float z1 = glm::dot(p.to - g.from, g.dir) - half;
    const float x = static_cast<float>(p.side) * (cw + p.width * 0.5f);
    b.Box({x, 0.09f, (z0 + z1) * 0.5f}, {p.width, 0.18f, z1 - z0}, kKerb, kSidewalk, kKerb);
  }
  if (road.one_way()) {
    // Arrows down the middle of an alley show its one way.
    for (float s = 12; s + 6 < length; s += 30) {
      if (g.InJunction(s - 4, s + 8)) continue;
      const float z = s - half;
      b.FlatRect({-0.12f, z}, {0.12f, z + 3}, 0.07f, kMarking);
      b.Triangle({-0.6f, 0.07f, z + 3}, {0.6f, 0.07f, z + 3}, {0, 0.07f, z + 4.4f}, kMarking,
                 kVecUp);
    }
    return b.Build();
  }
  // Dashed centre line (a solid double line on the avenues) and lane lines.
  for (float s = 2; s + 3 < length; s += 9) {
    if (g.InJunction(s - 4, s + 7)) continue;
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

// Every entry of the generated city under its group, and the flat dressings in one mesh.
void DressLayout(Scene& scene, const CityPlan& plan, Palette& palette) {
  const CityLayout& layout = TheCityLayout();
  GameObject* groups[kLayoutGroupCount];
  for (int g = 0; g < kLayoutGroupCount; ++g)
    groups[g] = scene.CreateObject(LayoutGroupName(static_cast<LayoutGroup>(g)));
  for (const LayoutEntry& e : layout.entries) {
    const LayoutKind& k = layout.kinds[static_cast<size_t>(e.kind)];
    GameObject* o = scene.CreateObject(k.mesh->name, groups[static_cast<int>(k.group)]);
    o->transform().set_position({e.at.x, plan.ground_height, e.at.y});
    o->transform().set_euler_angles({0, e.yaw, 0});
    AddRenderer(o, k.mesh, palette.world, true);
  }
  MeshBuilder b("ground_dressing");
  for (const GroundPatch& p : layout.patches) {
    const float a = glm::radians(p.yaw);
    const Vec3 ax = Vec3(std::cos(a), 0, -std::sin(a)) * (p.size.x * 0.5f);
    const Vec3 az = Vec3(std::sin(a), 0, std::cos(a)) * (p.size.y * 0.5f);
    const Vec3 c{p.centre.x, p.lift, p.centre.y};
    b.Quad(c - ax - az, c + ax - az, c + ax + az, c - ax + az, p.color, kVecUp);
  }
  GameObject* dressing = scene.CreateObject("ground_dressing");
  dressing->transform().set_position({0, plan.ground_height, 0});
  AddRenderer(dressing, b.Build(), palette.world, true)->cast_shadows = false;
}

void DressRoads(Scene& scene, const PlanGeometry& geo, Palette& palette) {
  for (size_t i = 0; i < geo.roads.size(); ++i) {
    if (GameObject* o = scene.Find("roads/" + geo.roads[i].plan->name)) {
      // Flat to the ground but for 18 cm kerbs, whose shadow is a texel or two of the map:
      // not worth the shadow pass's thousands of triangles a frame.
      AddRenderer(o, RoadMesh(geo, static_cast<int>(i)), palette.world, true)->cast_shadows = false;
    }
  }
  // A deck, railings and piers for every bridge; its collider is made from the same numbers.
  GameObject* bridges = scene.CreateObject("bridges");
  MeshBuilder deck("bridge_decks");
  const WaterPlan& river = geo.plan().water.front();
  for (const BridgeGeometry& br : geo.bridges) {
    const Vec2 mid = (br.deck_min + br.deck_max) * 0.5f, size = br.deck_max - br.deck_min;
    deck.Box({mid.x, br.deck_top - 0.65f, mid.y}, {size.x, 1.3f, size.y}, Rgb(170, 165, 155));
    for (float side : {-1.0f, 1.0f}) {
      const float z = mid.y + side * (size.y * 0.5f - br.railing_width * 0.5f);
      deck.Box({mid.x, br.deck_top + br.railing_height * 0.5f, z},
               {size.x, br.railing_height, br.railing_width}, Rgb(200, 200, 195));
    }
    for (float x = river.min.x + 22; x < river.max.x - 10; x += 30) {
      deck.Box({x, -4.5f, mid.y}, {3, 8, size.y * 0.8f}, Rgb(150, 145, 135));
    }
  }
  bridges->transform().set_position({0, geo.plan().ground_height, 0});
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
  DressRoads(scene, ThePlanGeometry(), palette);
  DressLayout(scene, plan, palette);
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
  BuildMinimap(scene, city, palette);
  BuildTouchControls(scene, city);
}

}  // namespace zv::city
