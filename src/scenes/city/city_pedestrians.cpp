// The city's people: eight pedestrian templates of varied build, skin, hair and clothes, the
// phone and bottle they hold, the kit's spawner that keeps the streets around the player
// peopled ("traffic_spawner"), and the markers where pairs stand and talk. A pedestrian's
// root carries a kinematic capsule that reports a car's touch without stopping the car (it
// pushes nothing), so a car drives through a crowd it knocks down rather than into a wall;
// at death the figure itself becomes the loose body the car pushes.
#include <algorithm>
#include <array>
#include <string>

#include "citylife/AICharacterControl.h"
#include "citylife/ambient_actors.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/carkit/character_mover.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/game_object.h"
#include "platform/nav/nav_agents.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/prop_meshes.h"
#include "scenes/city/city_cull_layers.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

using looks::Rgb;

struct Person {
  const char* name;
  props::Outfit outfit;
  bool woman;
  float width;   // build across the shoulders
  float height;  // overall
  float speed;   // walking pace, m/s
};

const std::array<Person, 8>& People() {
  static const std::array<Person, 8> kPeople{{
      {"ped_man_office",
       {Rgb(60, 70, 96), Rgb(40, 42, 50), Rgb(40, 30, 24)},
       false,
       1.0f,
       1.0f,
       1.5f},
      {"ped_man_builder",
       {Rgb(236, 140, 40), Rgb(70, 80, 110), Rgb(120, 90, 60), Rgb(90, 60, 30), Rgb(205, 160, 120)},
       false,
       1.15f,
       1.03f,
       1.3f},
      {"ped_man_student",
       {Rgb(80, 160, 90), Rgb(50, 60, 90), Rgb(20, 18, 16), Rgb(230, 230, 230), Rgb(150, 105, 75)},
       false,
       0.92f,
       0.98f,
       1.6f},
      {"ped_man_old",
       {Rgb(140, 120, 90), Rgb(90, 80, 70), Rgb(200, 200, 200), Rgb(50, 40, 30),
        Rgb(235, 195, 165)},
       false,
       1.05f,
       0.95f,
       1.0f},
      {"ped_woman_red",
       {Rgb(200, 40, 60), Rgb(30, 30, 40), Rgb(230, 190, 100), Rgb(120, 20, 30),
        Rgb(245, 205, 175)},
       true,
       0.88f,
       0.94f,
       1.4f},
      {"ped_woman_blue",
       {Rgb(70, 130, 210), Rgb(230, 230, 220), Rgb(60, 35, 20), Rgb(240, 240, 240),
        Rgb(120, 80, 55)},
       true,
       0.9f,
       0.97f,
       1.5f},
      {"ped_woman_green",
       {Rgb(120, 170, 80), Rgb(80, 60, 50), Rgb(160, 60, 30), Rgb(60, 40, 30), Rgb(225, 180, 140)},
       true,
       0.95f,
       0.92f,
       1.2f},
      {"ped_woman_purple",
       {Rgb(130, 70, 160), Rgb(40, 40, 50), Rgb(15, 12, 12), Rgb(30, 30, 30), Rgb(90, 60, 45)},
       true,
       0.86f,
       0.99f,
       1.6f},
  }};
  return kPeople;
}

MaterialPtr PeopleMaterial() {
  static MaterialPtr m = MakeMaterial("city_people", {1, 1, 1, 1});
  return m;
}

PrefabRef SmallThing(const char* name, MeshPtr mesh) {
  return std::make_shared<Prefab>(Prefab{name, [name, mesh](GameObject& root) {
                                           looks::AddRenderer(&root, mesh, PeopleMaterial(), false);
                                           (void)name;
                                         }});
}

PrefabRef Phone() {
  MeshBuilder b("phone");
  b.Box({0, 0, 0}, {0.07f, 0.14f, 0.012f}, Rgb(25, 25, 30));
  b.Box({0, 0.005f, 0.007f}, {0.06f, 0.11f, 0.002f}, Rgb(90, 160, 230));
  static PrefabRef p = SmallThing("phone", b.Build());
  return p;
}

PrefabRef Bottle() {
  MeshBuilder b("bottle");
  b.Box({0, 0, 0}, {0.07f, 0.2f, 0.07f}, Rgb(40, 120, 60));
  b.Box({0, 0.13f, 0}, {0.03f, 0.07f, 0.03f}, Rgb(40, 120, 60));
  static PrefabRef p = SmallThing("bottle", b.Build());
  return p;
}

// A woman's longer hair and skirt, on top of the common parts.
MeshPtr HairMesh(Color hair) {
  MeshBuilder b("person_long_hair");
  b.Box({0, -0.08f, -0.11f}, {0.32f, 0.34f, 0.1f}, hair);
  return b.Build();
}
MeshPtr SkirtMesh(Color c) {
  MeshBuilder b("person_skirt");
  b.Box({0, -0.02f, 0}, {0.46f, 0.42f, 0.34f}, c);
  return b.Build();
}

// Every flag the behaviour raises, as keyframed swings of the figure's limbs. Pulsed flags
// play a whole clip; "phone_look" and "walking" hold while up.
void Animate(Animator& a, GameObject* body, GameObject* hips, GameObject* head, GameObject* arm_l,
             GameObject* arm_r, GameObject* leg_l, GameObject* leg_r) {
  const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  a.AddPose("walk", "walking");
  a.AddLimbSwing({leg_l, "walking", x, 28, 1.6f, 0});
  a.AddLimbSwing({leg_r, "walking", x, 28, 1.6f, 0.5f});
  a.AddLimbSwing({arm_l, "walking", x, 20, 1.6f, 0.5f});
  a.AddLimbSwing({arm_r, "walking", x, 20, 1.6f, 0});
  // Gestures at a car.
  a.AddLimbSwing({arm_r, "hello_anim01", z, 25, 2.0f, 0, 2.0f, 150});
  a.AddLimbSwing({head, "talk_no_anim", y, 30, 2.0f, 0, 1.5f});
  a.AddLimbSwing({arm_r, "talk_no_anim", z, 8, 2.0f, 0, 1.5f, 25});
  a.AddLimbSwing({arm_r, "angry1_anim", x, 35, 3.0f, 0, 2.0f, -60});
  a.AddLimbSwing({arm_l, "angry1_anim", x, 35, 3.0f, 0.5f, 2.0f, -60});
  a.AddLimbSwing({arm_r, "angry2_anim", z, 15, 4.0f, 0, 2.0f, 70});
  a.AddLimbSwing({arm_l, "angry2_anim", z, 15, 4.0f, 0.5f, 2.0f, -70});
  // Small actions: the bottle to the mouth, the phone held up and looked at, a pick-up.
  a.AddLimbSwing({arm_r, "drink", x, 5, 0.5f, 0, 4.6f, -130});
  a.AddLimbSwing({head, "drink", x, 4, 0.5f, 0, 4.6f, -15});
  a.AddLimbSwing({arm_r, "phone_look", x, 3, 0.5f, 0, 0, -75});
  a.AddLimbSwing({head, "phone_look", x, 2, 0.5f, 0, 0, 20});
  a.AddLimbSwing({body, "podbor", x, 4, 0.6f, 0, 1.7f, 65});
  a.AddLimbSwing({arm_r, "podbor", x, 4, 0.6f, 0, 1.7f, -50});
  // The fall: the whole figure tips over backwards and gets up again.
  a.AddLimbSwing({hips, "padenie", x, 3, 0.5f, 0, 3.0f, -80});
  // Eight ways of talking, then arms down when the talk is over.
  const std::array<const char*, 8> talks{"talk_anim01", "talk_anim02", "talk_anim03",
                                         "talk_anim04", "talk_anim05", "talk_anim06",
                                         "talk_anim07", "talk_anim08"};
  for (size_t i = 0; i < talks.size(); ++i) {
    const float k = static_cast<float>(i);
    const float seconds = 6.0f + k * 0.5f;
    a.AddLimbSwing(
        {i % 2 ? arm_l : arm_r, talks[i], x, 20 + 3 * k, 0.6f + 0.1f * k, 0, seconds, -25 - 4 * k});
    a.AddLimbSwing({i % 2 ? arm_r : arm_l, talks[i], z, 8 + k, 0.4f + 0.05f * k, 0.3f, seconds,
                    i % 2 ? 10.0f : -10.0f});
    a.AddLimbSwing({head, talks[i], i % 3 ? y : x, 6, 0.5f + 0.1f * k, 0, seconds});
  }
  a.AddLimbSwing({arm_r, "talk_stop", z, 10, 1.2f, 0, 0.8f});
  a.AddLimbSwing({arm_l, "talk_stop", z, 10, 1.2f, 0.5f, 0.8f});
}

void BuildPedestrian(GameObject& root, const Person& who) {
  Scene& s = root.scene();
  const props::PersonParts parts = props::MakePersonParts(who.outfit);
  const MaterialPtr material = PeopleMaterial();
  root.set_tag("Human");
  auto* body = root.AddComponent<RigidBody>();
  body->isKinematic = true;
  body->pushes = false;
  auto* capsule = root.AddComponent<CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.8f * who.height;
  capsule->center = {0, 0.9f * who.height, 0};
  root.AddComponent<AudioSource>();
  auto* animator = root.AddComponent<Animator>();
  auto* agent = root.AddComponent<NavAgent>();
  agent->radius = 0.3f;
  agent->stoppingDistance = 0.5f;
  agent->set_speed(who.speed);
  root.AddComponent<CharacterMover>();

  // The ragdoll: the figure itself from the hips, one loose body at death.
  GameObject* hips = s.CreateObject("ragdoll_hips", &root);
  hips->transform().set_local_position({0, 0.9f * who.height, 0});
  hips->transform().set_local_scale({who.width, who.height, 1});
  auto* limb_body = hips->AddComponent<RigidBody>();
  limb_body->isKinematic = true;
  limb_body->mass = 70;
  limb_body->angularDrag = 2;
  auto* limb_box = hips->AddComponent<BoxCollider>();
  limb_box->size = {0.5f, 1.7f, 0.32f};
  limb_box->center = {0, -0.05f, 0};
  limb_box->set_enabled(false);
  const auto part = [&](const char* name, GameObject* parent, Vec3 at, MeshPtr mesh) {
    GameObject* o = s.CreateObject(name, parent);
    o->transform().set_local_position(at);
    if (mesh) looks::AddRenderer(o, std::move(mesh), material, false);
    return o;
  };
  GameObject* torso = part("figure_body", hips, {0, 0.2f, 0}, parts.torso);
  GameObject* head = part("head", torso, {0, 0.55f, 0}, parts.head);
  GameObject* arm_l = part("arm_left", torso, {-0.25f, 0.35f, 0}, parts.arm_left);
  GameObject* arm_r = part("arm_right", torso, {0.25f, 0.35f, 0}, parts.arm_right);
  GameObject* leg_l = part("leg_left", hips, {-0.1f, 0, 0}, parts.leg);
  GameObject* leg_r = part("leg_right", hips, {0.1f, 0, 0}, parts.leg);
  if (who.woman) {
    part("long_hair", head, {0, 0, 0}, HairMesh(who.outfit.hair));
    part("skirt", hips, {0, -0.1f, 0}, SkirtMesh(who.outfit.trousers));
  }
  GameObject* hand = part("my_right_hand", arm_r, {0.07f, -0.62f, 0.02f}, nullptr);
  Animate(*animator, torso, hips, head, arm_l, arm_r, leg_l, leg_r);

  auto* ai = root.AddComponent<game::AICharacterControl>();
  ai->playerRoot = hips;
  ai->my_right_hand = hand;
  ai->phone_pref = Phone();
  ai->bootle_pref = Bottle();
  ai->deathSoundClips = {who.woman ? "cry_woman" : "cry_man"};
  auto* despawn = root.AddComponent<game::DestroySceneObject>();
  despawn->human = true;
  despawn->myRoot = &root;
  despawn->myBody = torso->GetComponent<MeshRenderer>();
  AssignCullLayers(root);
}

// Pairs stand on pavements near the start, on the parks' paths and on the squares.
std::vector<std::pair<Vec2, float>> TalkPlaces(const PlanGeometry& geo, Vec2 start) {
  std::vector<std::pair<Vec2, float>> out;  // centre, yaw of the line between the two
  std::vector<const PavementPiece*> near;
  for (const PavementPiece& p : geo.pavements) {
    if (!p.on_bridge && glm::length(p.to - p.from) > 12) near.push_back(&p);
  }
  const auto dist = [&](const PavementPiece* p) {
    return glm::length((p->from + p->to) * 0.5f - start);
  };
  std::sort(near.begin(), near.end(),
            [&](const PavementPiece* a, const PavementPiece* b) { return dist(a) < dist(b); });
  for (size_t i = 0; i < near.size() && out.size() < 12; i += 2) {
    const Vec2 d = glm::normalize(near[i]->to - near[i]->from);
    out.push_back(
        {glm::mix(near[i]->from, near[i]->to, 0.35f), glm::degrees(std::atan2(d.x, d.y))});
  }
  for (const DistrictPlan& d : geo.plan().districts) {
    if (d.kind != DistrictKind::kPark || out.size() >= 18) continue;
    const Vec2 c = (d.min + d.max) * 0.5f, size = d.max - d.min;
    out.push_back({c + Vec2(0, size.y * 0.3f), 0});
    out.push_back({c + Vec2(size.x * 0.3f, 0), 90});
  }
  if (const PlaceReservation* m = geo.plan().Place("market_square"))
    out.push_back({Vec2(m->position.x, m->position.z) + Vec2(0, -8), 90});
  return out;
}

void BuildTalkMarkers(Scene& scene, const std::vector<PrefabRef>& people, Vec2 start) {
  const PlanGeometry& geo = ThePlanGeometry();
  const float y = geo.plan().ground_height + 0.15f;
  GameObject* parent = scene.CreateObject("talking_pairs");
  int n = 0;
  for (const auto& [at, yaw] : TalkPlaces(geo, start)) {
    GameObject* marker = scene.CreateObject("talk_marker_" + std::to_string(n++), parent);
    marker->transform().set_position({at.x, y, at.y});
    auto* talk = marker->AddComponent<game::AICharacters_talk>();
    talk->humansPrefabs = people;
    const float r = glm::radians(yaw);
    const Vec3 across{std::cos(r), 0, -std::sin(r)};  // the pair faces each other across
    for (int side : {-1, 1}) {
      GameObject* p = scene.CreateObject(side < 0 ? "AI_1_point" : "AI_2_point", marker);
      p->transform().set_position(marker->transform().position() + across * (0.55f * side));
      p->transform().set_euler_angles({0, yaw + (side < 0 ? 90.0f : -90.0f), 0});
      (side < 0 ? talk->AI_1_point : talk->AI_2_point) = p;
    }
  }
}

}  // namespace

std::vector<PrefabRef> PedestrianTemplates() {
  static const std::vector<PrefabRef> kTemplates = [] {
    std::vector<PrefabRef> out;
    for (const Person& who : People()) {
      out.push_back(std::make_shared<Prefab>(
          Prefab{who.name, [&who](GameObject& root) { BuildPedestrian(root, who); }}));
    }
    return out;
  }();
  return kTemplates;
}

void BuildPedestrians(Scene& scene, CityObjects& city) {
  GameObject* o = scene.CreateObject("traffic_spawner");
  auto* spawner = o->AddComponent<TrafficSpawner>();
  spawner->walker = city.player;
  spawner->car = city.car;
  spawner->camera = city.camera;
  spawner->pedestrian_templates = PedestrianTemplates();
  spawner->max_pedestrians = kCityPedestrians;
  spawner->max_cars = 0;  // traffic cars come with the traffic
  const Vec3 start = city.player ? city.player->transform().position() : Vec3(0);
  BuildTalkMarkers(scene, spawner->pedestrian_templates, {start.x, start.z});
}

}  // namespace zv::city
