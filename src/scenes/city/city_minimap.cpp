// The main camera, the sun and the minimap: the plan's roads, water, parks and blocks with
// the city's buildings, drawn once under the city on the minimap's layer; the car's icon
// and its highlight, the player's marker, a pointer to a car out of sight and the houses'
// marks; the camera that looks down on them over the player.
#include <string>

#include "flow/minimap_view.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_viewport.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_looks.h"

namespace zv::city::looks {

namespace {

// The map's colours: the town's blocks light, the roads white on a grey pavement.
const Color kCountry = Rgb(172, 206, 142);
const Color kBlock = Rgb(228, 222, 208);
const Color kPark = Rgb(138, 194, 110);
const Color kBuilding = Rgb(194, 184, 168);
const Color kDocks = Rgb(176, 178, 186);
const Color kWaterBlue = Rgb(112, 168, 226);
const Color kPavement = Rgb(168, 168, 172);
const Color kRoad = Rgb(255, 255, 255);

void Strip(MeshBuilder& b, Vec2 from, Vec2 to, float half, float extend, float y, Color c) {
  const Vec2 d = glm::normalize(to - from);
  const Vec2 n = Vec2(d.y, -d.x) * half;
  const Vec2 a = from - d * extend, e = to + d * extend;
  b.Quad({a.x - n.x, y, a.y - n.y}, {a.x + n.x, y, a.y + n.y}, {e.x + n.x, y, e.y + n.y},
         {e.x - n.x, y, e.y - n.y}, c, kVecUp);
}

// The footprints of the layout's buildings, warehouses and containers.
void Buildings(MeshBuilder& b, const CityLayout& layout, float y) {
  for (const LayoutEntry& e : layout.entries) {
    const LayoutGroup group = layout.kinds[static_cast<size_t>(e.kind)].group;
    if (group != LayoutGroup::kBuildings && group != LayoutGroup::kDocks) continue;
    const std::vector<Vec2> c = layout.Corners(e);
    b.Quad({c[0].x, y, c[0].y}, {c[1].x, y, c[1].y}, {c[2].x, y, c[2].y}, {c[3].x, y, c[3].y},
           group == LayoutGroup::kDocks ? kDocks : kBuilding, kVecUp);
  }
}

// The map from the plan's geometry and the city's layout: each layer on its own height
// (parks lie inside other districts, roads over the river on their bridges).
MeshPtr MapMesh(const PlanGeometry& geometry, const CityLayout& layout) {
  const CityPlan& plan = geometry.plan();
  MeshBuilder b("minimap_map");
  b.FlatRect(plan.bounds_min, plan.bounds_max, 0, kCountry);
  for (const auto& d : plan.districts) {
    if (d.kind != DistrictKind::kPark) b.FlatRect(d.min, d.max, 0.04f, kBlock);
  }
  for (const auto& d : plan.districts) {
    if (d.kind == DistrictKind::kPark) b.FlatRect(d.min, d.max, 0.08f, kPark);
  }
  Buildings(b, layout, 0.12f);
  for (const auto& w : plan.water) b.FlatRect(w.min, w.max, 0.16f, kWaterBlue);
  for (const auto& p : geometry.pavements) {
    // A little past its ends, so the corners close.
    Strip(b, p.from, p.to, p.width * 0.5f, p.width, 0.2f, kPavement);
  }
  for (const auto& r : geometry.roads) {
    Strip(b, r.from, r.to, r.plan->carriageway_half_width(), 2, 0.25f, kRoad);
  }
  return b.Build();
}

// Flat shapes for the markers, facing up, their fronts towards +z.
// A chevron: a tip ahead, two back corners and a notch between them.
void Chevron(MeshBuilder& b, float tip, float half, float back, float notch, float y, Color c) {
  b.Triangle({0, y, tip}, {-half, y, back}, {0, y, notch}, c, kVecUp);
  b.Triangle({0, y, tip}, {0, y, notch}, {half, y, back}, c, kVecUp);
}

MeshPtr PlayerMarkerMesh() {
  MeshBuilder b("minimap_player_icon");
  Chevron(b, 7.4f, 5.2f, -5.0f, -2.2f, 0, Rgb(255, 255, 255));
  Chevron(b, 5.6f, 3.8f, -3.6f, -1.4f, 0.05f, Rgb(36, 120, 250));
  return b.Build();
}

MeshPtr CarMarkerMesh() {
  MeshBuilder b("minimap_car_icon");
  b.Cylinder({0, 0.4f, 0}, 6, 0.05f, 20, Rgb(255, 255, 255));
  b.Cylinder({0, 0.45f, 0}, 5, 0.05f, 20, Rgb(255, 196, 30));
  b.FlatRect({-1.6f, -3}, {1.6f, 3}, 0.52f, Rgb(40, 40, 46));
  return b.Build();
}

MeshPtr PointerMesh() {
  MeshBuilder b("minimap_car_pointer");
  Chevron(b, 6.4f, 3.9f, -3.6f, -1.2f, 0, Rgb(255, 255, 255));
  Chevron(b, 4.8f, 2.7f, -2.4f, -0.6f, 0.05f, Rgb(255, 196, 30));
  return b.Build();
}

MeshPtr HouseMarkerMesh(Color disc) {
  MeshBuilder b("minimap_house");
  b.Cylinder({0, 0, 0}, 6.5f, 0.05f, 20, Rgb(255, 255, 255));
  b.Cylinder({0, 0.05f, 0}, 5.5f, 0.05f, 20, disc);
  b.FlatRect({-2.4f, -3}, {2.4f, 0.6f}, 0.12f, Rgb(255, 255, 255));
  b.Triangle({-3.3f, 0.12f, 0.5f}, {3.3f, 0.12f, 0.5f}, {0, 0.12f, 3.4f}, Rgb(255, 255, 255),
             kVecUp);
  return b.Build();
}

// Markers are drawn in map metres, scaled up so they read on a small map.
GameObject* Marker(Scene& scene, const char* name, GameObject* parent, MeshPtr mesh,
                   const MaterialPtr& material, float scale) {
  GameObject* o = scene.CreateObject(name, parent);
  o->set_layer(kMinimapLayer);
  o->transform().set_local_scale(Vec3(scale));
  AddRenderer(o, std::move(mesh), material, false)->cast_shadows = false;
  return o;
}

}  // namespace

void DressCameras(Scene& scene, CityObjects& city) {
  if (city.camera) {
    auto* cam = city.camera->AddComponent<Camera>();
    cam->field_of_view = 60;
    cam->near_clip = 0.3f;
    cam->far_clip = 1200;
    cam->culling_mask &= ~(1u << kMinimapLayer);
    cam->layer_cull_distances[0] = 0;
  }
  GameObject* sun = scene.CreateObject("Directional Light");
  sun->transform().set_euler_angles({48, -35, 0});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::kDirectional;
  light->color = {1.0f, 0.95f, 0.84f, 1};
  light->intensity = 1.0f;
}

void BuildMinimap(Scene& scene, CityObjects& city, Palette& palette) {
  GameObject* map = scene.CreateObject("minimap_map");
  map->set_layer(kMinimapLayer);
  map->transform().set_position({0, kMinimapHeight - 0.6f, 0});
  AddRenderer(map, MapMesh(ThePlanGeometry(), TheCityLayout()), palette.minimap, true)
      ->cast_shadows = false;

  if (city.minimap_icon) {
    AddRenderer(city.minimap_icon, CarMarkerMesh(), palette.minimap, false)->cast_shadows = false;
    city.minimap_icon->transform().set_local_scale(Vec3(1.5f));
  }
  if (city.minimap_backflash) {
    MeshBuilder disc("minimap_car_backflash");
    disc.Cylinder({0, 0.2f, 0}, 9, 0.05f, 20, {1, 1, 1, 1});
    AddRenderer(city.minimap_backflash, disc.Build(), palette.backflash, false)->cast_shadows =
        false;
  }
  GameObject* minimap = city.minimap_icon ? city.minimap_icon->parent() : nullptr;
  GameObject* cam_object = scene.CreateObject("minimap_camera");
  cam_object->transform().set_euler_angles({90, 0, 0});
  auto* cam = cam_object->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographic_size = 85;
  cam->near_clip = 1;
  cam->far_clip = 60;
  cam->culling_mask = 1u << kMinimapLayer;
  cam->depth = 1;
  cam->viewport = {0.835f, 0.70f, 0.15f, 0.27f};
  cam->clear_to_sky = false;
  cam->background = Rgb(70, 110, 70);
  auto* view = cam_object->AddComponent<game::MinimapView>();
  view->player = city.player;
  view->car = city.car;
  view->main_camera = city.camera;
  view->camera_height = kMinimapHeight + 30;
  view->icon_height = kMinimapHeight + 0.8f;
  view->sight = cam->orthographic_size * 0.92f;
  view->player_icon =
      Marker(scene, "minimap_player_icon", minimap, PlayerMarkerMesh(), palette.minimap, 1.7f);
  GameObject* pointer =
      Marker(scene, "minimap_car_pointer", minimap, PointerMesh(), palette.minimap, 1.5f);
  pointer->SetActive(false);
  view->car_pointer = pointer;
  const Vec3 p = city.player ? city.player->transform().position() : Vec3(0);
  cam_object->transform().set_position({p.x, kMinimapHeight + 30, p.z});
  if (city.canvas) {
    GameObject* frame = scene.CreateObject("minimap_frame", city.canvas);
    auto* rect = frame->AddComponent<UiRect>();
    rect->anchor = rect->pivot = {1, 1};
    rect->position = {-0.015f * 1920, -0.03f * 1080};
    rect->size = {0.15f * 1920, 0.27f * 1080};
    auto* image = frame->AddComponent<UiImage>();
    image->sprite = "minimap_frame";
    image->color = {1, 1, 1, 0.9f};
    image->raycast_target = false;
    auto* view = frame->AddComponent<UiViewport>();
    view->camera = cam;
    view->inset = 6;
  }
}
void MarkHousesOnMinimap(Scene& scene) {
  const MaterialPtr marker =
      MakeMaterial("minimap_houses", {1, 1, 1, 1}, Material::Blend::kOpaque, 1);
  // Children of the house objects, so a house's mark shows exactly while the house does: for
  // sale once the agent has shown the houses, owned once bought.
  const struct {
    const char* prefix;
    Color disc;
  } kinds[] = {{"house_sale_0", Rgb(226, 58, 58)}, {"purchased_house", Rgb(52, 168, 84)}};
  for (const auto& kind : kinds) {
    const MeshPtr mesh = HouseMarkerMesh(kind.disc);
    for (int n = 1; n <= 3; ++n) {
      GameObject* house = scene.Find(kind.prefix + std::to_string(n));
      if (!house) continue;
      GameObject* mark = Marker(scene, "minimap_house_mark", house, mesh, marker, 1.4f);
      const Vec3 at = house->transform().position();
      mark->transform().set_position({at.x, kMinimapHeight + 0.3f, at.z});
      mark->transform().set_rotation(Quat{1, 0, 0, 0});
    }
  }
}

}  // namespace zv::city::looks

namespace zv::city {

void BuildMinimapMarks(Scene& scene) { looks::MarkHousesOnMinimap(scene); }

}  // namespace zv::city
