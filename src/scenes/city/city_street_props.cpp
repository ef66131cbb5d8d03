// The street's loose things: bins, cones, barriers, hydrants, road-works signs, café chairs
// and tables, mailboxes along the pavements and at a few road works, each its own object
// with a box collider read from its mesh and a breakable-prop component (not part of the
// district's merged scenery, so it can come loose); the spinners (a rooftop sign in the
// centre, a windmill in the suburbs, a turning display on the garage's roof); and the switch
// that runs the fountain's water only while the camera is near. Whole props do no work per
// frame. Placement is fixed by the plan geometry and a seed, so every run builds the same.
#include <cmath>
#include <string>
#include <vector>

#include "citylife/ambient_actors.h"
#include "citylife/ambient_props.h"
#include "citylife/breakable_prop.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_kinds.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

using looks::Rgb;

constexpr float kKerbHeight = 0.15f;  // the pavement slab's top over the road (city colliders)

enum class Prop { kBin, kCone, kBarrier, kHydrant, kSign, kChair, kTable, kMailbox };

struct PropKind {
  const char* name;
  MeshPtr mesh;
  float mass;
  bool cars;    // knocked loose by cars
  bool people;  // and by people
  const char* sound;
  bool leaves_debris;
};

MeshPtr BinMesh() {
  MeshBuilder b("prop_bin");
  b.Cylinder({0, 0, 0}, 0.28f, 0.85f, 10, Rgb(40, 90, 60));
  b.Cylinder({0, 0.85f, 0}, 0.31f, 0.08f, 10, Rgb(30, 66, 44));
  return b.Build();
}

MeshPtr ConeMesh() {
  MeshBuilder b("prop_cone");
  b.Box({0, 0.02f, 0}, {0.42f, 0.04f, 0.42f}, Rgb(200, 80, 20));
  b.Cone({0, 0.04f, 0}, 0.17f, 0.66f, 10, Rgb(245, 110, 25));
  b.Cylinder({0, 0.28f, 0}, 0.118f, 0.09f, 10, Rgb(240, 240, 240));
  return b.Build();
}

MeshPtr BarrierMesh() {
  MeshBuilder b("prop_barrier");
  for (float x : {-0.72f, 0.72f}) b.Box({x, 0.5f, 0}, {0.07f, 1.0f, 0.45f}, Rgb(120, 120, 125));
  for (int i = 0; i < 8; ++i) {
    const Color c = i % 2 ? Rgb(240, 240, 240) : Rgb(210, 40, 35);
    b.Box({-0.7f + 0.2f * (static_cast<float>(i) + 0.5f), 0.82f, 0}, {0.2f, 0.22f, 0.05f}, c);
  }
  return b.Build();
}

MeshPtr HydrantMesh() {
  MeshBuilder b("prop_hydrant");
  const Color red = Rgb(200, 35, 30);
  b.Cylinder({0, 0, 0}, 0.2f, 0.06f, 8, Rgb(150, 30, 25));
  b.Cylinder({0, 0.06f, 0}, 0.14f, 0.55f, 8, red);
  b.Cone({0, 0.61f, 0}, 0.16f, 0.16f, 8, red);
  b.Box({0, 0.42f, 0}, {0.42f, 0.09f, 0.09f}, Rgb(230, 200, 60));
  return b.Build();
}

MeshPtr SignMesh() {
  MeshBuilder b("prop_roadworks_sign");
  b.Box({0, 0.03f, 0}, {0.5f, 0.06f, 0.5f}, Rgb(60, 60, 64));
  b.Box({0, 0.6f, 0.02f}, {0.06f, 1.2f, 0.06f}, Rgb(150, 150, 155));
  const Vec3 back{0, 0, 1}, front{0, 0, -1};
  b.Triangle({-0.38f, 0.95f, -0.02f}, {0.38f, 0.95f, -0.02f}, {0, 1.6f, -0.02f}, Rgb(210, 30, 30),
             front);
  b.Triangle({-0.26f, 1.02f, -0.03f}, {0.26f, 1.02f, -0.03f}, {0, 1.47f, -0.03f},
             Rgb(245, 245, 245), front);
  b.Triangle({-0.38f, 0.95f, -0.01f}, {0.38f, 0.95f, -0.01f}, {0, 1.6f, -0.01f}, Rgb(120, 120, 125),
             back);
  return b.Build();
}

MeshPtr ChairMesh() {
  MeshBuilder b("prop_cafe_chair");
  const Color metal = Rgb(40, 110, 120);
  for (float x : {-0.19f, 0.19f}) {
    for (float z : {-0.19f, 0.19f}) b.Box({x, 0.22f, z}, {0.04f, 0.44f, 0.04f}, metal);
  }
  b.Box({0, 0.46f, 0}, {0.44f, 0.05f, 0.44f}, Rgb(190, 140, 80));
  b.Box({0, 0.72f, 0.2f}, {0.44f, 0.45f, 0.04f}, metal);
  return b.Build();
}

MeshPtr TableMesh() {
  MeshBuilder b("prop_cafe_table");
  b.Cylinder({0, 0, 0}, 0.25f, 0.04f, 8, Rgb(50, 50, 55));
  b.Cylinder({0, 0.04f, 0}, 0.04f, 0.68f, 6, Rgb(50, 50, 55));
  b.Cylinder({0, 0.72f, 0}, 0.4f, 0.04f, 12, Rgb(235, 230, 220));
  return b.Build();
}

MeshPtr MailboxMesh() {
  MeshBuilder b("prop_mailbox");
  b.Box({0, 0.45f, 0}, {0.1f, 0.9f, 0.1f}, Rgb(70, 70, 75));
  b.Box({0, 1.08f, 0}, {0.45f, 0.4f, 0.35f}, Rgb(235, 190, 30));
  b.Box({0, 1.18f, -0.18f}, {0.3f, 0.04f, 0.02f}, Rgb(40, 40, 40));
  return b.Build();
}

std::vector<PropKind> PropKinds() {
  return {
      {"street_bin", BinMesh(), 8, true, true, "break", false},
      {"traffic_cone", ConeMesh(), 2, true, true, "break", false},
      {"street_barrier", BarrierMesh(), 12, true, false, "break_metal", false},
      {"fire_hydrant", HydrantMesh(), 40, true, false, "break_metal", true},
      {"roadworks_sign", SignMesh(), 10, true, false, "break_metal", false},
      {"cafe_chair", ChairMesh(), 4, true, true, "break", false},
      {"cafe_table", TableMesh(), 9, true, true, "break", false},
      {"mailbox", MailboxMesh(), 25, true, false, "break_metal", false},
  };
}

constexpr float kBreakLinger = 8;  // seconds a loose prop lies about before it goes

// What a broken hydrant leaves: a jet of water from its stump, for a few seconds.
PrefabRef HydrantSpray() {
  return std::make_shared<Prefab>(
      Prefab{"hydrant_spray", [](GameObject& root) {
               auto* fx = root.AddComponent<ParticleSystem>();
               fx->ApplyStyle(ParticleSystem::Style::kWater);
               fx->rate = 70;
               fx->speed = 7;
               fx->spread = 0.25f;
               fx->max_particles = 160;
               root.AddComponent<game::DestroyTimeObject>()->destroy_time = 6;
             }});
}

class PropPlacer {
 public:
  PropPlacer(Scene& scene, CityObjects& city)
      : scene_(scene), kinds_(PropKinds()), spray_(HydrantSpray()) {
    root_ = scene.CreateObject("street_props");
    material_ = looks::WorldMaterial(city);
  }

  GameObject* Put(Prop which, Vec2 at, float yaw, float height) {
    const PropKind& k = kinds_[static_cast<size_t>(which)];
    GameObject* o = scene_.CreateObject(k.name, root_);
    o->transform().set_position({at.x, height, at.y});
    o->transform().set_euler_angles({0, yaw, 0});
    const Bounds& b = k.mesh->bounds();
    auto* box = o->AddComponent<BoxCollider>();
    box->size = b.max - b.min;
    box->center = b.center();
    auto* breaker = o->AddComponent<game::Rigidbody_forObjects_and_destroy>();
    breaker->vehicle_s = k.cars;
    breaker->humans_s = k.people;
    breaker->mass_object = k.mass;
    breaker->destroytime = kBreakLinger;
    breaker->DestroySound = k.sound;
    breaker->prefab_instantiate = k.leaves_debris;
    if (k.leaves_debris) breaker->prefab_ = spray_;
    // The look is a child without a collider, so it is culled with the small things.
    GameObject* look = scene_.CreateObject(std::string(k.name) + "_look", o);
    looks::AddRenderer(look, k.mesh, material_, false);
    ++count_;
    return o;
  }
  int count() const { return count_; }

 private:
  Scene& scene_;
  std::vector<PropKind> kinds_;
  PrefabRef spray_;
  MaterialPtr material_;
  GameObject* root_ = nullptr;
  int count_ = 0;
};

float YawFacing(Vec2 z_dir) { return glm::degrees(std::atan2(z_dir.x, z_dir.y)); }

bool NearAPlace(const CityPlan& plan, Vec2 p, float margin) {
  for (const PlaceReservation& r : plan.places) {
    if (glm::length(Vec2(r.position.x, r.position.z) - p) < margin) return true;
  }
  return false;
}

// Along every pavement, every 60 m or so, a thing of the district's kind: on the building side
// bins, mailboxes and café sets; on the kerb side hydrants (and cones by the docks).
void Pavements(PropPlacer& put, const PlanGeometry& geo) {
  const CityLayout& layout = TheCityLayout();
  const CityPlan& plan = geo.plan();
  const float y = plan.ground_height + kKerbHeight;
  kinds::Dice dice{0x9a11e7u};
  for (const PavementPiece& p : geo.pavements) {
    if (p.on_bridge) continue;
    const RoadGeometry& g = geo.roads[static_cast<size_t>(p.road)];
    if (g.plan->kind == RoadKind::kAlley) continue;
    const Vec2 out = g.right * static_cast<float>(p.side);
    const float length = glm::length(p.to - p.from);
    const Vec2 d = (p.to - p.from) / std::max(length, 0.01f);
    for (float s = 14; s < length - 10; s += 60) {
      const Vec2 mid = p.from + d * s;
      const DistrictPlan* district = plan.DistrictAt(mid);
      const DistrictKind kind = district ? district->kind : DistrictKind::kSuburb;
      const int roll = dice.Pick(4);
      const bool kerb = roll == 0;
      const Vec2 at = mid + out * (kerb ? -(p.width * 0.5f - 0.45f) : p.width * 0.5f - 0.55f);
      if (layout.Blocked(at, 0.6f) || NearAPlace(plan, at, 7)) continue;
      const float facing = YawFacing(kerb ? out : -out);
      if (kerb) {
        put.Put(kind == DistrictKind::kIndustrial ? Prop::kCone : Prop::kHydrant, at, facing, y);
      } else if (roll == 1) {
        put.Put(Prop::kBin, at, facing, y);
      } else if (roll == 2 && kind != DistrictKind::kIndustrial) {
        put.Put(Prop::kMailbox, at, facing, y);
      } else if ((kind == DistrictKind::kCentre || kind == DistrictKind::kOldTown ||
                  kind == DistrictKind::kWaterfront) &&
                 p.width >= 3.0f) {
        // A café table with a chair each side, along the frontage.
        const Vec2 table = mid + out * (p.width * 0.5f - 0.75f);
        if (layout.Blocked(table + d * 0.8f, 0.5f) || layout.Blocked(table - d * 0.8f, 0.5f))
          continue;
        put.Put(Prop::kTable, table, 0, y);
        put.Put(Prop::kChair, table + d * 0.75f, YawFacing(-d) + 180, y);
        put.Put(Prop::kChair, table - d * 0.75f, YawFacing(d) + 180, y);
      } else {
        put.Put(Prop::kBin, at, facing, y);
      }
    }
  }
}

// Road works: a barrier, a row of cones along the kerb lane and a sign on the pavement; one
// just ahead of where the player's car stands, and on a few streets.
void RoadWorks(PropPlacer& put, const PlanGeometry& geo, Vec2 near) {
  const float y = geo.plan().ground_height;
  auto site = [&](const RoadGeometry& g, float s, float side) {
    const float edge = g.plan->carriageway_half_width() - 0.7f;
    const float yaw = YawFacing(g.dir);
    put.Put(Prop::kBarrier, g.At(s - 3, side * (edge - 0.6f)), yaw + 90, y);
    for (int i = 0; i < 6; ++i) put.Put(Prop::kCone, g.At(s + 3.0f * i, side * edge), 0, y);
    put.Put(Prop::kSign, g.At(s - 5, side * (g.plan->half_width() - 1.0f)), yaw, y + kKerbHeight);
  };
  int nearest = -1;
  geo.DistanceToRoad(near, &nearest);
  if (nearest >= 0) {
    const RoadGeometry& g = geo.roads[static_cast<size_t>(nearest)];
    const float along = glm::dot(near - g.from, g.dir);
    for (float ahead : {30.0f, 50.0f, -40.0f, -60.0f}) {
      const float s = along + ahead;
      if (s < 10 || s > g.length - 25 || g.InJunction(s - 6, s + 18)) continue;
      site(g, s, 1);
      break;
    }
  }
  int sites = 0;
  for (size_t r = 0; r < geo.roads.size() && sites < 4; ++r) {
    const RoadGeometry& g = geo.roads[r];
    if (g.plan->kind != RoadKind::kStreet || g.length < 160 || int(r) == nearest) continue;
    const float s = g.length * 0.5f;
    if (g.InJunction(s - 8, s + 20) || geo.OnBridge(g.At(s))) continue;
    site(g, s, r % 2 ? 1.0f : -1.0f);
    ++sites;
  }
}

GameObject* Spinner(Scene& scene, const char* name, Vec3 at, MeshPtr mesh, MaterialPtr m,
                    float speed) {
  GameObject* o = scene.CreateObject(name);
  o->transform().set_position(at);
  looks::AddRenderer(o, std::move(mesh), std::move(m), false);
  o->AddComponent<game::Miss_check_rotate>()->spin_speed = speed;
  return o;
}

// A two-sided board on a short mast, for a rooftop.
MeshPtr RooftopSignMesh(Color face, Color band) {
  MeshBuilder b("rooftop_sign");
  b.Box({0, 1.0f, 0}, {0.25f, 2.0f, 0.25f}, Rgb(90, 90, 95));
  b.Box({0, 3.0f, 0}, {4.6f, 2.0f, 0.3f}, face);
  b.Box({0, 3.0f, 0}, {4.0f, 0.5f, 0.36f}, band);
  return b.Build();
}

// A vertical-axis windmill's rotor: three upright vanes on arms about a spindle.
MeshPtr WindmillRotorMesh() {
  MeshBuilder b("windmill_rotor");
  b.Cylinder({0, 0, 0}, 0.12f, 4.2f, 8, Rgb(200, 200, 205));
  for (int i = 0; i < 3; ++i) {
    const float yaw = 120.0f * static_cast<float>(i);
    const float a = glm::radians(yaw);
    const Vec3 at{1.3f * std::sin(a), 2.1f, 1.3f * std::cos(a)};
    b.Box(at, {0.9f, 3.6f, 0.08f}, Rgb(245, 245, 250), yaw + 30);
    for (float h : {0.5f, 3.7f})
      b.Box({at.x * 0.5f, h, at.z * 0.5f}, {0.08f, 0.08f, 1.3f}, Rgb(150, 150, 155), yaw);
  }
  return b.Build();
}

MeshPtr WindmillMastMesh() {
  MeshBuilder b("windmill_mast");
  b.Box({0, 0.15f, 0}, {1.4f, 0.3f, 1.4f}, Rgb(150, 150, 145));
  b.Cylinder({0, 0.3f, 0}, 0.22f, 7.7f, 8, Rgb(215, 215, 220));
  return b.Build();
}

MeshPtr GarageDisplayMesh() {
  MeshBuilder b("garage_display");
  b.Box({0, 0.6f, 0}, {0.2f, 1.2f, 0.2f}, Rgb(90, 90, 95));
  b.CylinderX({0, 2.0f, 0}, 0.8f, 0.35f, 14, Rgb(35, 35, 38), Rgb(190, 190, 200));
  b.Box({0, 3.15f, 0}, {2.4f, 0.6f, 0.2f}, Rgb(255, 148, 30));
  return b.Build();
}

void Spinners(Scene& scene, CityObjects& city, const PlanGeometry& geo) {
  const MaterialPtr glow =
      MakeMaterial("spinner_sign", {1, 1, 1, 1}, Material::Blend::kOpaque, 0.35f);
  const MaterialPtr plain = MakeMaterial("spinner_plain", {1, 1, 1, 1});
  const CityLayout& layout = TheCityLayout();
  const float ground = geo.plan().ground_height;
  // The rooftop sign: on the tallest building of the centre near the fountain square.
  const Vec2 square{1270, 935};
  const LayoutEntry* best = nullptr;
  float best_top = 0;
  for (const LayoutEntry& e : layout.entries) {
    const LayoutKind& k = layout.kinds[static_cast<size_t>(e.kind)];
    if (k.group != LayoutGroup::kBuildings || glm::length(e.at - square) > 160) continue;
    if (k.footprint.top > best_top) best = &e, best_top = k.footprint.top;
  }
  if (best) {
    Spinner(scene, "rooftop_sign", {best->at.x, ground + best_top, best->at.y},
            RooftopSignMesh(Rgb(30, 120, 200), Rgb(255, 220, 60)), glow, 50);
  }
  // The windmill: on open ground in the north suburbs, clear of roads and gardens.
  for (float x = 0; x < 760; x += 20) {
    const Vec2 at{x, 1500};
    if (!geo.ClearOfRoads(at, 6) || layout.Blocked(at, 5) || NearAPlace(geo.plan(), at, 20))
      continue;
    GameObject* mast = scene.CreateObject("suburb_windmill");
    mast->transform().set_position({at.x, ground, at.y});
    looks::AddRenderer(mast, WindmillMastMesh(), plain, true);
    auto* c = mast->AddComponent<BoxCollider>();
    c->size = {0.6f, 8, 0.6f};
    c->center = {0, 4, 0};
    GameObject* rotor = Spinner(scene, "suburb_windmill_rotor", {at.x, ground + 8, at.y},
                                WindmillRotorMesh(), plain, 80);
    rotor->SetParent(mast);
    break;
  }
  // The garage's turning display: a tyre and the garage's orange board on its roof.
  if (GameObject* garage = scene.Find("garage_building")) {
    const Vec3 roof = garage->transform().TransformPoint({-5, 6.3f, 0});
    Spinner(scene, "garage_display", roof, GarageDisplayMesh(), glow, 40);
  }
  (void)city;
}

}  // namespace

void BuildStreetProps(Scene& scene, CityObjects& city) {
  const PlanGeometry& geo = ThePlanGeometry();
  PropPlacer put(scene, city);
  Pavements(put, geo);
  const GameObject* start = city.car_spawn_point ? city.car_spawn_point : city.car;
  const Vec3 car = start ? start->transform().position() : Vec3(0);
  RoadWorks(put, geo, {car.x, car.z});
  Spinners(scene, city, geo);
  if (GameObject* water = scene.Find("fountain_water")) {
    water->AddComponent<game::fountain_distance>()->main_camera = city.camera;
  }
}

}  // namespace zv::city
