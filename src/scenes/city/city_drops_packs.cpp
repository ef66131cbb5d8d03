// The part drops and the hidden packs of the city, each a trigger sphere. Drops lie where a
// detour pays: dead ends, the parks, the far docks. Packs are hidden through every district,
// one per back street, numbered 1 to 20.
#include <array>
#include <string>

#include "garage/drop_object.h"
#include "garage/secretpack.h"
#include "pickups/money_ring_destroy.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

constexpr float kDropHeight = 0.8f;
constexpr float kPackHeight = 0.6f;

struct DropPlace {
  const char* name;
  int idetificator;
  Vec2 xz;
};

constexpr std::array<DropPlace, 6> kDropPlaces = {{
    {"Drop_wheel03", 1, {1050, 1190}},    // the old park's middle
    {"Drop_wheel04", 2, {-290, -380}},    // the industrial road's western dead end
    {"Drop_wheel05", 3, {-290, 2215}},    // the end of the country lane
    {"Drop_spoiler02", 4, {1880, 1230}},  // the east park
    {"Drop_spoiler03", 5, {1420, -425}},  // past the last dock
    {"Drop_wheel06", 6, {1560, 1990}},    // the embankment's northern end
}};

constexpr std::array<Vec2, 20> kPackPlaces = {{
    {240, 2180}, {600, 1800},  {-200, 1700}, {100, 1200}, {400, 800},   {650, 900},   {980, 780},
    {1200, 850}, {1250, 1250}, {1500, 1700}, {1520, 450}, {1750, 1600}, {2200, 1700}, {2350, 1200},
    {2150, 400}, {1800, 300},  {1000, 100},  {500, -200}, {-100, 0},    {900, 2100},
}};

PrefabRef FoundSound(const char* name, const char* clip) {
  auto prefab = std::make_shared<Prefab>();
  prefab->name = name;
  prefab->build = [clip = std::string(clip)](GameObject& root) {
    auto* source = root.AddComponent<AudioSource>();
    source->spatial_blend = 1.0f;
    source->min_distance = 2.0f;
    source->max_distance = 60.0f;
    root.AddComponent<game::money_ring_destroy>()->money_ring = clip;
  };
  return prefab;
}

void Trigger(GameObject& o, float radius) {
  auto* sphere = o.AddComponent<SphereCollider>();
  sphere->is_trigger = true;
  sphere->radius = radius;
}

}  // namespace

void BuildDropsAndPacks(Scene& scene) {
  const CityPlan& plan = TheCityPlan();
  const PrefabRef drop_sound = FoundSound("drop_ring_destroy", "gold_part");
  GameObject* drops = scene.CreateObject("part_drops");
  for (const DropPlace& place : kDropPlaces) {
    GameObject* o = scene.CreateObject(place.name, drops);
    o->transform().set_position({place.xz.x, plan.ground_height + kDropHeight, place.xz.y});
    Trigger(*o, 1.3f);
    auto* drop = o->AddComponent<game::Drop_object>();
    drop->idetificator = place.idetificator;
    drop->ring_sound_destroy = drop_sound;
    scene.CreateObject(std::string(place.name) + "_crate", o);  // a glowing parts crate
  }

  const PrefabRef pack_sound = FoundSound("pack_ring_destroy", "notification");
  GameObject* packs = scene.CreateObject("secret_packs");
  for (size_t i = 0; i < kPackPlaces.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    GameObject* o = scene.CreateObject("secretpack_" + std::to_string(number), packs);
    o->transform().set_position(
        {kPackPlaces[i].x, plan.ground_height + kPackHeight, kPackPlaces[i].y});
    Trigger(*o, 1.0f);
    auto* pack = o->AddComponent<game::secretpack>();
    pack->pack_nomber = number;
    pack->ring_sound_destroy = pack_sound;
    scene.CreateObject("secretpack_" + std::to_string(number) + "_box", o);  // a small gift box
  }
}

}  // namespace zv::city
