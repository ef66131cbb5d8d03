// The city's people: eight pedestrian templates of varied build, skin, hair and clothes, the
// phone and bottle they hold, the kit's spawner that keeps the streets around the player
// peopled ("traffic_spawner"), and the markers where pairs stand and talk. A pedestrian's
// root carries a kinematic capsule that reports a car's touch without stopping the car (it
// pushes nothing), so a car drives through a crowd it knocks down rather than into a wall;
// at death the figure's limbs become the ragdoll the car pushes.
#include <algorithm>
#include <array>
#include <string>

#include "citylife/AICharacterControl.h"
#include "citylife/ambient_actors.h"
#include "citylife/pedestrian_ragdoll.h"
#include "platform/anim/animator.h"
#include "platform/anim/figure_clips.h"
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

constexpr float kFigureMass = 70;  // kilograms, for a figure of width and height 1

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

// The states the behaviour's flags drive: a pulsed flag plays its clip whole, "phone_look"
// holds while it is up, a talk loops until "talk_stop" (or the walk) takes over.
struct FlagClip {
  const char* flag;
  const Clip* clip;
  ClipStates::Play play;
};

std::vector<FlagClip> FlagClips() {
  using Play = ClipStates::Play;
  const figure::Clips& c = figure::TheClips();
  std::vector<FlagClip> out{
      {"hello_anim01", &c.hello, Play::kOnce}, {"talk_no_anim", &c.talk_no, Play::kOnce},
      {"angry1_anim", &c.angry1, Play::kOnce}, {"angry2_anim", &c.angry2, Play::kOnce},
      {"drink", &c.drink, Play::kOnce},        {"phone_look", &c.phone_look, Play::kWhileFlag},
      {"podbor", &c.pick_up, Play::kOnce},
  };
  const std::array<const char*, 8> talks{"talk_anim01", "talk_anim02", "talk_anim03",
                                         "talk_anim04", "talk_anim05", "talk_anim06",
                                         "talk_anim07", "talk_anim08"};
  for (size_t i = 0; i < talks.size(); ++i) out.push_back({talks[i], &c.talk[i], Play::kUntilNext});
  out.push_back({"talk_stop", &c.talk_stop, Play::kOnce});
  out.push_back({"padenie", &c.fall, Play::kOnce});  // listed last: a fall wins over all
  return out;
}

// Seconds of every cross-fade between the figure's states.
constexpr float kFade = 0.2f;

void Animate(Animator& a, const std::array<GameObject*, figure::kBoneCount>& bones,
             const Person& who) {
  ClipStates& states = a.states();
  for (int b = 0; b < figure::kBoneCount; ++b) states.BindBone(b, bones[static_cast<size_t>(b)]);
  // The mover's speed is half the ground speed. A walking stride is about 1.3 m for a figure
  // of height 1 and a running one 3.5 m, so the cadence keeps the feet on the ground; a
  // frightened pedestrian (agent speed 5, mover speed 2.5) runs.
  const figure::Clips& clips = figure::TheClips();
  states.SetLocomotion(&clips.idle, &clips.walk, a.ParamId(CharacterMover::kSpeedParam), 0.25f,
                       2.0f / (1.3f * who.height));
  states.SetRun(&clips.run, 1.0f, 2.0f, 2.0f / (3.5f * who.height));
  for (const FlagClip& f : FlagClips()) states.AddAction(f.clip, a.ParamId(f.flag), f.play, kFade);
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

  // The figure from the hips down the limbs; the ragdoll's root.
  GameObject* hips = s.CreateObject(figure::kBoneNames[figure::kHips], &root);
  hips->transform().set_local_position(figure::kHipsHeight * who.height);
  hips->transform().set_local_scale({who.width, who.height, 1});
  const auto part = [&](int bone, GameObject* parent, Vec3 at, MeshPtr mesh) {
    GameObject* o = s.CreateObject(figure::kBoneNames[static_cast<size_t>(bone)], parent);
    o->transform().set_local_position(at);
    if (mesh) looks::AddRenderer(o, std::move(mesh), material, false);
    return o;
  };
  using namespace figure;
  const Vec3 left{-1, 1, 1};  // mirrors a right-side joint
  std::array<GameObject*, kBoneCount> bones{};
  bones[kHips] = hips;
  GameObject* torso = bones[kBody] = part(kBody, hips, kBodyAt, parts.torso);
  GameObject* head = bones[kHead] = part(kHead, torso, kHeadAt, parts.head);
  bones[kArmLeft] = part(kArmLeft, torso, kShoulderAt * left, parts.upper_arm_left);
  bones[kForearmLeft] = part(kForearmLeft, bones[kArmLeft], kElbowAt * left, parts.forearm_left);
  bones[kArmRight] = part(kArmRight, torso, kShoulderAt, parts.upper_arm_right);
  bones[kForearmRight] = part(kForearmRight, bones[kArmRight], kElbowAt, parts.forearm_right);
  bones[kGrip] = part(kGrip, bones[kForearmRight], kGripAt, nullptr);
  bones[kGrip]->transform().set_local_euler_angles(kGripRest);
  bones[kLegLeft] = part(kLegLeft, hips, kHipJointAt * left, parts.thigh);
  bones[kShinLeft] = part(kShinLeft, bones[kLegLeft], kKneeAt, parts.shin);
  bones[kLegRight] = part(kLegRight, hips, kHipJointAt, parts.thigh);
  bones[kShinRight] = part(kShinRight, bones[kLegRight], kKneeAt, parts.shin);
  if (who.woman) {
    GameObject* hair = s.CreateObject("long_hair", head);
    looks::AddRenderer(hair, HairMesh(who.outfit.hair), material, false);
    GameObject* skirt = s.CreateObject("skirt", hips);
    skirt->transform().set_local_position({0, -0.1f, 0});
    looks::AddRenderer(skirt, SkirtMesh(who.outfit.trousers), material, false);
  }
  GameObject* hand = bones[kGrip];
  Animate(*animator, bones, who);
  game::BuildRagdoll(*hips, kFigureMass * who.width * who.height);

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
  const Vec3 start = city.player ? city.player->transform().position() : Vec3(0);
  BuildTalkMarkers(scene, spawner->pedestrian_templates, {start.x, start.z});
}

}  // namespace zv::city
