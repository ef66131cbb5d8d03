/*
 * Builds the city's meshes from boxes, quads, cylinders, cones and balls, in local space with the
 * ground at y = 0. BuildingKinds and HouseKinds choose sizes, colours and features for a
 * BuildingLook and hand it to BuildingMesh, which adds walls, windows, a door or shop front and a
 * roof; warehouses are built directly in their own loop. These three lists draw from the caller's
 * Dice, and BuildingMesh does too, so adding, dropping or reordering a draw changes the buildings
 * that follow. The remaining mesh functions use no random values and depend on their arguments
 * alone.
 */
#include "scenes/city/city_kinds.h"

#include <cmath>

#include "scenes/city/city_looks.h"

namespace zv::city::kinds {

using looks::Rgb;
using looks::Shade;

namespace {

constexpr float kFloorHeight = 3.2f;
const Color kGlass = Rgb(72, 100, 130);

// Windows on one face; framed on the street front only (the frames double the triangles).
void Windows(MeshBuilder& b, Vec3 face_centre, Vec3 along, Vec3 out, float length, int floors,
             bool shop_front, Color glass, Color frame, bool framed = true) {
  // About one window per 3 units: a face 12 long gives 10.5 / 3, so 3 columns with a step of 4.
  // The lower bound of 1 keeps the next line from dividing by zero on a short face.
  const int columns = std::max(1, static_cast<int>((length - 1.5f) / 3.0f));
  const float step = length / static_cast<float>(columns);
  for (int f = 0; f < floors; ++f) {
    const float y0 = static_cast<float>(f) * kFloorHeight + 1.0f;
    if (f == 0 && shop_front) {
      const Vec3 c = face_centre + out * 0.06f;
      const Vec3 a = along * (length * 0.42f);
      b.Quad(c - a + Vec3(0, 0.5f, 0), c + a + Vec3(0, 0.5f, 0), c + a + Vec3(0, 2.8f, 0),
             c - a + Vec3(0, 2.8f, 0), glass, out);
      continue;
    }
    for (int i = 0; i < columns; ++i) {
      const float s = -length * 0.5f + step * (static_cast<float>(i) + 0.5f);
      const Vec3 c = face_centre + along * s + out * 0.06f;
      const Vec3 a = along * 0.65f;
      if (framed)
        b.Quad(c - a - along * 0.1f + Vec3(0, y0 - 0.1f, 0),
               c + a + along * 0.1f + Vec3(0, y0 - 0.1f, 0),
               c + a + along * 0.1f + Vec3(0, y0 + 1.7f, 0),
               c - a - along * 0.1f + Vec3(0, y0 + 1.7f, 0), frame, out);
      // The glass sits 0.02 in front of the frame, which is itself 0.06 in front of the wall.
      // Surfaces in one plane would flicker against each other.
      const Vec3 g = c + out * 0.02f;
      b.Quad(g - a + Vec3(0, y0, 0), g + a + Vec3(0, y0, 0), g + a + Vec3(0, y0 + 1.6f, 0),
             g - a + Vec3(0, y0 + 1.6f, 0), glass, out);
    }
  }
}

struct BuildingLook {
  float w, d;
  int floors;
  Color wall, roof;
  bool gable, shop;
  bool back_windows;  // windows on the sides too (the back always has them)
};

// A building whose front (local -z) faces the street: body, plinth, windows, a door or a shop
// front with an awning, and a flat roof with a cornice and a plant room, or a gable roof.
MeshPtr BuildingMesh(const BuildingLook& k, Dice& dice) {
  MeshBuilder b("building");
  const float w = k.w, d = k.d;
  // The extra 0.6 leaves wall above the top windows: with 3 floors they end at 6.4 + 2.6 = 9.0 and
  // the wall at 10.2. The formula is repeated where the kinds are listed and must match.
  const float h = static_cast<float>(k.floors) * kFloorHeight + 0.6f;
  const Color trim = Shade(k.wall, 0.82f);
  b.Box({0, h * 0.5f, 0}, {w, h, d}, k.wall, Shade(k.roof, 0.9f), k.wall);
  b.Box({0, 0.35f, 0}, {w + 0.2f, 0.7f, d + 0.2f}, trim);
  // One draw for the glass in any case; a shop takes a second one below for its awning. Turning a
  // shop on or off therefore shifts the random values of later buildings.
  const Color glass = dice() < 0.5f ? kGlass : Rgb(90, 120, 140);
  const Color frame = Rgb(235, 232, 225);
  Windows(b, {0, 0, -d * 0.5f}, kVecRight, -kVecForward, w, k.floors, k.shop, glass, frame);
  Windows(b, {0, 0, d * 0.5f}, kVecRight, kVecForward, w, k.floors, false, glass, frame, false);
  if (k.back_windows) {
    Windows(b, {-w * 0.5f, 0, 0}, kVecForward, -kVecRight, d, k.floors, false, glass, frame, false);
    Windows(b, {w * 0.5f, 0, 0}, kVecForward, kVecRight, d, k.floors, false, glass, frame, false);
  }
  if (k.shop) {
    b.Box({0, 3.1f, -d * 0.5f - 0.7f}, {w * 0.86f, 0.15f, 1.4f},
          dice() < 0.5f ? Rgb(200, 60, 50) : Rgb(40, 120, 170));
  } else {
    b.Quad({-0.7f, 0.05f, -d * 0.5f - 0.07f}, {0.7f, 0.05f, -d * 0.5f - 0.07f},
           {0.7f, 2.4f, -d * 0.5f - 0.07f}, {-0.7f, 2.4f, -d * 0.5f - 0.07f}, Rgb(110, 70, 45),
           -kVecForward);
  }
  if (k.gable) {
    b.Box({0, h + 0.1f, 0}, {w + 0.6f, 0.2f, d + 0.6f}, trim);
    b.GableRoof({0, h + 0.2f, 0}, {w + 0.6f, std::min(d, w) * 0.4f, d + 0.8f}, k.roof, k.wall,
                true);
  } else {
    b.Box({0, h + 0.25f, 0}, {w + 0.3f, 0.5f, d + 0.3f}, trim, Shade(k.roof, 0.9f), trim);
    // Its underside at h + 0.4 sinks 0.1 into the cornice slab, which ends at h + 0.5, so no gap
    // shows.
    if (w > 10) b.Box({w * 0.2f, h + 1.2f, d * 0.1f}, {3.0f, 1.6f, 3.0f}, Rgb(170, 170, 175));
  }
  return b.Build();
}

// The Pick calls below repeat the lengths 8, 6 and 4 of these tables as plain numbers, so a change
// in length needs the matching number changed.
const Color kWarm[] = {Rgb(238, 214, 170), Rgb(226, 160, 120), Rgb(240, 228, 200),
                       Rgb(214, 120, 96),  Rgb(236, 190, 110), Rgb(200, 210, 220),
                       Rgb(170, 205, 190), Rgb(245, 236, 222)};
const Color kCool[] = {Rgb(190, 200, 214), Rgb(220, 224, 230), Rgb(150, 170, 190),
                       Rgb(200, 190, 170), Rgb(120, 150, 170), Rgb(235, 235, 235)};
const Color kRoofs[] = {Rgb(170, 70, 50), Rgb(120, 60, 50), Rgb(90, 95, 105), Rgb(60, 110, 120)};

}  // namespace

std::vector<BuildingKind> BuildingKinds(Style style, bool back_row, Dice& dice) {
  std::vector<BuildingKind> out;
  for (int i = 0; i < 6; ++i) {
    // Wall and roof are drawn before the style is looked at, in the order written, so a style that
    // replaces the wall below has still used up that draw. Whatever the switch does not set keeps
    // these defaults.
    BuildingLook k{12, 12, 3, kWarm[dice.Pick(8)], kRoofs[dice.Pick(4)], false, false, false};
    switch (style) {
      case Style::kOldTown:
        k.w = dice.Range(10, 16);
        k.d = dice.Range(10, 14);
        k.floors = 2 + dice.Pick(back_row ? 3 : 2);
        k.gable = dice() < 0.8f;
        k.shop = dice() < 0.5f;
        break;
      case Style::kCentre:
        k.w = dice.Range(16, 24);
        k.d = dice.Range(14, 20);
        k.floors = (back_row ? 6 : 5) + dice.Pick(back_row ? 9 : 6);
        k.wall = kCool[dice.Pick(6)];
        k.shop = true;
        break;
      case Style::kResidential:
        k.w = dice.Range(14, 22);
        k.d = dice.Range(11, 14);
        k.floors = 3 + dice.Pick(4);
        k.shop = dice() < 0.25f;
        break;
      case Style::kWaterfront:
        k.w = dice.Range(12, 18);
        k.d = dice.Range(10, 14);
        k.floors = 3 + dice.Pick(3);
        k.gable = dice() < 0.3f;
        k.shop = dice() < 0.6f;
        break;
      case Style::kSuburb:
        k.w = dice.Range(9, 12);
        k.d = dice.Range(8, 10);
        k.floors = 1 + dice.Pick(2);
        k.gable = true;
        break;
      case Style::kIndustrial:
        k.w = dice.Range(16, 22);
        k.d = dice.Range(14, 18);
        k.floors = 2 + dice.Pick(2);
        k.wall = kCool[dice.Pick(6)];
        break;
    }
    // Comes after the switch, so the style's own draws are already taken; what falls away with the
    // shop is the awning draw in BuildingMesh.
    if (back_row) {
      k.shop = false;
      k.back_windows = style == Style::kCentre;  // towers show windows all round
    }
    out.push_back({BuildingMesh(k, dice), k.w + 0.2f, k.d + 0.2f,
                   static_cast<float>(k.floors) * kFloorHeight + 0.6f});
  }
  return out;
}

std::vector<BuildingKind> HouseKinds(Dice& dice) {
  std::vector<BuildingKind> out;
  const Color walls[] = {Rgb(245, 236, 222), Rgb(236, 210, 170), Rgb(200, 220, 230),
                         Rgb(230, 190, 170), Rgb(210, 225, 190)};
  // Five passes match the five walls, and the layout's filler picks houses with Pick(5), so these
  // counts belong together. Floors alternate 1, 2, 1, 2, 1, and Pick(2) keeps to the first two
  // roof colours.
  for (int i = 0; i < 5; ++i) {
    BuildingLook k{dice.Range(8, 11),
                   dice.Range(7.5f, 9.5f),
                   1 + (i % 2),
                   walls[i],
                   kRoofs[dice.Pick(2)],
                   true,
                   false,
                   true};
    out.push_back({BuildingMesh(k, dice), k.w + 0.2f, k.d + 0.2f,
                   static_cast<float>(k.floors) * kFloorHeight + 0.6f});
  }
  return out;
}

std::vector<BuildingKind> WarehouseKinds(Dice& dice) {
  std::vector<BuildingKind> out;
  const Color walls[] = {Rgb(150, 160, 170), Rgb(176, 120, 90), Rgb(120, 140, 120),
                         Rgb(190, 190, 180)};
  // Four sheds for four wall colours; the layout's filler relies on this count through Pick(4).
  for (int i = 0; i < 4; ++i) {
    const float w = dice.Range(26, 36), d = dice.Range(18, 24), h = dice.Range(7, 10);
    MeshBuilder b("warehouse");
    const Color wall = walls[i], rib = Shade(wall, 0.8f);
    b.Box({0, h * 0.5f, 0}, {w, h, d}, wall, Rgb(110, 115, 120), wall);
    for (float x = -w * 0.5f + 2; x < w * 0.5f - 1; x += 4) {
      b.Box({x, h * 0.5f, -d * 0.5f - 0.05f}, {0.25f, h, 0.1f}, rib);
      b.Box({x, h * 0.5f, d * 0.5f + 0.05f}, {0.25f, h, 0.1f}, rib);
    }
    b.GableRoof({0, h, 0}, {w + 0.4f, 2.0f, d + 0.4f}, Rgb(120, 125, 130), wall, true);
    for (float x : {-w * 0.25f, w * 0.25f}) {
      // The front layers reach out by different amounts, so the doors hide the ribs behind them:
      // ribs end 0.10 from the wall, doors 0.13, the glass strip 0.14 and the lintels 0.16.
      b.Box({x, 2.5f, -d * 0.5f - 0.08f}, {5, 5, 0.1f}, Rgb(200, 170, 60));
      b.Box({x, 5.2f, -d * 0.5f - 0.1f}, {5.4f, 0.3f, 0.12f}, rib);
    }
    b.Box({0, h - 1.5f, -d * 0.5f - 0.09f}, {w * 0.6f, 0.8f, 0.1f}, kGlass);
    out.push_back({b.Build(), w + 0.1f, d + 0.2f, h + 2});
  }
  return out;
}

// Any number other than 0 and 1 gives the third shape. The foliage starts below the top of the
// trunk to hide the joint: the ball of kind 0 reaches down to 1.5 on a trunk 2.2 high.
MeshPtr TreeMesh(int kind) {
  MeshBuilder b("tree");
  const Color trunk = Rgb(120, 85, 60);
  if (kind == 0) {
    b.Cylinder({0, 0, 0}, 0.2f, 2.2f, 6, trunk);
    b.Ball({0, 3.4f, 0}, 1.9f, 8, Rgb(70, 140, 60));
  } else if (kind == 1) {
    b.Cylinder({0, 0, 0}, 0.22f, 1.4f, 6, trunk);
    b.Cone({0, 1.2f, 0}, 2.0f, 3.2f, 7, Rgb(50, 115, 70));
    b.Cone({0, 3.0f, 0}, 1.5f, 2.8f, 7, Rgb(58, 128, 76));
  } else {
    b.Cylinder({0, 0, 0}, 0.18f, 2.8f, 6, trunk);
    b.Ball({0, 4.0f, 0}, 1.5f, 7, Rgb(110, 165, 70));
    b.Ball({0.8f, 3.3f, 0.3f}, 1.1f, 6, Rgb(96, 155, 64));
  }
  return b.Build();
}

// The arm and head stretch towards -z, so the yaw of an entry decides what is lit; on pavements
// the layout turns -z towards the road.
MeshPtr LampMesh() {
  MeshBuilder b("street_lamp");
  b.Cylinder({0, 0, 0}, 0.09f, 5.2f, 6, Rgb(60, 64, 70));
  b.Box({0, 5.2f, -0.6f}, {0.12f, 0.12f, 1.3f}, Rgb(60, 64, 70));
  b.Box({0, 5.1f, -1.2f}, {0.35f, 0.15f, 0.55f}, Rgb(250, 240, 200));
  return b.Build();
}

MeshPtr BenchMesh() {
  MeshBuilder b("bench");
  const Color wood = Rgb(150, 100, 60), iron = Rgb(50, 50, 55);
  b.Box({0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, wood);
  b.Box({0, 0.8f, 0.22f}, {1.8f, 0.35f, 0.06f}, wood);
  b.Box({-0.8f, 0.22f, 0}, {0.08f, 0.45f, 0.45f}, iron);
  b.Box({0.8f, 0.22f, 0}, {0.08f, 0.45f, 0.45f}, iron);
  return b.Build();
}

MeshPtr FenceMesh(float length, Color color) {
  MeshBuilder b("fence");
  b.Box({0, 0.35f, 0}, {length, 0.08f, 0.06f}, color);
  b.Box({0, 0.75f, 0}, {length, 0.08f, 0.06f}, color);
  for (float x = -length * 0.5f + 0.1f; x <= length * 0.5f; x += 0.5f) {
    b.Box({x, 0.5f, 0}, {0.09f, 1.0f, 0.05f}, color);
  }
  return b.Build();
}

MeshPtr RailingMesh(float length, float height) {
  MeshBuilder b("railing");
  const Color iron = Rgb(60, 66, 74);
  b.Box({0, height - 0.04f, 0}, {length, 0.08f, 0.12f}, iron);
  b.Box({0, height * 0.5f, 0}, {length, 0.05f, 0.05f}, iron);
  for (float x = -length * 0.5f + 0.05f; x <= length * 0.5f; x += 2.0f) {
    b.Box({x, height * 0.5f, 0}, {0.08f, height, 0.08f}, iron);
  }
  // The loop can stop short of the right end, so the last post is set separately: at length 10 the
  // loop's posts end at 3.05 and this one stands at 4.95.
  b.Box({length * 0.5f - 0.05f, height * 0.5f, 0}, {0.08f, height, 0.08f}, iron);
  return b.Build();
}

MeshPtr ContainerMesh(Color color, int stack) {
  MeshBuilder b("container");
  for (int i = 0; i < stack; ++i) {
    const Color c = i % 2 ? Shade(color, 0.85f) : color;
    // Levels are 2.6 apart and boxes 2.55 tall, which leaves a thin gap; the centres are at 1.3,
    // 3.9 and 6.5. A stack of 0 gives an empty mesh.
    const float y = 1.3f + 2.6f * static_cast<float>(i);
    b.Box({0, y, 0}, {12.2f, 2.55f, 2.45f}, c);
    for (float x = -5.5f; x <= 5.6f; x += 1.0f) {
      b.Box({x, y, -1.24f}, {0.12f, 2.3f, 0.04f}, Shade(c, 0.8f));
      b.Box({x, y, 1.24f}, {0.12f, 2.3f, 0.04f}, Shade(c, 0.8f));
    }
  }
  return b.Build();
}

MeshPtr CraneLegMesh() {
  MeshBuilder b("crane_leg");
  const Color paint = Rgb(220, 160, 40);
  b.Box({0, 0.4f, 0}, {1.4f, 0.8f, 3.0f}, Rgb(70, 70, 75));  // the bogie on its rails
  // The leg runs from 0.5 to 21.5, half a unit into the girder of CraneTopMesh, whose underside is
  // at 21. The two meshes are placed separately, so their heights have to agree.
  b.Box({0, 11, 0}, {0.9f, 21, 0.9f}, paint);
  return b.Build();
}

MeshPtr CraneTopMesh(float span, float reach) {
  MeshBuilder b("crane_top");
  const Color paint = Rgb(220, 160, 40);
  b.Box({0, 21.8f, 0}, {span + 1.5f, 1.6f, 1.2f}, paint);
  // With span 20 and reach 26 the boom is 46 long and centred at 19, so it runs from x = -4 to 42.
  // The cabin on the next line joins it to the girder.
  b.Box({span * 0.5f + reach * 0.5f - 4, 24.0f, 0}, {reach + span, 1.0f, 1.0f}, paint);
  b.Box({span * 0.25f, 23.6f, 0}, {5, 3, 3.5f}, Rgb(235, 235, 230));
  b.Box({span * 0.5f + reach * 0.6f, 20.0f, 0}, {0.1f, 7.0f, 0.1f}, Rgb(40, 40, 40));
  return b.Build();
}

MeshPtr MarketStallMesh(Color awning) {
  MeshBuilder b("market_stall");
  const Color wood = Rgb(160, 110, 70);
  b.Box({0, 0.5f, 0}, {3.0f, 1.0f, 1.6f}, wood);
  b.Box({0, 1.06f, 0}, {2.8f, 0.12f, 1.4f}, Rgb(220, 120, 60));
  for (float x : {-1.4f, 1.4f}) b.Box({x, 1.3f, 0.7f}, {0.1f, 2.6f, 0.1f}, wood);
  b.GableRoof({0, 2.6f, 0}, {3.4f, 0.5f, 2.2f}, awning, awning, true);
  return b.Build();
}

MeshPtr ParkedCarMesh(Color paint) {
  MeshBuilder b("parked_car");
  b.Box({0, 0.6f, 0}, {1.8f, 0.7f, 4.3f}, paint);
  b.Box({0, 1.2f, 0.2f}, {1.6f, 0.5f, 2.2f}, Shade(paint, 0.9f));
  // Wider than the cabin by 0.01 on either side but shorter and lower, so the dark glass shows at
  // the sides while the paint still covers front, back and roof.
  b.Box({0, 1.2f, 0.2f}, {1.62f, 0.4f, 1.9f}, Rgb(40, 55, 70));
  for (float x : {-0.8f, 0.8f}) {
    for (float z : {-1.3f, 1.35f})
      b.CylinderX({x, 0.32f, z}, 0.32f, 0.22f, 8, Rgb(30, 30, 30), Rgb(160, 160, 160));
  }
  return b.Build();
}

MeshPtr PondMesh(float radius) {
  MeshBuilder b("pond");
  b.Cylinder({0, 0, 0}, radius, 0.4f, 24, Rgb(170, 162, 150));
  // The water disc lies 0.5 inside the rim, so the radius has to be more than 0.5; a pond of 9
  // gets water of 8.5.
  b.Cylinder({0, 0.4f, 0}, radius - 0.5f, 0.02f, 24, Rgb(70, 140, 190));
  return b.Build();
}

MeshPtr SignPostMesh(Color face) {
  MeshBuilder b("sign_post");
  b.Cylinder({0, 0, 0}, 0.06f, 2.6f, 6, Rgb(80, 84, 90));
  b.Box({0, 2.5f, -0.05f}, {0.9f, 0.6f, 0.05f}, face);
  return b.Build();
}

MeshPtr BollardMesh() {
  MeshBuilder b("bollard");
  b.Cylinder({0, 0, 0}, 0.15f, 0.9f, 6, Rgb(70, 72, 78));
  b.Cylinder({0, 0.7f, 0}, 0.16f, 0.08f, 6, Rgb(230, 230, 230));
  return b.Build();
}

}  // namespace zv::city::kinds
