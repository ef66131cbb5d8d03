// The looks of the city's props that the game builders leave bare: the coins and gold parts
// (through their template, since they are spawned while the game runs), the house agent and
// the three sellers, the houses for sale with their markers and owner signs, the part drops
// on their pedestals and the hidden packs; and the fountain of the fountain square. Objects
// are found by name and only those without a renderer are dressed, so anything another
// builder already dressed keeps its look. Extra pieces (pedestals, glows, posts) are children
// of the prop, so they show, hide and go with it.
#include <array>
#include <map>
#include <optional>
#include <string>

#include "garage/drop_object.h"
#include "garage/tuning_part_looks.h"
#include "pickups/money_spawn_point.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/prop_meshes.h"
#include "scenes/city/city_cull_layers.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

struct PropMaterials {
  MaterialPtr world;  // vertex colours, lit
  MaterialPtr coin_glow =
      MakeMaterial("prop_coin_glow", Rgb(255, 200, 60, 0.22f), Material::Blend::kAdditive, 1);
  MaterialPtr gold_glow =
      MakeMaterial("prop_gold_glow", Rgb(255, 120, 30, 0.26f), Material::Blend::kAdditive, 1);
  MaterialPtr marker = MakeMaterial("prop_marker", Rgb(255, 214, 40), Material::Blend::kOpaque, 1);
  MaterialPtr marker_fill =
      MakeMaterial("prop_marker_fill", Rgb(255, 200, 40, 0.18f), Material::Blend::kAdditive, 1);
  MaterialPtr drop_glow =
      MakeMaterial("prop_drop_glow", Rgb(80, 220, 255), Material::Blend::kOpaque, 1);
  MaterialPtr drop_beam =
      MakeMaterial("prop_drop_beam", Rgb(80, 210, 255, 0.16f), Material::Blend::kAdditive, 1);
};

bool Bare(const GameObject* o) { return o && !o->GetComponent<MeshRenderer>(); }

MeshRenderer* Dress(GameObject* o, MeshPtr mesh, MaterialPtr material, bool shadows = true) {
  if (!Bare(o)) return nullptr;
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->shared_material = std::move(material);
  r->cast_shadows = shadows;
  return r;
}

GameObject* Piece(GameObject* parent, const std::string& name, Vec3 local, MeshPtr mesh,
                  MaterialPtr material, bool shadows = true) {
  GameObject* o = parent->scene().CreateObject(name, parent);
  o->transform().set_local_position(local);
  Dress(o, std::move(mesh), std::move(material), shadows);
  return o;
}

void Lamp(GameObject* o, Color color, float intensity, float range) {
  if (!o || o->GetComponent<Light>()) return;
  auto* light = o->AddComponent<Light>();
  light->type = Light::Type::kPoint;
  light->color = color;
  light->intensity = intensity;
  light->range = range;
}

// ---- Coins and gold parts -----------------------------------------------------------------

struct PickupLooks {
  MeshPtr coin = props::CoinMesh(0.32f);
  MeshPtr gear = props::GearMesh(0.34f);
  MeshPtr glow = props::GlowBallMesh(0.62f);
  PropMaterials materials;
};

void DressPickup(GameObject& root, const PickupLooks& looks) {
  GameObject* visual = root.FindChild("pickup_visual");
  if (!visual) return;
  const PropMaterials& m = looks.materials;
  Dress(visual->FindChild("moneymodel"), looks.coin, m.world);
  Dress(visual->FindChild("goldpartmodel"), looks.gear, m.world);
  if (GameObject* light = visual->FindChild("moneyLight")) {
    Dress(light, looks.glow, m.coin_glow, false);
    Lamp(light, Rgb(255, 210, 90), 1.2f, 3.5f);
  }
  if (GameObject* light = visual->FindChild("goldpartLight")) {
    Dress(light, looks.glow, m.gold_glow, false);
    Lamp(light, Rgb(255, 140, 40), 1.4f, 4.0f);
  }
}

// Every spawn point's template gets a second step that dresses each copy after the
// template's own build. Points sharing a template share one dressed template.
void DressPickupTemplates(Scene& scene, const PropMaterials& materials) {
  auto looks = std::make_shared<PickupLooks>();
  looks->materials = materials;
  std::map<const Prefab*, PrefabRef> dressed;
  for (GameObject* o : scene.objects()) {
    auto* point = o->GetComponent<game::MoneySpawnPoint>();
    if (!point || !point->money_pref) continue;
    PrefabRef& done = dressed[point->money_pref.get()];
    if (!done) {
      auto prefab = std::make_shared<Prefab>(*point->money_pref);
      prefab->build = [inner = point->money_pref, looks](GameObject& root) {
        if (inner->build) inner->build(root);
        DressPickup(root, *looks);
        AssignCullLayers(root);
      };
      done = prefab;
    }
    point->money_pref = done;
  }
}

// ---- People -------------------------------------------------------------------------------

void DressFigure(GameObject* figure, const props::PersonParts& parts, MaterialPtr world) {
  if (!figure) return;
  Dress(figure->FindChild("figure_body"), parts.torso, world);
  Dress(figure->FindChild("head"), parts.head, world);
  Dress(figure->FindChild("arm_left"), parts.arm_left, world);
  Dress(figure->FindChild("arm_right"), parts.arm_right, world);
  Dress(figure->FindChild("leg_left"), parts.leg, world);
  Dress(figure->FindChild("leg_right"), parts.leg, world);
}

void DressPeople(Scene& scene, MaterialPtr world) {
  // The agent in a grey suit with a red tie and a folder under the arm.
  props::Outfit agent{Rgb(62, 66, 78), Rgb(44, 46, 54), Rgb(40, 30, 24)};
  agent.accent = Rgb(200, 40, 40);
  agent.tie = true;
  agent.shoes = Rgb(30, 22, 18);
  if (GameObject* figure = scene.Find("house_agent")) {
    DressFigure(figure, props::MakePersonParts(agent), world);
    if (GameObject* arm = figure->FindChild("arm_left"); arm && !arm->FindChild("agent_folder")) {
      MeshBuilder folder("agent_folder");
      folder.Box({0, 0, 0}, {0.05f, 0.32f, 0.24f}, Rgb(30, 90, 170));
      folder.Box({0.01f, 0, 0}, {0.05f, 0.28f, 0.2f}, Rgb(240, 240, 235));
      Piece(arm, "agent_folder", {-0.16f, -0.42f, 0.06f}, folder.Build(), world);
    }
  }
  // One seller per house, each in their own clothes: a farmer in green by the country
  // house, a smart woman in coral by the apartment, a student in yellow by the dorm.
  const std::array<props::Outfit, 3> sellers{{
      {Rgb(70, 140, 70),
       Rgb(110, 80, 50),
       Rgb(150, 150, 150),
       Rgb(70, 50, 30),
       {0.9f, 0.72f, 0.56f, 1},
       Rgb(232, 226, 200)},
      {Rgb(232, 106, 92),
       Rgb(40, 40, 52),
       Rgb(226, 190, 110),
       Rgb(120, 30, 40),
       {0.95f, 0.8f, 0.66f, 1},
       Rgb(250, 246, 240)},
      {Rgb(246, 196, 50),
       Rgb(60, 90, 150),
       Rgb(24, 20, 20),
       Rgb(240, 240, 240),
       {0.72f, 0.53f, 0.4f, 1},
       Rgb(60, 60, 70)},
  }};
  for (int n = 1; n <= 3; ++n) {
    GameObject* house = scene.Find("house_sale_0" + std::to_string(n));
    if (!house) continue;
    DressFigure(house->FindChild("seller"),
                props::MakePersonParts(sellers[static_cast<size_t>(n - 1)]), world);
  }
}

// ---- Houses, markers and signs -------------------------------------------------------------

void DressHouses(Scene& scene, const PropMaterials& m) {
  // The front door stands this far ahead of the building's origin, short of the owner's
  // sign (6 m) and the sale spot (8 m).
  if (GameObject* o = scene.Find("country_house_two_floors"))
    Dress(o, props::CountryHouseMesh(1.0f), m.world);
  if (GameObject* o = scene.Find("apartment_block_centre"))
    Dress(o, props::ApartmentEntranceMesh(2.0f), m.world);
  if (GameObject* o = scene.Find("dormitory")) Dress(o, props::DormBlockMesh(2.0f), m.world);

  const MeshPtr ring = props::GroundRingMesh(1.7f, 2.1f, 16, {1, 1, 1, 1}, 0.62f);
  const MeshPtr fill = props::GroundRingMesh(0.0f, 1.7f, 24, {1, 1, 1, 1});
  const MeshPtr arrow = props::DownArrowMesh(0.9f, {1, 1, 1, 1});
  for (int n = 1; n <= 3; ++n) {
    GameObject* house = scene.Find("house_sale_0" + std::to_string(n));
    GameObject* marker = house ? house->FindChild("mission_round") : nullptr;
    if (!Bare(marker)) continue;
    Dress(marker, ring, m.marker, false);
    Piece(marker, "mission_round_fill", {0, 0.01f, 0}, fill, m.marker_fill, false);
    GameObject* tip = Piece(marker, "mission_round_arrow", {0, 2.6f, 0}, arrow, m.marker, false);
    if (auto* anim = marker->GetComponent<Animator>()) anim->AddBob(tip, 0.25f, 1.4f);
    Lamp(tip, Rgb(255, 220, 120), 1.0f, 5.0f);
  }

  const MeshPtr posts = props::SignPostsMesh(1.7f, 1.9f);
  const MeshPtr board = props::SignBoardMesh(1.9f, 0.9f, Rgb(110, 72, 40), Rgb(238, 226, 196));
  for (int n = 1; n <= 3; ++n) {
    GameObject* owned = scene.Find("purchased_house" + std::to_string(n));
    if (!owned) continue;
    Dress(owned, posts, m.world);
    Dress(owned->FindChild("owner_sign_board"), board, m.world);
  }
}

// ---- Part drops and hidden packs -----------------------------------------------------------

constexpr float kDropHeight = 0.8f;  // the drop's trigger stands this high over the ground

void DressDrops(Scene& scene, const PropMaterials& m) {
  const MeshPtr pedestal = props::PedestalMesh(0.55f, 0.5f);
  const MeshPtr ring = props::GroundRingMesh(0.3f, 0.55f, 20, {1, 1, 1, 1});
  const MeshPtr beam = props::BeamMesh(0.45f, 3.5f, 12, {1, 1, 1, 1});
  const std::vector<GameObject*> objects = scene.objects();  // dressing adds pieces
  for (GameObject* drop : objects) {
    const auto* component = drop->GetComponent<game::Drop_object>();
    const auto part = component ? game::PartOfDrop(component->idetificator) : std::nullopt;
    GameObject* model = part ? drop->FindChild(drop->name() + "_crate") : nullptr;
    if (!Bare(model)) continue;
    // The part on show, a size up from the car's, drawn from the catalogue's look.
    Dress(model,
          part->is_spoiler ? props::WingMesh(game::SpoilerLookOf(part->number).shape)
                           : props::WheelMesh(game::WheelSetLookOf(part->number).shape),
          m.world);
    model->transform().set_local_position({0, part->is_spoiler ? -0.15f : 0.2f, 0});
    model->transform().set_local_scale(Vec3(1.25f));
    auto* anim = model->AddComponent<Animator>();
    anim->AddSpin(model, 70);
    anim->AddBob(model, 0.08f, 2.0f);
    const float top = -kDropHeight + 0.5f;
    Piece(drop, "drop_pedestal", {0, -kDropHeight, 0}, pedestal, m.world);
    Piece(drop, "drop_pedestal_glow", {0, top + 0.005f, 0}, ring, m.drop_glow, false);
    GameObject* glow = Piece(drop, "drop_beam", {0, top, 0}, beam, m.drop_beam, false);
    Lamp(glow, Rgb(110, 220, 255), 1.3f, 5.0f);
  }
}

void DressPacks(Scene& scene, const PropMaterials& m) {
  const MeshPtr crate = props::CrateMesh(0.55f, Rgb(196, 146, 84));
  for (int n = 1; n <= 20; ++n) {
    const std::string name = "secretpack_" + std::to_string(n);
    if (GameObject* pack = scene.Find(name)) Dress(pack->FindChild(name + "_box"), crate, m.world);
  }
}

}  // namespace

// ---- The fountain ----------------------------------------------------------------------------

// A round stone basin with a column in the middle of the fountain square and water rising
// from its top; the basin's rim stops people and cars like a low wall (made solid from these
// looks with the rest of the city's scenery).
void BuildFountain(Scene& scene, const PropMaterials& materials) {
  const PlaceReservation* place = TheCityPlan().Place("fountain_square");
  if (!place || scene.Find("fountain")) return;
  GameObject* fountain = scene.CreateObject("fountain");
  fountain->transform().set_position(place->position);
  MeshBuilder b("fountain");
  const Color stone = Rgb(196, 188, 176), rim = Rgb(170, 162, 150), water = Rgb(70, 140, 200);
  b.Cylinder({0, 0, 0}, 4.2f, 0.7f, 24, rim);
  b.Cylinder({0, 0.7f, 0}, 3.8f, 0.02f, 24, water);
  b.Cylinder({0, 0, 0}, 0.5f, 2.2f, 10, stone);
  b.Cylinder({0, 2.2f, 0}, 1.1f, 0.18f, 12, stone);
  Dress(fountain, b.Build(), materials.world);
  GameObject* jet = scene.CreateObject("fountain_water", fountain);
  jet->transform().set_local_position({0, 2.45f, 0});
  auto* fx = jet->AddComponent<ParticleSystem>();
  fx->ApplyStyle(ParticleSystem::Style::kWater);
  fx->rate = 90;
  fx->speed = 4.5f;
  fx->spread = 0.35f;
  fx->max_particles = 256;
}

void BuildPropVisuals(Scene& scene, CityObjects& city) {
  PropMaterials materials;
  materials.world = looks::WorldMaterial(city);
  DressPickupTemplates(scene, materials);
  DressPeople(scene, materials.world);
  DressHouses(scene, materials);
  DressDrops(scene, materials);
  DressPacks(scene, materials);
  BuildFountain(scene, materials);
}

}  // namespace zv::city
