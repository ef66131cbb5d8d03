// The traffic cars' templates: one table gives each body type its size, wheels, mass and
// engine, its looks (a painted body and cabin, glass, bumpers, wheels, head- and
// tail-lamps that brighten on the brake, a taxi's roof sign, a lorry's box) and the collider the
// kit builds from the same size, in the city's low-poly style. The paint is each car's own material
// instance, drawn from its type's palette when the car starts.
#include <array>
#include <string>
#include <vector>

#include "car/brake_lights.h"
#include "citylife/ambient_actors.h"
#include "citylife/ambient_props.h"
#include "platform/carkit/car_build.h"
#include "platform/carkit/car_controller.h"
#include "platform/carkit/traffic_driver.h"
#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city/city_cull_layers.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_traffic.h"

namespace zv::city {

namespace {

using looks::Rgb;

constexpr int kCarCullLayer = kCullClasses[1].layer;  // people, cars, benches

enum class Extra { kNone, kTaxiSign, kLorryBox };

struct BodyType {
  const char* name;
  float length, width, wheel_radius;
  float axle_front, axle_back;
  float sill, belt, roof;         // heights above the ground
  float cabin_front, cabin_back;  // the cabin's ends along the car
  float mass, power;
  Extra extra;
  std::vector<Color> palette;
};

const std::array<BodyType, 5>& Types() {
  static const std::array<BodyType, 5> kTypes{{
      {"traffic_hatchback",
       3.9f,
       1.72f,
       0.31f,
       1.2f,
       -1.2f,
       0.28f,
       0.95f,
       1.48f,
       0.55f,
       -1.85f,
       1100,
       110,
       Extra::kNone,
       {Rgb(200, 40, 40), Rgb(40, 90, 170), Rgb(240, 240, 235), Rgb(90, 160, 80), Rgb(240, 190, 40),
        Rgb(60, 60, 66)}},
      {"traffic_saloon",
       4.6f,
       1.82f,
       0.33f,
       1.4f,
       -1.35f,
       0.28f,
       0.92f,
       1.45f,
       0.85f,
       -1.25f,
       1350,
       130,
       Extra::kNone,
       {Rgb(30, 30, 34), Rgb(160, 165, 172), Rgb(120, 20, 30), Rgb(30, 60, 110), Rgb(230, 230, 226),
        Rgb(90, 70, 50)}},
      {"traffic_van",
       4.9f,
       1.95f,
       0.35f,
       1.6f,
       -1.45f,
       0.32f,
       1.2f,
       2.1f,
       1.25f,
       -2.45f,
       1900,
       150,
       Extra::kNone,
       {Rgb(240, 240, 240), Rgb(200, 200, 196), Rgb(40, 80, 150), Rgb(180, 40, 30)}},
      {"traffic_taxi",
       4.6f,
       1.82f,
       0.33f,
       1.4f,
       -1.35f,
       0.28f,
       0.92f,
       1.45f,
       0.85f,
       -1.25f,
       1350,
       130,
       Extra::kTaxiSign,
       {Rgb(250, 200, 30), Rgb(245, 185, 20)}},
      {"traffic_lorry",
       6.4f,
       2.25f,
       0.45f,
       2.3f,
       -1.9f,
       0.45f,
       1.55f,
       2.55f,
       3.2f,
       1.5f,
       4200,
       260,
       Extra::kLorryBox,
       {Rgb(40, 110, 60), Rgb(30, 60, 130), Rgb(200, 60, 30), Rgb(230, 230, 230)}},
  }};
  return kTypes;
}

constexpr float kMount = 0.05f;       // wheel mounts above the car's origin
constexpr float kSuspension = 0.36f;  // travel; the car rests about a third down it
constexpr float kRestSag = 0.12f;

// How far the ground lies below the origin for a wheel of radius `r`.
float GroundBelow(float r) { return kSuspension - kRestSag - kMount + r; }

MaterialPtr TrimMaterial() {
  static MaterialPtr m = MakeMaterial("traffic_trim", {1, 1, 1, 1});
  return m;
}
MaterialPtr LampMaterial() {
  static MaterialPtr m = MakeMaterial("traffic_lamps", {1, 1, 1, 1}, Material::Blend::kOpaque, 1);
  return m;
}

MeshPtr PaintMesh(const BodyType& t, float g) {
  MeshBuilder b(std::string(t.name) + "_paint");
  const Color white{1, 1, 1, 1};
  const float half = t.length * 0.5f;
  if (t.extra == Extra::kLorryBox) {
    // The cab only; the box behind is the trim's.
    b.Box({0, g + (t.sill + t.roof) * 0.5f, (t.cabin_front + t.cabin_back) * 0.5f},
          {t.width, t.roof - t.sill, t.cabin_front - t.cabin_back}, white);
    return b.Build();
  }
  b.Box({0, g + (t.sill + t.belt) * 0.5f, 0}, {t.width, t.belt - t.sill, t.length}, white);
  const float roof_len = t.cabin_front - t.cabin_back - 0.5f;
  b.Box({0, t.roof + g - 0.04f, (t.cabin_front + t.cabin_back) * 0.5f - 0.1f},
        {t.width - 0.16f, 0.08f, roof_len}, white);
  (void)half;
  return b.Build();
}

MeshPtr TrimMesh(const BodyType& t, float g) {
  MeshBuilder b(std::string(t.name) + "_trim");
  const Color glass = Rgb(46, 60, 76), dark = Rgb(34, 35, 40), grey = Rgb(150, 152, 156);
  const float half = t.length * 0.5f;
  if (t.extra == Extra::kLorryBox) {
    b.Box({0, g + (t.belt + t.roof) * 0.5f, t.cabin_front + 0.01f},
          {t.width - 0.3f, t.roof - t.belt - 0.25f, 0.04f}, glass);
    const float box_front = t.cabin_back - 0.15f, box_back = -half;
    b.Box({0, g + (0.9f + 3.0f) * 0.5f, (box_front + box_back) * 0.5f},
          {t.width + 0.05f, 3.0f - 0.9f, box_front - box_back}, Rgb(228, 228, 222),
          Rgb(210, 210, 206), Rgb(120, 120, 120));
    b.Box({0, g + 0.7f, (box_front + box_back) * 0.5f},
          {t.width - 0.3f, 0.3f, box_front - box_back}, dark);
  } else {
    // The glasshouse: slightly narrower than the body, between belt and roof.
    b.Box({0, g + (t.belt + t.roof) * 0.5f - 0.04f, (t.cabin_front + t.cabin_back) * 0.5f},
          {t.width - 0.12f, t.roof - t.belt - 0.08f, t.cabin_front - t.cabin_back}, glass);
  }
  // Bumpers.
  b.Box({0, g + t.sill + 0.12f, half + 0.03f}, {t.width + 0.04f, 0.22f, 0.14f}, dark);
  b.Box({0, g + t.sill + 0.12f, -half - 0.03f}, {t.width + 0.04f, 0.22f, 0.14f}, dark);
  if (t.extra == Extra::kTaxiSign) {
    b.Box({0, g + t.roof + 0.13f, (t.cabin_front + t.cabin_back) * 0.5f}, {0.7f, 0.18f, 0.3f},
          Rgb(245, 245, 240), Rgb(250, 205, 40), Rgb(40, 40, 40));
    b.Box({0, g + t.belt - 0.1f, 0}, {t.width + 0.02f, 0.12f, t.length * 0.6f}, Rgb(25, 25, 25));
  }
  (void)grey;
  return b.Build();
}

// The head-lamps, or (white, coloured by the tail-lamps' own material) the tail-lamps.
MeshPtr LampMesh(const BodyType& t, float g, bool tail) {
  MeshBuilder b(std::string(t.name) + (tail ? "_tail_lamps" : "_head_lamps"));
  const float half = t.length * 0.5f;
  const float y_head = g + t.sill + 0.42f;
  const float y_tail = t.extra == Extra::kLorryBox ? g + 0.75f : g + t.sill + 0.48f;
  for (float side : {-1.0f, 1.0f}) {
    if (tail) {
      b.Box({side * (t.width * 0.5f - 0.2f), y_tail, -half - 0.02f}, {0.26f, 0.16f, 0.04f},
            {1, 1, 1, 1});
    } else {
      b.Box({side * (t.width * 0.5f - 0.26f), y_head, half + 0.02f}, {0.32f, 0.14f, 0.04f},
            Rgb(255, 245, 205));
    }
  }
  return b.Build();
}

MeshPtr WheelMesh(float r) {
  MeshBuilder b("traffic_wheel");
  b.CylinderX({0, 0, 0}, r, 0.24f, 10, Rgb(28, 28, 30), Rgb(150, 150, 155));
  return b.Build();
}

// A body type's meshes, made once and shared by all its cars.
struct Meshes {
  MeshPtr paint, trim, head_lamps, tail_lamps, wheel;
};
const Meshes& MeshesOf(const BodyType& t) {
  static std::array<Meshes, 5> made;
  Meshes& m = made[static_cast<size_t>(&t - Types().data())];
  if (!m.paint) {
    const float g = -GroundBelow(t.wheel_radius);
    m = {PaintMesh(t, g), TrimMesh(t, g), LampMesh(t, g, false), LampMesh(t, g, true),
         WheelMesh(t.wheel_radius)};
  }
  return m;
}

void BuildTrafficCar(GameObject& root, const BodyType& t) {
  Scene& s = root.scene();
  const float g = -GroundBelow(t.wheel_radius);
  const Meshes& meshes = MeshesOf(t);
  CarBuild def;
  def.name = t.name;
  def.layer = TrafficDriver::kPhysicsLayer;
  def.mass = t.mass;
  const float top = t.extra == Extra::kLorryBox ? 3.0f : t.roof;
  def.body_size = {t.width, top - t.sill, t.length};
  def.body_lift = g + (top + t.sill) * 0.5f;
  def.track_half = t.width * 0.5f - 0.14f;
  def.axle_front = t.axle_front;
  def.axle_back = t.axle_back;
  def.mount_height = kMount;
  def.wheel_radius = t.wheel_radius;
  def.suspension_distance = kSuspension;
  BuildCarOn(root, def);
  auto* controller = root.GetComponent<CarController>();
  controller->engine_power = t.power;
  controller->max_forward_speed_kmh = 90;
  controller->player_input = false;
  controller->ai_input = true;

  // Drawn as far as the city draws its cars (their size class); every part goes at the same
  // distance, so no wheel or lamp is left hanging where the body has stopped being drawn.
  const auto part = [&s, &root](const char* name) {
    GameObject* o = s.CreateObject(name, &root);
    o->set_layer(kCarCullLayer);
    return o;
  };
  GameObject* paint = part("car_body");
  auto* body = looks::AddRenderer(paint, meshes.paint,
                                  MakeMaterial("traffic_paint", t.palette.front()), false);
  auto* colour = paint->AddComponent<game::AIcar_randomcolor>();
  colour->car_colors = t.palette;
  looks::AddRenderer(part("car_trim"), meshes.trim, TrimMaterial(), false);
  looks::AddRenderer(part("car_head_lamps"), meshes.head_lamps, LampMaterial(), false);
  // The tail-lamps glow brighter while the car brakes: their own material, on each car.
  auto* brake = root.AddComponent<game::BrakeLights>();
  brake->lamps =
      MakeMaterial("traffic_tail_lamps", brake->dim, Material::Blend::kOpaque, brake->dim_emission);
  looks::AddRenderer(part("car_tail_lamps"), meshes.tail_lamps, brake->lamps, false);
  const MeshPtr& wheel = meshes.wheel;
  for (const char* code : {"wheel_FR", "wheel_FL", "wheel_BR", "wheel_BL"}) {
    if (GameObject* pivot = root.FindChild(code)) {
      pivot->set_layer(kCarCullLayer);
      looks::AddRenderer(pivot, wheel, TrimMaterial(), false);
    }
  }

  auto* driver = root.AddComponent<TrafficDriver>();
  driver->body = body;
  auto* despawn = root.AddComponent<game::DestroySceneObject>();
  despawn->vehicle = true;
  despawn->myRoot = &root;
  despawn->myBody = body;
  despawn->clearDistance = kTrafficClearDistance;
}

}  // namespace

const std::vector<PrefabRef>& TrafficCarTemplates() {
  static const std::vector<PrefabRef> kTemplates = [] {
    std::vector<PrefabRef> out;
    for (const BodyType& t : Types()) {
      out.push_back(std::make_shared<Prefab>(
          Prefab{t.name, [&t](GameObject& root) { BuildTrafficCar(root, t); }}));
    }
    return out;
  }();
  return kTemplates;
}

}  // namespace zv::city
