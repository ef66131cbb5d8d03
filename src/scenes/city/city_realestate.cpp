// Real estate in the city: the house agent by the start with its speech panel and confirm
// button, the three houses for sale (hidden until the agent's offer) with their markers,
// sellers, speech panels and buy buttons, and the owned-house objects with owner signs.
#include <string>

#include "flow/language_default.h"
#include "platform/anim/animator.h"
#include "platform/anim/figure_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_world.h"
#include "realestate/house_sale.h"
#include "realestate/houses_sentence_buy.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

// Holds a seller's longest offer with a 16-letter name (seven lines of its text).
constexpr Vec2 kBubbleSize{400, 180};

struct DealerUi {
  GameObject* dialog = nullptr;
  UiText* dialog_text = nullptr;
  GameObject* button = nullptr;
  UiText* button_text = nullptr;
};

GameObject* Rect(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                 Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchor = anchor;
  rect->pivot = anchor;
  rect->position = pos;
  rect->size = size;
  return o;
}

UiText* Text(Scene& scene, const char* name, GameObject* parent, Vec2 size, float font_size) {
  auto* t = Rect(scene, name, parent, {0.5f, 0.5f}, {0, 0}, size)->AddComponent<UiText>();
  t->font_size = font_size;
  return t;
}

// The agent greets by name and form of address, and leaves its panel and its Russian button
// label as the scene wrote them while no character has been chosen; so the scene writes
// words that need neither, in the language the city will start in.
void WriteNeutralAgentTexts(Scene& scene, UiText* speech, UiText* button) {
  const bool russian =
      game::StartLanguage(scene.engine().store(), scene.engine().device().system_language) == 1;
  speech->text = russian ? "Привет! Я тебя раньше тут не видел. В нашем городе как раз "
                           "продается несколько домов."
                         : "Hello! I haven't seen you here before. Several houses are for sale "
                           "in our city.";
  button->text = russian ? "хорошо" : "understand";
}

// The speaker's bubble hangs in the world over his head, turned to the camera, so it stays
// by him wherever he stands on the screen; his button sits at the bottom centre of the
// screen. Both start hidden. The bubble's root shares the button root's name, so both read
// as `GROUP/...` on the console.
DealerUi BuildDealerUi(Scene& scene, GameObject* canvas, const std::string& group,
                       GameObject* speaker) {
  DealerUi ui;
  GameObject* root = Rect(scene, group, canvas, {0.5f, 0}, {0, 0}, {0, 0});
  root->GetComponent<UiRect>()->stretch_width = true;
  root->GetComponent<UiRect>()->stretch_height = true;
  root->GetComponent<UiRect>()->order = 10;

  GameObject* bubble = scene.CreateObject(group, speaker);
  bubble->transform().set_local_position({0, 2.82f, 0});  // its lower edge just over the head
  bubble->AddComponent<UiRect>()->size = kBubbleSize;
  auto* world = bubble->AddComponent<UiWorldPanel>();
  world->metres_per_unit = 0.01f;  // 4 x 1.8 m
  world->max_distance = 30;
  ui.dialog = Rect(scene, "UI_dealer_dialog", bubble, {0.5f, 0.5f}, {0, 0}, kBubbleSize);
  auto* back = ui.dialog->AddComponent<UiImage>();
  back->color = {1, 1, 1, 0.92f};
  back->sprite = "speech_bubble";
  back->raycast_target = false;
  ui.dialog_text = Text(scene, "text_dialog", ui.dialog, kBubbleSize - Vec2(24, 30), 18);
  ui.dialog_text->color = {0.1f, 0.1f, 0.12f, 1};
  ui.dialog->SetActive(false);

  ui.button = Rect(scene, "UI_game_buttonBuyHouse", root, {0.5f, 0}, {0, 100}, {480, 120});
  auto* image = ui.button->AddComponent<UiImage>();
  image->color = {0.18f, 0.7f, 0.3f, 0.95f};
  image->sprite = "rounded_button";
  ui.button->AddComponent<UiButton>();
  ui.button_text = Text(scene, "UI_game_buttonBuyHouse_text", ui.button, {460, 110}, 40);
  ui.button->SetActive(false);
  return ui;
}

void Bind(GameObject* button, Component* target, const char* operation) {
  button->GetComponent<UiButton>()->on_click = {target, operation, ""};
}

// A standing figure: body, head, arms and legs the animator moves on keyframed clips. It
// stands breathing and glancing about, explains with its hands while "talking" and walks
// while "walking"; its pose names what it does for the renderer.
Animator* BuildFigure(Scene& scene, GameObject* figure) {
  using namespace zv::figure;
  auto limb = [&](Bone bone, Vec3 at) {
    GameObject* o = scene.CreateObject(kBoneNames[static_cast<size_t>(bone)], figure);
    o->transform().set_local_position(at);
    return o;
  };
  auto* anim = figure->AddComponent<Animator>();
  ClipStates& states = anim->states();
  states.BindBone(kBody, limb(kBody, {0, 1.1f, 0}));
  states.BindBone(kHead, limb(kHead, {0, 1.65f, 0}));
  states.BindBone(kArmLeft, limb(kArmLeft, {-0.25f, 1.45f, 0}));
  states.BindBone(kArmRight, limb(kArmRight, {0.25f, 1.45f, 0}));
  states.BindBone(kLegLeft, limb(kLegLeft, {-0.1f, 0.9f, 0}));
  states.BindBone(kLegRight, limb(kLegRight, {0.1f, 0.9f, 0}));
  const Clips& clips = TheClips();
  states.SetLocomotion(&clips.idle, nullptr, -1, 1, 1);
  states.AddAction(&clips.walk, anim->ParamId("walking"), ClipStates::Play::kWhileFlag, 0.2f);
  states.AddAction(&clips.explain, anim->ParamId("talking"), ClipStates::Play::kWhileFlag, 0.3f);
  anim->AddPose("walk", "walking");
  anim->AddPose("talk", "talking");
  return anim;
}

void TriggerBox(GameObject* o, Vec3 size) {
  auto* box = o->AddComponent<BoxCollider>();
  box->is_trigger = true;
  box->size = size;
  box->center = {0, size.y * 0.5f, 0};
}

GameObject* AtPlace(Scene& scene, const std::string& name, const char* place, Vec3 offset = {}) {
  GameObject* o = scene.CreateObject(name);
  if (const auto* p = TheCityPlan().Place(place)) {
    o->transform().set_position(p->position);
    o->transform().set_euler_angles({0, p->yaw, 0});
    o->transform().set_position(o->transform().TransformPoint(offset));
  }
  return o;
}

struct HouseSite {
  const char* place;
  const char* building;  // the house itself, always standing
};

constexpr HouseSite kSites[3] = {
    {"house1_country", "country_house_two_floors"},
    {"house2_apartment", "apartment_block_centre"},
    {"house3_dorm", "dormitory"},
};

// The owner's sign: words painted on both faces of the board (1.9 x 0.9 m), read from the
// street within 35 m.
GameObject* BuildOwnedHouse(Scene& scene, int n, UiText** sign) {
  const std::string num = std::to_string(n);
  GameObject* owned = AtPlace(scene, "purchased_house" + num, kSites[n - 1].place, {0, 0, 6});
  GameObject* board = scene.CreateObject("owner_sign_board", owned);
  board->transform().set_local_position({0, 1.4f, 0});
  board->AddComponent<UiRect>()->size = {176, 76};
  auto* panel = board->AddComponent<UiWorldPanel>();
  panel->face_camera = false;
  panel->two_sided = true;
  panel->max_distance = 35;
  GameObject* text = scene.CreateObject("table_purchased_house_" + num, board);
  text->AddComponent<UiRect>()->size = {166, 70};
  *sign = text->AddComponent<UiText>();
  (*sign)->font_size = 22;
  (*sign)->color = {0.1f, 0.08f, 0.05f, 1};
  owned->SetActive(false);
  return owned;
}

// Built hidden: its first frame comes when the agent shows it, so its speech check starts
// then and not before.
GameObject* BuildHouseForSale(Scene& scene, GameObject* canvas, int n, GameObject* owned[3]) {
  std::string nn = "0";
  nn += std::to_string(n);
  GameObject* house = AtPlace(scene, "house_sale_" + nn, kSites[n - 1].place, {0, 0, 8});
  TriggerBox(house, {6, 3, 6});
  house->AddComponent<AudioSource>();
  auto* sale = house->AddComponent<game::house_sale>();
  sale->count_this_house = n;
  GameObject* marker = scene.CreateObject("mission_round", house);
  marker->transform().set_local_position({0, 0.05f, 0});
  marker->AddComponent<Animator>()->AddSpin(marker, 45);
  sale->mission_round = marker;
  GameObject* seller = scene.CreateObject("seller", house);
  seller->transform().set_local_position({1.5f, 0, 1.5f});
  BuildFigure(scene, seller);

  const DealerUi ui = BuildDealerUi(scene, canvas, "ui_house_sale_" + nn, seller);
  sale->UI_dealer_dialog = ui.dialog;
  sale->UI_game_buttonBuyHouse = ui.button;
  sale->text_dialog = ui.dialog_text;
  sale->UI_game_buttonBuyHouse_text = ui.button_text;
  sale->purchased_house1 = owned[0];
  sale->purchased_house2 = owned[1];
  sale->purchased_house3 = owned[2];
  Bind(ui.button, sale, "ButtonBuyHouse");
  house->SetActive(false);
  return house;
}

}  // namespace

void BuildRealEstate(Scene& scene, CityObjects& city) {
  GameObject* canvas = city.canvas ? city.canvas : scene.Find("Canvas");
  GameObject* estate = scene.CreateObject("real_estate");
  for (const HouseSite& site : kSites) {
    GameObject* b = AtPlace(scene, site.building, site.place);
    b->SetParent(estate);
  }
  UiText* signs[3] = {};
  GameObject* owned[3] = {};
  for (int n = 1; n <= 3; ++n) owned[n - 1] = BuildOwnedHouse(scene, n, &signs[n - 1]);
  GameObject* sales[3] = {};
  for (int n = 1; n <= 3; ++n) sales[n - 1] = BuildHouseForSale(scene, canvas, n, owned);

  GameObject* agent = AtPlace(scene, "house_agent", "house_agent");
  TriggerBox(agent, {5, 3, 5});
  agent->AddComponent<AudioSource>();
  BuildFigure(scene, agent);
  auto* offer = agent->AddComponent<game::houses_sentence_buy>();
  const DealerUi ui = BuildDealerUi(scene, canvas, "ui_house_agent", agent);
  offer->UI_dealer_dialog = ui.dialog;
  offer->UI_game_buttonBuyHouse = ui.button;
  offer->text_dialog = ui.dialog_text;
  WriteNeutralAgentTexts(scene, ui.dialog_text, ui.button_text);
  offer->UI_game_buttonBuyHouse_text = ui.button_text;
  offer->house_sale_01 = sales[0];
  offer->house_sale_02 = sales[1];
  offer->house_sale_03 = sales[2];
  offer->purchased_house1 = owned[0];
  offer->purchased_house2 = owned[1];
  offer->purchased_house3 = owned[2];
  offer->table_purchased_house_1 = signs[0];
  offer->table_purchased_house_2 = signs[1];
  offer->table_purchased_house_3 = signs[2];
  offer->garage_controller = scene.Find("Garage_controller");
  Bind(ui.button, offer, "ButtonUnderstand");
}

}  // namespace zv::city
