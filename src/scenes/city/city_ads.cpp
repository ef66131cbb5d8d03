// The city's advertising front and rating terminal: the object "reclam_controller" with its
// two components, the HUD's watch button (whose first frame makes the first advert request)
// and the garage shop's advert slot; the rating terminal's template (a figure at a kiosk,
// with its interface, screens and buttons), its three spots and its spawner, and the
// "Effect_darkUI" veil over the terminal's screen while the player is not close enough.
#include <array>
#include <memory>
#include <string>

#include "ads/Rating_terminal.h"
#include "ads/Reclam_contr_ya_rewarded.h"
#include "ads/reclam_controller.h"
#include "platform/anim/animator.h"
#include "platform/anim/figure_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/link_service.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/prop_meshes.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_start_event.h"
#include "platform/ui/ui_world.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

constexpr const char* kTerminalPlaces[] = {"rating_terminal_1", "rating_terminal_2",
                                           "rating_terminal_3"};

UiRect* Rect(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
             Vec2 size) {
  GameObject* o = s.CreateObject(name, parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchor = anchor;
  rect->pivot = anchor;
  rect->position = pos;
  rect->size = size;
  return rect;
}

GameObject* Image(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                  Vec2 size, Color color, const char* sprite) {
  GameObject* o = Rect(s, name, parent, anchor, pos, size)->gameObject();
  auto* image = o->AddComponent<UiImage>();
  image->color = color;
  image->sprite = sprite;
  return o;
}

UiText* Text(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
             Vec2 size, float font_size, Color color = {1, 1, 1, 1}) {
  auto* t = Rect(s, name, parent, anchor, pos, size)->gameObject()->AddComponent<UiText>();
  t->font_size = font_size;
  t->color = color;
  return t;
}

GameObject* Button(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                   Vec2 size, Color color, Component* target, const char* op) {
  GameObject* b = Image(s, name, parent, anchor, pos, size, color, "rounded_button");
  b->AddComponent<UiButton>()->on_click = {target, op, ""};
  return b;
}

// ---- The rewarded advert ------------------------------------------------------------------

void BuildAdvertisingFront(Scene& s, CityObjects& city) {
  GameObject* front = s.CreateObject("reclam_controller");
  auto* controller = front->AddComponent<game::reclam_controller>();
  auto* ya = front->AddComponent<game::Reclam_contr_ya_rewarded>();
  ya->adUnitId = net::LinkService::Of(s.engine()).settings().rewarded_ad_unit;
  controller->garage_controller =
      city.garage_controller ? city.garage_controller : s.Find("Garage_controller");

  GameObject* button = Image(s, "button_watch_video", city.canvas, {0, 1}, {30, -215}, {300, 110},
                             {0.55f, 0.25f, 0.85f, 0.95f}, "rounded_button");
  button->AddComponent<UiButton>()->on_click = {controller, "ShowRewardedAD", ""};
  Image(s, "button_watch_video_icon", button, {0, 0.5f}, {14, 0}, {80, 80}, {1, 1, 1, 1},
        "icon_video");
  controller->text_whatchvideo =
      Text(s, "text_whatchvideo", button, {1, 0.5f}, {-12, 0}, {196, 80}, 34);
  // The HUD's first frame is when the city's interface is up.
  button->AddComponent<UiStartEvent>()->on_start = {controller, "First_Load_Rewarded_AD", ""};

  if (GameObject* slot = s.Find("button_shop_slot1")) {
    if (auto* b = slot->GetComponent<UiButton>()) b->on_click = {controller, "ShowRewardedAD", ""};
  }
}

// ---- The rating terminal ------------------------------------------------------------------

// A world panel: a root canvas of `size` reference units standing in the world.
GameObject* WorldPanel(Scene& s, const std::string& name, GameObject* parent, Vec3 at, Vec2 size,
                       float metres_per_unit, bool face_camera) {
  GameObject* o = s.CreateObject(name, parent);
  o->transform().set_local_position(at);
  // A fixed panel reads from its object's -z side; the kiosk's screen faces +z.
  if (!face_camera) o->transform().set_local_euler_angles({0, 180, 0});
  o->AddComponent<UiRect>()->size = size;
  auto* panel = o->AddComponent<UiWorldPanel>();
  panel->face_camera = face_camera;
  panel->metres_per_unit = metres_per_unit;
  panel->max_distance = game::Rating_terminal::kInterfaceDistance;
  return o;
}

// The kiosk's screen in the world: the offer, the no-connection notice or the thanks, with
// the dark veil over it while the player is not close enough to read it.
void BuildTerminalScreens(Scene& s, game::Rating_terminal& t, GameObject* ui) {
  GameObject* screen =
      WorldPanel(s, "terminal_screen", ui, {0, 1.85f, 0.14f}, {680, 430}, 0.0024f, false);
  GameObject* display = Image(s, "UI_terminal_display", screen, {0.5f, 0.5f}, {0, 0}, {680, 430},
                              {0.16f, 0.45f, 0.85f, 1}, "");
  t.UI_terminal_display = display;
  t.text_term_display =
      Text(s, "text_term_display", display, {0.5f, 0.5f}, {0, 60}, {640, 200}, 58);
  Image(s, "terminal_stars", display, {0.5f, 0}, {0, 40}, {300, 90}, {1, 0.85f, 0.2f, 1}, "pill");

  GameObject* offline = Image(s, "UI_display_no_connection", screen, {0.5f, 0.5f}, {0, 0},
                              {680, 430}, {0.55f, 0.12f, 0.12f, 1}, "");
  t.UI_display_no_connection = offline;
  t.text_no_connect = Text(s, "text_no_connect", offline, {0.5f, 0.5f}, {0, 0}, {640, 300}, 60);
  offline->SetActive(false);

  GameObject* success = Image(s, "UI_display_success", screen, {0.5f, 0.5f}, {0, 0}, {680, 430},
                              {0.2f, 0.65f, 0.3f, 1}, "");
  Image(s, "success_mark", success, {0.5f, 0.5f}, {0, 0}, {220, 220}, {1, 1, 1, 1}, "corner_ok");
  t.UI_display_success = success;
  success->SetActive(false);

  GameObject* veil =
      Image(s, "Effect_darkUI", screen, {0.5f, 0.5f}, {0, 0}, {680, 430}, {0, 0, 0, 0.5f}, "");
  veil->GetComponent<UiImage>()->raycast_target = false;
  veil->GetComponent<UiRect>()->order = 5;
}

// The figure's words, over its head and turned to the camera.
void BuildTerminalSpeech(Scene& s, game::Rating_terminal& t, GameObject* ui) {
  GameObject* speech =
      WorldPanel(s, "terminal_speech", ui, {1.3f, 2.9f, 0.6f}, {820, 230}, 0.005f, true);
  GameObject* bubble = Image(s, "terminal_speech_bubble", speech, {0.5f, 0.5f}, {0, 0}, {820, 230},
                             {1, 1, 1, 0.95f}, "speech_bubble");
  t.text_dialog =
      Text(s, "text_dialog", bubble, {0.5f, 0.5f}, {0, 10}, {760, 190}, 40, {0.1f, 0.1f, 0.12f, 1});
}

// The buttons a player presses, on the screen at the bottom centre, between the walking
// stick and the jump button.
void BuildTerminalButtons(Scene& s, game::Rating_terminal& t, GameObject* ui) {
  // A root canvas covers the screen; the buttons keep to its bottom centre.
  GameObject* row =
      Rect(s, "terminal_buttons", ui, {0.5f, 0.5f}, {0, 0}, {1920, 1080})->gameObject();
  row->GetComponent<UiRect>()->order = 12;
  GameObject* to_gp = Button(s, "button_to_gp", row, {0.5f, 0}, {0, 170}, {500, 100},
                             {0.2f, 0.55f, 0.95f, 1}, &t, "ButtonGoToGP");
  t.text_button_to_gp = Text(s, "text_button_to_gp", to_gp, {0.5f, 0.5f}, {0, 0}, {480, 80}, 36);
  struct TerminalButton {
    const char* name;
    const char* label;
    float x;
    Color color;
    const char* op;
    ObjectRef* ref;
    Ref<UiText>* text;
  };
  const Color green{0.2f, 0.7f, 0.35f, 1}, grey{0.4f, 0.42f, 0.48f, 1};
  const TerminalButton buttons[] = {
      {"Button_rating", "text_button_rating", -185, green, "ButtonReview", &t.Button_rating,
       &t.text_button_rating},
      {"Button_no", "text_button_no", 185, grey, "ButtonNo", &t.Button_no, &t.text_button_no},
      // "Change mind" goes back to rating: the offer the player first turned down.
      {"Button_changemind", "text_button_changemind", -185, green, "ButtonReview",
       &t.Button_changemind, &t.text_button_changemind},
      {"Button_delete", "text_button_delete", 185, grey, "ButtonDelete", &t.Button_delete,
       &t.text_button_delete},
  };
  for (const TerminalButton& b : buttons) {
    GameObject* o = Button(s, b.name, row, {0.5f, 0}, {b.x, 30}, {340, 120}, b.color, &t, b.op);
    *b.ref = o;
    *b.text = Text(s, b.label, o, {0.5f, 0.5f}, {0, 0}, {320, 100}, 40);
  }
}

Animator* BuildTerminalFigure(Scene& s, GameObject* root, MaterialPtr world) {
  GameObject* figure = s.CreateObject("terminal_figure", root);
  figure->transform().set_local_position({1.4f, 0, 0.6f});
  props::Outfit outfit{{0.15f, 0.55f, 0.6f, 1}, {0.2f, 0.2f, 0.26f, 1}, {0.55f, 0.3f, 0.15f, 1}};
  outfit.accent = {1, 0.85f, 0.2f, 1};
  const props::PersonParts parts = props::MakePersonParts(outfit);
  auto part = [&](const char* name, Vec3 at, MeshPtr mesh) {
    GameObject* o = s.CreateObject(name, figure);
    o->transform().set_local_position(at);
    looks::AddRenderer(o, std::move(mesh), world, false);
    return o;
  };
  using namespace figure;
  std::array<GameObject*, kBoneCount> bones{};
  bones[kBody] = part(kBoneNames[kBody], {0, 1.1f, 0}, parts.torso);
  bones[kHead] = part(kBoneNames[kHead], {0, 1.65f, 0}, parts.head);
  bones[kArmLeft] = part(kBoneNames[kArmLeft], {-0.25f, 1.45f, 0}, parts.arm_left);
  bones[kArmRight] = part(kBoneNames[kArmRight], {0.25f, 1.45f, 0}, parts.arm_right);
  bones[kLegLeft] = part(kBoneNames[kLegLeft], {-0.1f, 0.9f, 0}, parts.leg);
  bones[kLegRight] = part(kBoneNames[kLegRight], {0.1f, 0.9f, 0}, parts.leg);
  auto* anim = figure->AddComponent<Animator>();
  ClipStates& states = anim->states();
  for (int b = 0; b < kBoneCount; ++b) {
    if (GameObject* bone = bones[static_cast<size_t>(b)]) states.BindBone(b, bone);
  }
  // It beckons while offering; after "no" it sighs, after a rating it cheers, for as long as
  // the terminal keeps that flag up.
  const Clips& clips = TheClips();
  states.SetLocomotion(&clips.beckon, nullptr, -1, 1, 1);
  states.AddAction(&clips.sigh, anim->ParamId("dialog_next_pose"), ClipStates::Play::kWhileFlag,
                   0.3f);
  states.AddAction(&clips.cheer, anim->ParamId("dialog_success_pose"), ClipStates::Play::kWhileFlag,
                   0.3f);
  return anim;
}

void BuildKiosk(Scene& s, GameObject* root, MaterialPtr world) {
  MeshBuilder kiosk("rating_kiosk");
  kiosk.Box({0, 0.6f, 0}, {0.9f, 1.2f, 0.5f}, {0.2f, 0.22f, 0.28f, 1});
  kiosk.Box({0, 1.85f, 0.05f}, {1.8f, 1.2f, 0.12f}, {0.12f, 0.13f, 0.16f, 1});
  kiosk.Box({0, 1.85f, 0.12f}, {1.66f, 1.06f, 0.02f}, {0.2f, 0.55f, 0.95f, 1});
  kiosk.Box({0, 2.58f, 0.05f}, {1.8f, 0.26f, 0.16f}, {1, 0.8f, 0.15f, 1});
  GameObject* o = s.CreateObject("rating_kiosk", root);
  looks::AddRenderer(o, kiosk.Build(), world, false);
}

void BuildTerminal(GameObject& root, MaterialPtr world) {
  Scene& s = root.scene();
  root.AddComponent<AudioSource>();
  auto* terminal = root.AddComponent<game::Rating_terminal>();
  BuildKiosk(s, &root, world);
  terminal->Animator_human = BuildTerminalFigure(s, &root, world);
  // The interface: the screen and the speech stand in the world, the buttons are on the
  // player's screen (world panels take no fingers).
  GameObject* ui = s.CreateObject("UI_rating_terminal", &root);
  terminal->UI_rating_terminal = ui;
  BuildTerminalScreens(s, *terminal, ui);
  BuildTerminalSpeech(s, *terminal, ui);
  BuildTerminalButtons(s, *terminal, ui);
  ui->SetActive(false);
}

void BuildRatingTerminal(Scene& s, CityObjects& city) {
  GameObject* spawner_object = s.CreateObject("Rating_terminal_spawn");
  auto* spawner = spawner_object->AddComponent<game::Rating_terminal_spawn>();
  for (const char* name : kTerminalPlaces) {
    GameObject* spot = s.CreateObject(name, spawner_object);
    if (const auto* p = TheCityPlan().Place(name)) {
      spot->transform().set_position(p->position);
      spot->transform().set_euler_angles({0, p->yaw, 0});
    }
    spawner->spawn_terminal_points.push_back(spot);
  }
  MaterialPtr world = looks::WorldMaterial(city);
  spawner->terminal = std::make_shared<Prefab>(
      Prefab{"Rating_terminal", [world](GameObject& root) { BuildTerminal(root, world); }});
}

}  // namespace

void BuildAds(Scene& scene, CityObjects& city) {
  BuildAdvertisingFront(scene, city);
  BuildRatingTerminal(scene, city);
}

}  // namespace zv::city
