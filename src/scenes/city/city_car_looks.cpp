// The player's car and the player as the city shows them. The car is a low-poly body with a
// bonnet, a cabin with glass, bumpers, lamps and number plates; its six hinged parts carry
// their own panels, and the bays behind them (engine, boot, door openings) are dark so an
// open part shows a hole rather than more paint.
#include <algorithm>
#include <cctype>
#include <vector>

#include "car/brake_lights.h"
#include "scenes/city/car_shape.h"
#include "scenes/city/city_looks.h"

namespace zv::city::looks {

namespace {

namespace cs = car_shape;

const Color kPaint{1, 1, 1, 1};  // the paint material colours it
const Color kBay = Rgb(26, 26, 30);
const Color kTrim = Rgb(40, 41, 46);
const Color kSeat = Rgb(58, 50, 46);

// A space the car's own coordinates are carried into: a hinged part's, or the car's itself.
struct Space {
  // glm's quaternion constructor takes w first, so this default is "no turn". With the zero
  // origin, a default Space leaves car coordinates as they are.
  Vec3 origin{0};
  Quat turn{1, 0, 0, 0};
  // Undoes the part's placement in reverse order, first the shift and then the turn. With no turn
  // and an origin at (0.9, 0, 0.5), the car point (0.9, 0.1, 0) becomes (0, 0.1, -0.5). Scale is
  // not undone, so a scaled part would show its panel scaled.
  Vec3 P(Vec3 car) const { return glm::inverse(turn) * (car - origin); }
  // Directions are turned but not shifted, because a normal has no position.
  Vec3 D(Vec3 car) const { return glm::inverse(turn) * car; }
};

// A car-space box carried into `space`.
void Box(MeshBuilder& b, const Space& space, Vec3 centre, Vec3 size, Color color) {
  const Vec3 h = size * 0.5f;
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: bit 0 is +x, bit 1 is +y, bit 2 is +z. Corner 5 (binary
    // 101) is therefore right, bottom, front. Each face below takes the four corners that share
    // its bit, such as 1, 3, 7 and 5 for the +x face.
    c[i] = space.P(centre + Vec3((i & 1 ? h.x : -h.x), (i & 2 ? h.y : -h.y), (i & 4 ? h.z : -h.z)));
  }
  const Vec3 x = space.D(kVecRight), y = space.D(kVecUp), z = space.D(kVecForward);
  b.Quad(c[1], c[3], c[7], c[5], color, x);
  b.Quad(c[0], c[2], c[6], c[4], color, -x);
  b.Quad(c[2], c[3], c[7], c[6], color, y);
  b.Quad(c[0], c[1], c[5], c[4], color, -y);
  b.Quad(c[4], c[5], c[7], c[6], color, z);
  b.Quad(c[0], c[1], c[3], c[2], color, -z);
}

// Piecewise-linear profile through (z, value) points given front to back.
struct Knot {
  float z, v;
};
// Needs at least one knot, with z falling along the list. Outside the range the end values hold.
// On an arch, halfway between the knots (0.42, 0.0) and (0.3, 0.22), z = 0.36 gives t = 0.5 and a
// height of 0.11.
float Profile(const std::vector<Knot>& knots, float z) {
  if (z >= knots.front().z) return knots.front().v;
  for (size_t i = 1; i < knots.size(); ++i) {
    if (z >= knots[i].z) {
      // The division can't be by zero: z is behind the previous knot and not behind this one, so
      // the two z values differ.
      const float t = (z - knots[i].z) / (knots[i - 1].z - knots[i].z);
      return knots[i].v + t * (knots[i - 1].v - knots[i].v);
    }
  }
  return knots.back().v;
}

// The underside, lifted over each wheel into a polygonal arch.
std::vector<Knot> Underside() {
  std::vector<Knot> k{{cs::kNose, -0.28f}, {cs::kNose - 0.07f, -0.34f}};
  // The front axle must come first, and each arch's knots run from +kArchHalf to -kArchHalf,
  // because Profile relies on front-to-back order. The two arches must not overlap for the same
  // reason.
  for (float axle : {cs::kFrontAxle, cs::kRearAxle}) {
    for (const Knot& a : {Knot{cs::kArchHalf, cs::kSill}, Knot{0.42f, 0.0f}, Knot{0.3f, 0.22f},
                          Knot{0.12f, cs::kArchTop}, Knot{-0.12f, cs::kArchTop}, Knot{-0.3f, 0.22f},
                          Knot{-0.42f, 0.0f}, Knot{-cs::kArchHalf, cs::kSill}}) {
      k.push_back({axle + a.z, a.v});
    }
  }
  k.push_back({cs::kTail + 0.09f, -0.34f});
  k.push_back({cs::kTail, -0.28f});
  return k;
}

// Built once on the first call and returned by reference, so LowerBody can ask for it at every
// section without copying. The knots run front to back, as Profile requires.
const std::vector<Knot>& TopLine() {
  static const std::vector<Knot> k{{cs::kNose, 0.14f},
                                   {cs::kNose - 0.07f, 0.33f},
                                   {cs::kBonnetFront, cs::kBonnetTop},
                                   {cs::kBonnetBack, cs::kBonnetTop},
                                   {cs::kWindscreen, cs::kBeltLine},
                                   {cs::kBootBack, cs::kBeltLine},
                                   {cs::kTail + 0.09f, 0.38f},
                                   {cs::kTail, 0.22f}};
  return k;
}

// Steps by distance to the nearer end: 0.8 within 0.05 m, 0.86 within 0.12 m, then the full
// half-width. The knot 0.07 m behind the nose gets 0.86. LowerBody joins its sections with
// straight faces, so these steps show as tapering corners.
float HalfWidth(float z) {
  const float from_end = std::min(cs::kNose - z, z - cs::kTail);
  return from_end < 0.05f ? 0.8f : from_end < 0.12f ? 0.86f : cs::kHalfWidth;
}

// Takes its two limits in either order and excludes both of them.
bool Between(float z, float a, float b) { return z > std::min(a, b) && z < std::max(a, b); }

// The lower body swept from nose to tail through every knot of its profiles.
void LowerBody(MeshBuilder& b) {
  const std::vector<Knot> under = Underside();
  std::vector<float> zs;
  for (const Knot& k : under) zs.push_back(k.z);
  for (const Knot& k : TopLine()) zs.push_back(k.z);
  // These places are not knots of either profile, so they are added by hand. Without them a slice
  // could straddle the edge of a door, the boot or the rear window, and its single colour would
  // spill past that edge.
  for (float z :
       {cs::kFrontDoorFront, cs::kDoorSplit, cs::kRearDoorBack, cs::kBootFront, cs::kRearWindow}) {
    zs.push_back(z);
  }
  std::sort(zs.begin(), zs.end(), std::greater<>());
  // The list falls, so a - c is not negative and the test needs no absolute value. Places shared
  // by both profiles, such as the nose and the tail, merge here instead of making slices of no
  // length.
  zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float c) { return a - c < 1e-4f; }),
           zs.end());
  // One cross-section of the body: its place along the car, its bottom and top heights, and half
  // its width.
  struct Section {
    float z, low, high, half;
  };
  std::vector<Section> s;
  for (float z : zs) s.push_back({z, Profile(under, z), Profile(TopLine(), z), HalfWidth(z)});
  for (size_t i = 1; i < s.size(); ++i) {
    const Section& f = s[i - 1];
    const Section& r = s[i];
    // The colour limits are themselves section places, so a slice lies wholly inside or outside a
    // bay and its midpoint is enough to decide.
    const float mid = (f.z + r.z) / 2;
    // Behind each opening part the body is a dark bay; the cabin floor is dark too.
    const bool bay = Between(mid, cs::kBonnetBack, cs::kBonnetFront) ||
                     Between(mid, cs::kWindscreen, cs::kRearWindow) ||
                     Between(mid, cs::kBootFront, cs::kBootBack);
    // Darkens only the sides; the top of the same slices is covered by the bay test.
    const bool doorway = Between(mid, cs::kFrontDoorFront, cs::kRearDoorBack);
    b.Quad({-f.half, f.high, f.z}, {f.half, f.high, f.z}, {r.half, r.high, r.z},
           {-r.half, r.high, r.z}, bay ? kBay : kPaint, kVecUp);
    b.Quad({-f.half, f.low, f.z}, {f.half, f.low, f.z}, {r.half, r.low, r.z}, {-r.half, r.low, r.z},
           kBay, -kVecUp);
    for (float side : {-1.0f, 1.0f}) {
      b.Quad({side * f.half, f.low, f.z}, {side * f.half, f.high, f.z},
             {side * r.half, r.high, r.z}, {side * r.half, r.low, r.z}, doorway ? kBay : kPaint,
             kVecRight * side);
    }
  }
  // The first section is the nose, since the list falls in z, so its cap faces forward and the
  // last one's faces back.
  for (const Section* end : {&s.front(), &s.back()}) {
    const float out = end == &s.front() ? 1.0f : -1.0f;
    b.Quad({-end->half, end->low, end->z}, {end->half, end->low, end->z},
           {end->half, end->high, end->z}, {-end->half, end->high, end->z}, kPaint,
           kVecForward * out);
  }
}

// The cabin: a glasshouse narrowing to the roof; glass on the window faces, paint on the
// roof and the pillars.
constexpr float kRoofFront = 0.02f, kRoofBack = -0.98f, kCabinBase = 0.82f, kCabinTop = 0.7f;
// The rear glass stands 0.02 m ahead of kRearWindow, as z grows towards the nose.
constexpr float kGlassFoot = cs::kBeltLine, kGlassBack = cs::kRearWindow + 0.02f;

Vec3 SidePoint(float side, float up, float z) {  // up 0 at the glass's foot, 1 at the roof
  return {side * (kCabinBase + (kCabinTop - kCabinBase) * up),
          kGlassFoot + (cs::kRoof - kGlassFoot) * up, z};
}

// Kept apart from the painted cabin so that DressCar can give it the glass material and turn its
// shadow off.
void CabinGlass(MeshBuilder& b) {
  const Color g{1, 1, 1, 1};
  b.Quad(SidePoint(-1, 0, cs::kWindscreen), SidePoint(1, 0, cs::kWindscreen),
         SidePoint(1, 1, kRoofFront), SidePoint(-1, 1, kRoofFront), g, {0, 0.8f, 0.6f});
  b.Quad(SidePoint(-1, 0, kGlassBack), SidePoint(1, 0, kGlassBack), SidePoint(1, 1, kRoofBack),
         SidePoint(-1, 1, kRoofBack), g, {0, 0.6f, -0.8f});
  for (float side : {-1.0f, 1.0f}) {
    b.Quad(SidePoint(side, 0, cs::kWindscreen), SidePoint(side, 0, kGlassBack),
           SidePoint(side, 1, kRoofBack), SidePoint(side, 1, kRoofFront), g, kVecRight * side);
  }
}

void CabinPaint(MeshBuilder& b) {
  const float roof = cs::kRoof + 0.006f;
  // The box's centre is half its thickness below `roof`, which puts its top 6 mm above kRoof and
  // its underside 34 mm below. The upper edges of the glass, at kRoof, end inside it. It also
  // overhangs the glass by 0.01 m on each side and 0.02 m at the front and back.
  b.Box({0, roof - 0.02f, (kRoofFront + kRoofBack) / 2},
        {2 * kCabinTop + 0.02f, 0.04f, kRoofFront - kRoofBack + 0.04f}, kPaint);
  // Pillars on each side window, just outside the glass: A at the front, B between the
  // doors, the wide C at the back.
  struct Pillar {
    // The z limits of a pillar at the glass's foot and at the roof. They are separate so that a
    // pillar can slant and narrow: the front one is 0.1 m wide at the foot and 0.06 m at the top.
    float foot_front, foot_back, top_front, top_back;
  };
  const Pillar pillars[] = {
      {cs::kWindscreen, cs::kWindscreen - 0.1f, kRoofFront, kRoofFront - 0.06f},
      {cs::kDoorSplit + 0.05f, cs::kDoorSplit - 0.05f, -0.42f, -0.5f},
      {-0.98f, kGlassBack, -0.74f, kRoofBack}};
  for (float side : {-1.0f, 1.0f}) {
    // The true normal of the leaning window. The pane moves inwards by kCabinBase - kCabinTop
    // while it rises by kRoof - kGlassFoot, and swapping those two amounts gives a direction at
    // right angles to it. The pillars are pushed 8 mm along it; lying in the same plane as the
    // glass, they would flicker against it.
    const Vec3 out =
        glm::normalize(Vec3(side * (cs::kRoof - kGlassFoot), kCabinBase - kCabinTop, 0));
    for (const Pillar& p : pillars) {
      b.Quad(SidePoint(side, 0, p.foot_front) + out * 0.008f,
             SidePoint(side, 0, p.foot_back) + out * 0.008f,
             SidePoint(side, 1, p.top_back) + out * 0.008f,
             SidePoint(side, 1, p.top_front) + out * 0.008f, kPaint, out);
    }
  }
}

MeshPtr CarBodyMesh() {
  MeshBuilder b("car_body");
  LowerBody(b);
  CabinPaint(b);
  return b.Build();
}

MeshPtr CarGlassMesh() {
  MeshBuilder b("car_glass");
  CabinGlass(b);
  return b.Build();
}

// A number plate on the face at `z` looking along `out`: a white plate, a blue band and
// six dark characters.
void Plate(MeshBuilder& b, float y, float z, float out) {
  const Space car;
  // The plate fills 0 to 12 mm from the face. The band and characters fill 11 to 17 mm, so they
  // sink 1 mm into it and stand 5 mm proud, which avoids faces in the same plane.
  Box(b, car, {0, y, z + out * 0.006f}, {0.52f, 0.12f, 0.012f}, Rgb(242, 242, 236));
  Box(b, car, {-0.235f * out, y, z + out * 0.014f}, {0.05f, 0.12f, 0.006f}, Rgb(30, 70, 170));
  for (int i = 0; i < 6; ++i) {
    // The characters' centres run from -0.17 to 0.19 in steps of 0.072, clear of the band, whose
    // inner edge is at -0.21.
    const float x = (-0.17f + 0.072f * static_cast<float>(i)) * out;
    Box(b, car, {x, y, z + out * 0.014f}, {0.045f, 0.075f, 0.006f}, Rgb(24, 24, 28));
  }
}

MeshPtr CarTrimMesh() {
  MeshBuilder b("car_trim");
  const Space car;
  for (float end : {cs::kNose, cs::kTail}) {
    // The sign of z tells nose from tail, which holds only while the car's origin lies between
    // them.
    const float out = end > 0 ? 1.0f : -1.0f;
    // Reaches 0.06 m beyond the body's end. The front plate is mounted on that face, at kNose +
    // 0.06, while the rear one sits higher, on the body itself.
    Box(b, car, {0, -0.24f, end - out * 0.02f}, {1.74f, 0.18f, 0.16f}, kTrim);  // bumper
    Box(b, car, {0, -0.15f, end + out * 0.06f}, {1.7f, 0.03f, 0.01f}, Rgb(70, 72, 78));
  }
  Box(b, car, {0, 0.05f, cs::kNose + 0.004f}, {0.72f, 0.14f, 0.02f}, Rgb(16, 16, 18));  // grille
  Plate(b, -0.24f, cs::kNose + 0.06f, 1);
  Plate(b, 0.04f, cs::kTail, -1);
  for (float side : {-1.0f, 1.0f}) {
    Box(b, car, {side * 0.95f, 0.56f, 0.7f}, {0.12f, 0.1f, 0.16f}, kTrim);  // mirrors
    Box(b, car, {side * 0.38f, 0.7f, -0.28f}, {0.46f, 0.46f, 0.1f}, kSeat);
    Box(b, car, {side * 0.38f, 0.51f, -0.06f}, {0.46f, 0.08f, 0.42f}, kSeat);
  }
  Box(b, car, {0, 0.7f, -1.08f}, {1.4f, 0.46f, 0.1f}, kSeat);                   // rear bench
  Box(b, car, {0, 0.54f, 0.62f}, {1.58f, 0.14f, 0.3f}, kTrim);                  // dashboard
  Box(b, car, {-0.38f, 0.68f, 0.42f}, {0.34f, 0.34f, 0.04f}, Rgb(20, 20, 22));  // wheel
  for (float side : {-1.0f, 1.0f}) {  // dark bezels round the lamps
    Box(b, car, {side * 0.6f, 0.22f, cs::kNose - 0.035f}, {0.4f, 0.15f, 0.1f}, Rgb(14, 14, 16));
    Box(b, car, {side * 0.6f, 0.17f, cs::kTail + 0.006f}, {0.46f, 0.17f, 0.02f}, Rgb(14, 14, 16));
  }
  for (float side : {-1.0f, 1.0f}) {  // the twin tailpipes the exhaust and the nitro blow from
    Box(b, car, {side * 0.45f, -0.31f, cs::kTail - 0.04f}, {0.09f, 0.09f, 0.16f}, Rgb(90, 92, 98));
  }
  return b.Build();
}

MeshPtr HeadlightMesh() {
  MeshBuilder b("car_headlights");
  for (float side : {-1.0f, 1.0f}) {
    Box(b, Space{}, {side * 0.6f, 0.22f, cs::kNose - 0.04f}, {0.34f, 0.1f, 0.1f}, kPaint);
  }
  return b.Build();
}

MeshPtr TaillightMesh() {
  MeshBuilder b("car_taillights");
  for (float side : {-1.0f, 1.0f}) {
    // The lamp reaches 19 mm behind kTail and its bezel only 4 mm, so the lamp shows in front of
    // the bezel. Moving one means checking the other.
    Box(b, Space{}, {side * 0.6f, 0.17f, cs::kTail - 0.004f}, {0.4f, 0.12f, 0.03f}, kPaint);
  }
  return b.Build();
}

// One hinged part's panel, with a handle on the doors.
void PanelInto(MeshBuilder& b, const Space& space, const cs::Panel& p) {
  Box(b, space, p.centre, p.size, kPaint);
  // Doors are told from the other panels by being thin across the car. A panel of another kind
  // under 0.1 m wide would get a handle too.
  if (p.size.x < 0.1f) {  // a door
    const float out = p.centre.x > 0 ? 1.0f : -1.0f;
    // Centres the handle 0.16 m ahead of the door's rear edge. At 0.14 m long it covers 0.09 to
    // 0.23 m from that edge.
    const float back = p.centre.z - p.size.z / 2 + 0.16f;
    Box(b, space, {p.centre.x + out * 0.016f, 0.3f, back}, {0.012f, 0.03f, 0.14f}, kBay);
  }
}

MeshPtr WheelMesh() {
  MeshBuilder b("wheel");
  b.CylinderX({0, 0, 0}, 0.36f, 0.26f, 12, Rgb(30, 30, 34), Rgb(190, 195, 205));
  return b.Build();
}

void ShowOnly(GameObject* o, MeshPtr mesh, MaterialPtr material) {
  AddRenderer(o, std::move(mesh), std::move(material), false);
}

}  // namespace

// The panels in car coordinates as one mesh, all shut, with no hinges to move them.
MeshPtr CarClosedPanelsMesh() {
  MeshBuilder b("car_panels");
  for (const cs::Panel& p : cs::kPanels) PanelInto(b, Space{}, p);
  return b.Build();
}

// Adds the fixed looks first, then a panel for each hinged part, then the wheels. The hinged parts
// must already be children of the car and in their shut pose.
void DressCar(Scene& scene, GameObject* car, Palette& palette) {
  if (!car) return;
  AddRenderer(car, CarBodyMesh(), palette.car_paint, false);
  GameObject* glass = scene.CreateObject("car_windows", car);
  AddRenderer(glass, CarGlassMesh(), palette.car_glass, false)->cast_shadows = false;
  ShowOnly(scene.CreateObject("car_trim", car), CarTrimMesh(), palette.world);
  GameObject* head = scene.CreateObject("car_headlights", car);
  AddRenderer(head, HeadlightMesh(),
              MakeMaterial("car_headlights", Rgb(255, 246, 214), Material::Blend::kOpaque, 1),
              false)
      ->cast_shadows = false;
  GameObject* tail = scene.CreateObject("car_taillights", car);
  auto* lamps = car->AddComponent<game::BrakeLights>();
  // The tail lamps get a material of their own, held by the BrakeLights component and handed to
  // the renderer below. It starts from the component's dim colour and emission, so the component
  // has to exist first.
  lamps->lamps =
      MakeMaterial("car_taillights", lamps->dim, Material::Blend::kOpaque, lamps->dim_emission);
  AddRenderer(tail, TaillightMesh(), lamps->lamps, false)->cast_shadows = false;
  for (const cs::Panel& p : cs::kPanels) {
    GameObject* part = car->FindChild(p.name);
    // A missing part is passed over. One nested deeper is too, because its local position would
    // not be in the car's coordinates, as Space needs.
    if (!part || part->parent() != car) continue;
    MeshBuilder b(p.name);
    // The part's present pose is taken as its shut one. The panel is built with that pose undone,
    // so it lands in its car-space place now and swings about the part's origin later. Dressing a
    // part while open would make it look shut in that pose.
    PanelInto(b, Space{part->transform().local_position(), part->transform().local_rotation()}, p);
    AddRenderer(part, b.Build(), palette.car_paint, false);
  }
  auto wheel = WheelMesh();
  int wheels = 0;
  // Walks all the car's descendants with a stack, since wheels may be nested at any depth.
  std::vector<GameObject*> stack(car->children().begin(), car->children().end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    std::string lower = o->name();
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold in a non-ASCII name.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // Objects that already have a renderer keep it, and wheel colliders stay bare. Their children
    // are still searched.
    if (lower.find("wheel") != std::string::npos && !o->GetComponent<MeshRenderer>() &&
        lower.find("collider") == std::string::npos) {
      AddRenderer(o, wheel, palette.world, false);
      ++wheels;
    }
    stack.insert(stack.end(), o->children().begin(), o->children().end());
  }
  // When the search dressed nothing, four wheels are placed at the axles so the car is not left
  // without any. They are fixed children of the car.
  if (wheels == 0) {
    for (Vec3 at : {Vec3(-0.78f, -0.19f, cs::kFrontAxle), Vec3(0.78f, -0.19f, cs::kFrontAxle),
                    Vec3(-0.78f, -0.19f, cs::kRearAxle), Vec3(0.78f, -0.19f, cs::kRearAxle)}) {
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
  // Spans y from -0.01 to 0.61, overlapping the tops of the legs at 0 by a centimetre so that no
  // gap shows at the waist.
  b.Box({0, 0.3f, 0}, {0.5f, 0.62f, 0.28f}, shirt);
  b.Box({-0.32f, 0.28f, 0}, {0.13f, 0.6f, 0.15f}, shirt);
  b.Box({0.32f, 0.28f, 0}, {0.13f, 0.6f, 0.15f}, shirt);
  b.Box({0, 0.68f, 0}, {0.12f, 0.1f, 0.12f}, skin);
  b.Ball({0, 0.87f, 0}, 0.16f, 8, skin);
  // Set slightly back from the head's centre, which leaves more of the face clear at the front
  // (+z).
  b.Box({0, 0.99f, -0.02f}, {0.3f, 0.1f, 0.3f}, hair);
  // The shoes are longer than the legs are deep and shifted forward, covering z from -0.1 to 0.2,
  // so the toes show which way the figure faces.
  b.Box({-0.12f, -0.78f, 0.05f}, {0.18f, 0.06f, 0.3f}, Rgb(40, 40, 44));
  b.Box({0.12f, -0.78f, 0.05f}, {0.18f, 0.06f, 0.3f}, Rgb(40, 40, 44));
  return b.Build();
}

}  // namespace zv::city::looks
