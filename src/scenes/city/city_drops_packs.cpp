// The part drops and the hidden packs of the city, each a trigger sphere. Drops lie where a
// detour pays (dead ends, the parks, the far docks), at places the plan keeps for them. Packs
// are hidden in the city's nooks (courtyards, alleys, car parks, the quay, behind the
// market), spread over the whole city, numbered 1 to 20.
#include <algorithm>
#include <array>
#include <string>

#include "garage/drop_object.h"
#include "garage/secretpack.h"
#include "pickups/money_ring_destroy.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

constexpr float kDropHeight = 0.8f;
constexpr float kPackHeight = 0.6f;

struct DropPlace {
  const char* name;
  int idetificator;
};

constexpr std::array<DropPlace, 6> kDropPlaces = {{
    {"Drop_wheel03", 1},
    {"Drop_wheel04", 2},
    {"Drop_wheel05", 3},
    {"Drop_spoiler02", 4},
    {"Drop_spoiler03", 5},
    {"Drop_wheel06", 6},
}};

constexpr int kPackCount = 20;

// Twenty nooks far apart: each next one is the nook farthest from those already chosen.
std::vector<Vec2> PackPlaces() {
  const CityLayout& layout = TheCityLayout();
  std::vector<Vec2> chosen;
  std::vector<Vec2> nooks;
  for (const Nook& n : layout.nooks) {
    if (!TheCityPlan().IsWater(n.at) && !layout.Blocked(n.at, 1.0f)) nooks.push_back(n.at);
  }
  if (nooks.empty()) return chosen;
  chosen.push_back(nooks.front());
  while (static_cast<int>(chosen.size()) < kPackCount) {
    float best = -1;
    Vec2 pick = nooks.front();
    for (Vec2 n : nooks) {
      float nearest = 1e9f;
      for (Vec2 c : chosen) nearest = std::min(nearest, glm::length(n - c));
      if (nearest > best) {
        best = nearest;
        pick = n;
      }
    }
    if (best < 1.0f) break;
    chosen.push_back(pick);
  }
  return chosen;
}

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
    const PlaceReservation* at = plan.Place(place.name);
    if (!at) continue;
    GameObject* o = scene.CreateObject(place.name, drops);
    o->transform().set_position(at->position + Vec3(0, kDropHeight, 0));
    Trigger(*o, 1.3f);
    auto* drop = o->AddComponent<game::Drop_object>();
    drop->idetificator = place.idetificator;
    drop->ring_sound_destroy = drop_sound;
    scene.CreateObject(std::string(place.name) + "_crate", o);  // a glowing parts crate
  }

  const PrefabRef pack_sound = FoundSound("pack_ring_destroy", "notification");
  GameObject* packs = scene.CreateObject("secret_packs");
  const std::vector<Vec2> places = PackPlaces();
  for (size_t i = 0; i < places.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    GameObject* o = scene.CreateObject("secretpack_" + std::to_string(number), packs);
    o->transform().set_position({places[i].x, plan.ground_height + kPackHeight, places[i].y});
    Trigger(*o, 1.0f);
    auto* pack = o->AddComponent<game::secretpack>();
    pack->pack_nomber = number;
    pack->ring_sound_destroy = pack_sound;
    scene.CreateObject("secretpack_" + std::to_string(number) + "_box", o);  // a small gift box
  }
}

}  // namespace zv::city
