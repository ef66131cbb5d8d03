// The player's car and the player as the city shows them.
#include "scenes/city/city_looks.h"

namespace zv::city::looks {

namespace {

MeshPtr CarBodyMesh() {
  MeshBuilder b("car_body");
  const Color paint{1, 1, 1, 1};  // the paint material colours it
  const Color dark = Rgb(35, 36, 40), light = Rgb(255, 250, 220), red = Rgb(200, 30, 30);
  b.Box({0, -0.2f, 0}, {1.8f, 0.5f, 4.2f}, paint);
  b.Box({0, 0.05f, 0.25f}, {1.78f, 0.1f, 4.0f}, paint);
  b.Box({0, 0.32f, -0.25f}, {1.6f, 0.5f, 2.1f}, paint);
  b.Box({0, -0.42f, 2.12f}, {1.7f, 0.2f, 0.1f}, dark);
  b.Box({0, -0.42f, -2.12f}, {1.7f, 0.2f, 0.1f}, dark);
  for (float x : {-0.62f, 0.62f}) {
    b.Box({x, -0.1f, 2.11f}, {0.36f, 0.14f, 0.05f}, light);
    b.Box({x, -0.1f, -2.11f}, {0.36f, 0.14f, 0.05f}, red);
  }
  return b.Build();
}

MeshPtr CarGlassMesh() {
  MeshBuilder b("car_glass");
  b.Box({0, 0.34f, -0.25f}, {1.63f, 0.38f, 1.9f}, {1, 1, 1, 1});
  b.Box({0, 0.34f, -0.25f}, {1.5f, 0.4f, 2.14f}, {1, 1, 1, 1});
  return b.Build();
}

MeshPtr WheelMesh() {
  MeshBuilder b("wheel");
  b.CylinderX({0, 0, 0}, 0.36f, 0.26f, 12, Rgb(30, 30, 34), Rgb(190, 195, 205));
  return b.Build();
}

// A panel of the car (door, bonnet, boot lid) shown where it sits on the closed car, in the
// part object's own space, so opening the part swings the panel.
void PartPanel(GameObject* part, GameObject* car, Vec3 car_centre, Vec3 size, Palette& palette) {
  const Vec3 world = car->transform().TransformPoint(car_centre);
  const Vec3 local = part->transform().InverseTransformPoint(world);
  const Quat to_part = glm::inverse(part->transform().rotation()) * car->transform().rotation();
  MeshBuilder b(part->name());
  const Vec3 h = size * 0.5f;
  // Corners in car space turned into the part's space.
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    c[i] = local + to_part * Vec3((i & 1 ? h.x : -h.x), (i & 2 ? h.y : -h.y), (i & 4 ? h.z : -h.z));
  }
  const Vec3 x = to_part * kVecRight, y = to_part * kVecUp, z = to_part * kVecForward;
  const Color paint{1, 1, 1, 1};
  b.Quad(c[1], c[3], c[7], c[5], paint, x);
  b.Quad(c[0], c[2], c[6], c[4], paint, -x);
  b.Quad(c[2], c[3], c[7], c[6], paint, y);
  b.Quad(c[0], c[1], c[5], c[4], paint, -y);
  b.Quad(c[4], c[5], c[7], c[6], paint, z);
  b.Quad(c[0], c[1], c[3], c[2], paint, -z);
  AddRenderer(part, b.Build(), palette.car_paint, false);
}

}  // namespace

void DressCar(Scene& scene, GameObject* car, Palette& palette) {
  if (!car) return;
  AddRenderer(car, CarBodyMesh(), palette.car_paint, false);
  GameObject* glass = scene.CreateObject("car_windows", car);
  AddRenderer(glass, CarGlassMesh(), palette.car_glass, false)->cast_shadows = false;
  struct PanelPlan {
    const char* name;
    Vec3 centre;
    Vec3 size;
  };
  const PanelPlan panels[] = {
      {"car_FL_door", {-0.91f, -0.05f, 0.35f}, {0.06f, 0.55f, 1.1f}},
      {"car_FR_door", {0.91f, -0.05f, 0.35f}, {0.06f, 0.55f, 1.1f}},
      {"car_BL_door", {-0.91f, -0.05f, -0.75f}, {0.06f, 0.55f, 1.0f}},
      {"car_BR_door", {0.91f, -0.05f, -0.75f}, {0.06f, 0.55f, 1.0f}},
      {"car_bonnet", {0, 0.12f, 1.55f}, {1.6f, 0.06f, 1.05f}},
      {"car_baggage", {0, 0.12f, -1.75f}, {1.6f, 0.06f, 0.7f}},
  };
  for (const auto& p : panels) {
    if (GameObject* part = car->FindChild(p.name)) PartPanel(part, car, p.centre, p.size, palette);
  }
  auto wheel = WheelMesh();
  int wheels = 0;
  std::vector<GameObject*> stack(car->children().begin(), car->children().end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    std::string lower = o->name();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (lower.find("wheel") != std::string::npos && !o->GetComponent<MeshRenderer>() &&
        lower.find("collider") == std::string::npos) {
      AddRenderer(o, wheel, palette.world, false);
      ++wheels;
    }
    stack.insert(stack.end(), o->children().begin(), o->children().end());
  }
  if (wheels == 0) {
    for (Vec3 at : {Vec3(-0.82f, -0.3f, 1.35f), Vec3(0.82f, -0.3f, 1.35f),
                    Vec3(-0.82f, -0.3f, -1.3f), Vec3(0.82f, -0.3f, -1.3f)}) {
      GameObject* w = scene.CreateObject("car_wheel_visual", car);
      w->transform().set_local_position(at);
      AddRenderer(w, wheel, palette.world, false);
    }
  }
}

MeshPtr PersonMesh(Color shirt, Color trousers, Color hair) {
  MeshBuilder b("person");
  const Color skin = Rgb(235, 190, 150);
  // Feet at y = -0.8 (the character's origin stands 0.8 m above the ground).
  b.Box({-0.12f, -0.4f, 0}, {0.18f, 0.8f, 0.22f}, trousers);
  b.Box({0.12f, -0.4f, 0}, {0.18f, 0.8f, 0.22f}, trousers);
  b.Box({0, 0.3f, 0}, {0.5f, 0.62f, 0.28f}, shirt);
  b.Box({-0.32f, 0.28f, 0}, {0.13f, 0.6f, 0.15f}, shirt);
  b.Box({0.32f, 0.28f, 0}, {0.13f, 0.6f, 0.15f}, shirt);
  b.Box({0, 0.68f, 0}, {0.12f, 0.1f, 0.12f}, skin);
  b.Ball({0, 0.87f, 0}, 0.16f, 8, skin);
  b.Box({0, 0.99f, -0.02f}, {0.3f, 0.1f, 0.3f}, hair);
  b.Box({-0.12f, -0.78f, 0.05f}, {0.18f, 0.06f, 0.3f}, Rgb(40, 40, 44));
  b.Box({0.12f, -0.78f, 0.05f}, {0.18f, 0.06f, 0.3f}, Rgb(40, 40, 44));
  return b.Build();
}

}  // namespace zv::city::looks
