/*
 * Builds a menu character from coloured boxes and a ball and wires its pieces to an Animator.
 * BuildFigure makes the root, BuildBody hangs a tree of pieces under it (the legs and torso on the
 * model, the head and arms on the torso), and AddDances binds those same objects as bones, so the
 * body has to exist first. The colours are set in the meshes, which lets one material serve every
 * piece.
 */
#include "scenes/menu/menu_figures.h"

#include "platform/anim/animator.h"
#include "platform/anim/figure_clips.h"
#include "platform/engine/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace zv::menu {

namespace {

// Maps channels of 0..255 to 0..1 with full alpha: kSkin comes out near (0.92, 0.75, 0.59).
Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

struct Clothes {
  Color shirt, trousers, hair, shoes;
};

// The man wears what the city's man wears.
const Clothes kManClothes{Rgb(40, 110, 200), Rgb(50, 55, 75), Rgb(70, 45, 30), Rgb(40, 40, 44)};
const Clothes kWomanClothes{Rgb(205, 60, 95), Rgb(45, 45, 70), Rgb(150, 96, 48), Rgb(120, 30, 45)};
const Color kSkin = Rgb(235, 190, 150);

// A null mesh gives a bare pivot without a renderer, as the model uses. `at` is local to the
// parent, so a piece follows whatever its parent does.
GameObject* Piece(Scene& scene, const std::string& name, GameObject* parent, Vec3 at, MeshPtr mesh,
                  const MaterialPtr& material) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform().set_local_position(at);
  if (mesh) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->shared_material = material;
  }
  return o;
}

struct Limbs {
  GameObject* model;
  GameObject* torso;
  GameObject* head;
  GameObject* arm_l;
  GameObject* arm_r;
  GameObject* leg_l;
  GameObject* leg_r;
};

// Pivots sit where the limbs turn (hips, shoulders, neck), so a swing moves them naturally.
Limbs BuildBody(Scene& scene, GameObject* root, Figure figure, const MaterialPtr& material) {
  const Clothes& c = figure == Figure::kMan ? kManClothes : kWomanClothes;
  const bool woman = figure == Figure::kWoman;
  Limbs l{};
  l.model = Piece(scene, "model", root, {0, 0, 0}, nullptr, material);

  MeshBuilder torso("figure_torso");
  // Boxes take a centre and a full size, measured from the piece's own pivot: this one spans -0.01
  // to 0.61 above the torso's pivot.
  torso.Box({0, 0.3f, 0}, {woman ? 0.44f : 0.5f, 0.62f, 0.28f}, c.shirt);
  if (woman) torso.Box({0, -0.06f, 0}, {0.54f, 0.3f, 0.34f}, c.trousers);  // skirt
  torso.Box({0, 0.66f, 0}, {0.12f, 0.1f, 0.12f}, kSkin);
  l.torso = Piece(scene, "torso", l.model, {0, 0.8f, 0}, torso.Build(), material);

  MeshBuilder head("figure_head");
  head.Ball({0, 0.12f, 0}, 0.16f, 8, kSkin);
  head.Box({0, 0.24f, -0.02f}, {0.3f, 0.1f, 0.3f}, c.hair);
  if (woman) {
    head.Box({0, 0.02f, -0.13f}, {0.32f, 0.42f, 0.1f}, c.hair);
    head.Box({0, -0.22f, -0.16f}, {0.12f, 0.22f, 0.08f}, c.hair);  // the tail
  }
  // The neck box ends 0.71 above the torso's pivot, and the head ball begins at the same height:
  // 0.75 + 0.12 - 0.16 = 0.71. Moving one without the other opens a gap.
  l.head = Piece(scene, "head", l.torso, {0, 0.75f, 0}, head.Build(), material);

  MeshBuilder arm("figure_arm");
  arm.Box({0, -0.28f, 0}, {0.13f, 0.56f, 0.15f}, c.shirt);
  arm.Box({0, -0.6f, 0}, {0.11f, 0.1f, 0.12f}, kSkin);
  MeshPtr arm_mesh = arm.Build();
  // Half the torso plus half a sleeve, with 0.005 to spare so the faces don't coincide: 0.25 +
  // 0.065 = 0.315 for the man, 0.22 + 0.065 = 0.285 for the woman.
  const float shoulder = woman ? 0.29f : 0.32f;
  l.arm_l = Piece(scene, "arm_left", l.torso, {-shoulder, 0.58f, 0}, arm_mesh, material);
  l.arm_r = Piece(scene, "arm_right", l.torso, {shoulder, 0.58f, 0}, arm_mesh, material);

  MeshBuilder leg("figure_leg");
  leg.Box({0, -0.4f, 0}, {0.18f, 0.8f, 0.22f}, woman ? kSkin : c.trousers);
  if (woman) leg.Box({0, -0.12f, 0}, {0.19f, 0.24f, 0.23f}, c.trousers);
  leg.Box({0, -0.78f, 0.05f}, {0.18f, 0.06f, 0.3f}, c.shoes);
  MeshPtr leg_mesh = leg.Build();
  // The leg is 0.8 long and hangs from 0.8, which brings the feet to the root's height. The legs
  // hang from the model and not the torso, so bending the torso leaves them in place.
  l.leg_l = Piece(scene, "leg_left", l.model, {-0.12f, 0.8f, 0}, leg_mesh, material);
  l.leg_r = Piece(scene, "leg_right", l.model, {0.12f, 0.8f, 0}, leg_mesh, material);
  return l;
}

// The figure's pieces as the dancers' bones: the model (all of it) turns as the hips.
void AddDances(Animator& a, const Limbs& l, Figure figure) {
  ClipStates& states = a.states();
  states.BindBone(figure::kHips, l.model);
  states.BindBone(figure::kBody, l.torso);
  states.BindBone(figure::kHead, l.head);
  states.BindBone(figure::kArmLeft, l.arm_l);
  states.BindBone(figure::kArmRight, l.arm_r);
  states.BindBone(figure::kLegLeft, l.leg_l);
  states.BindBone(figure::kLegRight, l.leg_r);
  // She moves a little livelier.
  const figure::Dances& dances = figure::TheDances(figure == Figure::kWoman);
  states.SetLocomotion(&dances.stand, nullptr, -1, 1, 1);
  // Dance i is started by flags[i], so dances.dance must not hold more entries than there are
  // names here.
  const char* flags[3] = {"dance_1", "dance_2", "dance_3"};
  for (size_t i = 0; i < dances.dance.size(); ++i)
    states.AddAction(&dances.dance[i], a.ParamId(flags[i]), ClipStates::Play::kOnce, 0.2f);
}

}  // namespace

Animator* BuildFigure(Scene& scene, const std::string& name, Figure figure, Vec3 at, float yaw) {
  const MaterialPtr material = MakeMaterial("menu_figures", {1, 1, 1, 1});
  GameObject* root = scene.CreateObject(name);
  root->transform().set_position(at);
  root->transform().set_euler_angles({0, yaw, 0});
  const Limbs limbs = BuildBody(scene, root, figure, material);
  auto* animator = root->AddComponent<Animator>();
  AddDances(*animator, limbs, figure);
  return animator;
}

}  // namespace zv::menu
