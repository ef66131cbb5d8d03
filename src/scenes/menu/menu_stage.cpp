/*
 * Puts together the menu's backdrop from meshes generated in code, then the spinning car, the sun
 * and the camera. Each mesh function merges a whole item, such as the ground or the row of houses,
 * into one mesh with its colours in it; Dress then puts that mesh on an object with the shared
 * world material. BuildStage returns the camera and its five viewpoints, which are plain marker
 * objects holding a position and a rotation. The characters are not made here, but the viewpoints
 * are placed to suit the spots given for them in the header.
 */
#include "scenes/menu/menu_stage.h"

#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city/city_looks.h"

namespace zv::menu {

namespace {

using city::looks::Rgb;

// Returns the renderer so that a caller can adjust it, as the ground does with its shadows.
// is_static defaults to true, so anything that moves has to clear it.
MeshRenderer* Dress(GameObject* o, MeshPtr mesh, MaterialPtr material, bool is_static = true) {
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->shared_material = std::move(material);
  r->is_static = is_static;
  return r;
}

// The flat layers overlap, so each one lies a little higher than what it covers: grass at 0,
// street at 0.02, its markings at 0.03, plaza at 0.04, paving lines at 0.05. At equal heights they
// would flicker through each other.
MeshPtr GroundMesh() {
  MeshBuilder b("menu_ground");
  b.FlatRect({-60, -40}, {60, 80}, 0, Rgb(104, 160, 80));
  b.FlatRect({-60, 9}, {60, 17}, 0.02f, Rgb(70, 72, 78));  // the street behind the stage
  // Dashes 3 long with gaps of 3, centred on z 13, the middle of a street that runs from 9 to 17.
  for (float x = -58; x < 58; x += 6)
    b.FlatRect({x, 12.9f}, {x + 3, 13.1f}, 0.03f, Rgb(240, 240, 235));
  b.FlatRect({-60, 6}, {60, 9}, 0.1f, Rgb(196, 190, 178));
  b.FlatRect({-60, 17}, {60, 20}, 0.1f, Rgb(196, 190, 178));
  // The plaza the stage stands on, with its paving lines.
  b.FlatRect({-9, -6}, {9, 6}, 0.04f, Rgb(205, 200, 190));
  // 1.5 is exact in binary, so z lands on 6 exactly and the closing line is drawn: nine lines in
  // all.
  for (float z = -6; z <= 6; z += 1.5f)
    b.FlatRect({-9, z - 0.03f}, {9, z + 0.03f}, 0.05f, Rgb(180, 174, 164));
  return b.Build();
}

// The upper disc starts where the lower one ends, at 0.12, and is 0.2 smaller in radius, which
// leaves a dark rim around the red top.
MeshPtr PlatformMesh() {
  MeshBuilder b("menu_turntable");
  b.Cylinder({0, 0, 0}, 3.1f, 0.12f, 32, Rgb(60, 64, 74));
  b.Cylinder({0, 0.12f, 0}, 2.9f, 0.04f, 32, Rgb(225, 60, 50));
  return b.Build();
}

// A row of houses behind the street, in the city's colours, windows lit for the evening.
MeshPtr HousesMesh() {
  MeshBuilder b("menu_houses");
  const Color walls[] = {Rgb(224, 196, 160), Rgb(190, 90, 70),   Rgb(236, 226, 206),
                         Rgb(120, 150, 180), Rgb(210, 170, 100), Rgb(160, 160, 170)};
  const Color lit = Rgb(255, 214, 130), dark = Rgb(70, 96, 126);
  float x = -48;
  // Width, floors and wall colour derive from i alone, so the row is the same on every run. House
  // 1 is 9 + 7 % 5 = 11 wide with 2 + 5 % 4 = 3 floors, hence 3 * 3.2 + 0.8 = 10.4 high. The last
  // house may run past x 48, since only its start is checked.
  for (int i = 0; x < 48; ++i) {
    const float w = 9 + static_cast<float>((i * 7) % 5);
    const int floors = 2 + (i * 5) % 4;
    const float h = 3.2f * static_cast<float>(floors) + 0.8f;
    const Vec3 base{x + w * 0.5f, 0, 30};
    b.Box(base + Vec3(0, h * 0.5f, 0), {w - 0.6f, h, 10}, walls[i % 6]);
    b.GableRoof(base + Vec3(0, h, 0), {w - 0.2f, 2.2f, 10.6f}, Rgb(120, 60, 50), walls[i % 6],
                true);
    for (int f = 0; f < floors; ++f) {
      // wx is a window's left edge, measured from the middle of the house. A house 9 wide gets
      // edges at -3, -0.8 and 1.4; the next, 3.6, fails the limit of 3.5.
      for (float wx = -w * 0.5f + 1.5f; wx < w * 0.5f - 1.0f; wx += 2.2f) {
        const bool on = ((i + f * 3 + static_cast<int>(wx * 2)) % 3) != 0;
        // The front wall is 5 from the house's centre, so a window centred at 5.02 and 0.05 thick
        // stands 0.045 proud of it and isn't buried.
        b.Box(base + Vec3(wx + 0.5f, 1.8f + 3.2f * static_cast<float>(f), -5.02f),
              {1.0f, 1.3f, 0.05f}, on ? lit : dark);
      }
    }
    x += w;
  }
  return b.Build();
}

MeshPtr LampMesh() {
  MeshBuilder b("menu_lamp");
  b.Cylinder({0, 0, 0}, 0.08f, 4.2f, 8, Rgb(50, 54, 60));
  b.Box({0.35f, 4.2f, 0}, {0.9f, 0.08f, 0.1f}, Rgb(50, 54, 60));
  b.Box({0.75f, 4.05f, 0}, {0.36f, 0.18f, 0.28f}, Rgb(255, 230, 160));
  return b.Build();
}

MeshPtr TreeMesh() {
  MeshBuilder b("menu_tree");
  b.Cylinder({0, 0, 0}, 0.15f, 1.8f, 8, Rgb(110, 80, 50));
  b.Ball({0, 2.6f, 0}, 1.3f, 8, Rgb(70, 140, 60));
  return b.Build();
}

GameObject* Point(Scene& scene, const char* name, Vec3 at, Vec3 euler) {
  GameObject* o = scene.CreateObject(name);
  o->transform().set_position(at);
  o->transform().set_euler_angles(euler);
  return o;
}

void BuildShowCar(Scene& scene, MaterialPtr world) {
  GameObject* table = scene.CreateObject("menu_turntable");
  table->transform().set_position({0.6f, 0, 4.5f});
  Dress(table, PlatformMesh(), world);
  GameObject* car = scene.CreateObject("menu_car", table);
  car->transform().set_local_position({0, 0.86f, 0});
  const char* parts[] = {"car_FL_door", "car_FR_door", "car_BL_door",
                         "car_BR_door", "car_bonnet",  "car_baggage"};
  for (const char* p : parts) scene.CreateObject(p, car);
  city::looks::Palette palette;
  city::looks::DressCar(scene, car, palette);
  // Has to follow DressCar, so that renderers it put on the car are covered too: the car spins,
  // and static ones are not meant to move.
  for (auto* r : car->GetComponentsInChildren<MeshRenderer>()) r->is_static = false;
  car->AddComponent<Animator>()->AddSpin(car, 12);
}

}  // namespace

StageObjects BuildStage(Scene& scene) {
  StageObjects s;
  const MaterialPtr world = MakeMaterial("menu_world", {1, 1, 1, 1});
  Dress(scene.CreateObject("menu_ground"), GroundMesh(), world)->cast_shadows = false;
  Dress(scene.CreateObject("menu_houses"), HousesMesh(), world);
  const MeshPtr lamp = LampMesh(), tree = TreeMesh();
  // Seven lamps stand on the near pavement and seven trees on the far one, shifted by 5 to fall
  // between the lamps. The height of 0.1 is the pavement's, and all copies share one lamp mesh and
  // one tree mesh.
  for (float x = -30; x <= 30; x += 10) {
    GameObject* l = scene.CreateObject("menu_lamp");
    l->transform().set_position({x, 0.1f, 7.5f});
    Dress(l, lamp, world);
    GameObject* t = scene.CreateObject("menu_tree");
    t->transform().set_position({x + 5, 0.1f, 19});
    Dress(t, tree, world);
  }
  BuildShowCar(scene, world);

  GameObject* sun = scene.CreateObject("Directional Light");
  sun->transform().set_euler_angles({32, -50, 0});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::kDirectional;
  light->color = {1.0f, 0.86f, 0.7f, 1};  // low evening sun
  light->intensity = 1.0f;

  // The idle viewpoints look past the car, so it sits left of the right-hand panels.
  s.camera_default_point0 = Point(scene, "camera_default_point0", {-2.8f, 1.7f, -6.0f}, {6, 28, 0});
  s.camera_default_point1 =
      Point(scene, "camera_default_point1", {-6.5f, 2.6f, -2.2f}, {11, 58, 0});
  s.camera_choosemenu_point = Point(scene, "camera_choosemenu_point", {0, 1.4f, -4.7f}, {6, 0, 0});
  // This point and the woman's sit 0.85 to the right of their character (-1.2 to -0.35, 1.2 to
  // 2.05) and look straight ahead, so the figure appears left of the centre. Moving kManSpot or
  // kWomanSpot means moving these as well.
  s.camera_man_point = Point(scene, "camera_man_point", {-0.35f, 1.45f, -2.9f}, {6, 0, 0});
  s.camera_woman_point = Point(scene, "camera_woman_point", {2.05f, 1.45f, -2.9f}, {6, 0, 0});

  s.camera = scene.CreateObject("Main Camera");
  s.camera->set_tag("MainCamera");
  // The camera starts exactly on the first idle viewpoint, which therefore has to exist by now.
  s.camera->transform().set_position(s.camera_default_point0->transform().position());
  s.camera->transform().set_rotation(s.camera_default_point0->transform().rotation());
  auto* cam = s.camera->AddComponent<Camera>();
  cam->field_of_view = 55;
  cam->far_clip = 400;
  return s;
}

}  // namespace zv::menu
