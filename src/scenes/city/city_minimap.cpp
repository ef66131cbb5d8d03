// The main camera, the sun and the minimap.
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_viewport.h"
#include "scenes/city/city_looks.h"

namespace zv::city::looks {

namespace {

// Keeps the minimap's camera above the car icon, north up.
class MinimapFollow : public Component {
 public:
  static constexpr const char* kTypeName = "MinimapFollow";
  ObjectRef target;
  void LateUpdate() override {
    if (GameObject* t = target.get()) {
      const Vec3 p = t->transform().position();
      transform().set_position({p.x, kMinimapHeight + 30, p.z});
    }
  }
};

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

void BuildMinimap(Scene& scene, CityObjects& city, const CityPlan& plan, Palette& palette) {
  GameObject* map = scene.CreateObject("minimap_map");
  map->set_layer(kMinimapLayer);
  map->transform().set_position({0, kMinimapHeight - 0.6f, 0});
  MeshBuilder b("minimap_map");
  b.FlatRect(plan.bounds_min, plan.bounds_max, 0, Rgb(70, 110, 70));
  for (const auto& d : plan.districts) {
    if (d.kind == DistrictKind::kPark) b.FlatRect(d.min, d.max, 0.05f, Rgb(60, 130, 60));
  }
  for (const auto& w : plan.water) b.FlatRect(w.min, w.max, 0.1f, Rgb(60, 120, 200));
  for (const auto& r : plan.roads) {
    const Vec2 d = glm::normalize(r.to - r.from);
    const Vec2 n = Vec2(d.y, -d.x) * (r.carriageway_half_width() + 1.0f);
    const Vec2 a = r.from - d * 3.0f, c = r.to + d * 3.0f;
    b.Quad({a.x - n.x, 0.2f, a.y - n.y}, {a.x + n.x, 0.2f, a.y + n.y}, {c.x + n.x, 0.2f, c.y + n.y},
           {c.x - n.x, 0.2f, c.y - n.y}, Rgb(235, 235, 228), kVecUp);
  }
  AddRenderer(map, b.Build(), palette.minimap, true)->cast_shadows = false;

  if (city.minimap_icon) {
    MeshBuilder arrow("minimap_car_icon");
    arrow.Triangle({0, 0.5f, 6}, {-4, 0.5f, -4}, {0, 0.5f, -1.5f}, {1, 1, 1, 1}, kVecUp);
    arrow.Triangle({0, 0.5f, 6}, {0, 0.5f, -1.5f}, {4, 0.5f, -4}, {1, 1, 1, 1}, kVecUp);
    AddRenderer(city.minimap_icon, arrow.Build(), palette.icon, false)->cast_shadows = false;
  }
  if (city.minimap_backflash) {
    MeshBuilder disc("minimap_car_backflash");
    disc.Cylinder({0, 0.2f, 0}, 9, 0.05f, 20, {1, 1, 1, 1});
    AddRenderer(city.minimap_backflash, disc.Build(), palette.backflash, false)->cast_shadows =
        false;
  }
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
  auto* follow = cam_object->AddComponent<MinimapFollow>();
  follow->target = city.minimap_icon ? ObjectRef(city.minimap_icon) : ObjectRef(city.car);
  if (city.minimap_icon) {
    const Vec3 p = city.car ? city.car->transform().position() : Vec3(0);
    cam_object->transform().set_position({p.x, kMinimapHeight + 30, p.z});
  }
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
}  // namespace zv::city::looks
