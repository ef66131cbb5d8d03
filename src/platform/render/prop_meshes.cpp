/*
 * Builds small props from boxes, balls, cylinders and quads with a colour given to each piece. A
 * builder function fills its own local MeshBuilder and returns the result of Build, so the
 * functions share no state and can be called in any order. Pieces that are not aligned with the
 * axes go through Block, mostly with axes from TurnedAboutX. Pieces of one mesh overlap or stand a
 * few millimetres proud of each other, because surfaces at the same depth would flicker; keep
 * those small offsets when changing sizes.
 */
#include "platform/render/prop_meshes.h"

#include <cmath>

namespace zv::props {

namespace {

constexpr float kTau = 6.28318530718f;

// Scales the colour but keeps alpha. Factors above 1 brighten and are not clamped.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A box with its own axes (unit vectors `ax`, `ay`, `az`) and half sizes `h`.
void Block(MeshBuilder& b, Vec3 c, Vec3 ax, Vec3 ay, Vec3 az, Vec3 h, Color color) {
  // The scaled axes double as offsets from the centre to the faces, so `h` holds half sizes, while
  // MeshBuilder's Box takes full ones.
  const Vec3 x = ax * h.x, y = ay * h.y, z = az * h.z;
  auto face = [&](Vec3 n, Vec3 u, Vec3 v) {
    const Vec3 m = c + n;
    b.Quad(m - u - v, m + u - v, m + u + v, m - u + v, color, n);
  };
  // Opposite faces pass the same u and v, so their corners run in the same order in space; the
  // last Quad argument, n, is what tells outward from inward. It has the length of the half size,
  // not 1.
  face(x, y, z);
  face(-x, y, z);
  face(y, x, z);
  face(-y, x, z);
  face(z, x, y);
  face(-z, x, y);
}

// Axes of a frame turned about x by `degrees` (y and z turn, x stays).
void TurnedAboutX(float degrees, Vec3& ay, Vec3& az) {
  // A positive angle carries y towards +z: at 90 degrees ay is (0, 0, 1) and az is (0, -1, 0).
  // Both stay unit length and perpendicular, as Block needs.
  const float r = glm::radians(degrees);
  ay = {0, std::cos(r), std::sin(r)};
  az = {0, -std::sin(r), std::cos(r)};
}

}  // namespace

// ---- People ------------------------------------------------------------------------------

PersonParts MakePersonParts(const Outfit& o) {
  // The parts are sized to meet once placed at their pivots. The torso spans -0.22 to 0.4 around
  // 1.1 m, so 0.88 to 1.5 m; the leg's top is 0.02 below the 0.9 m hip, also 0.88 m, and the neck
  // starts 0.15 below the head's 1.65 m pivot, at 1.5 m.
  PersonParts parts;
  {
    MeshBuilder b("person_torso");
    b.Box({0, 0.09f, 0}, {0.5f, 0.62f, 0.28f}, o.top);
    b.Box({0, -0.19f, 0}, {0.52f, 0.07f, 0.3f}, Shade(o.trousers, 0.7f));  // belt
    if (o.tie) {
      // An open jacket over a white shirt, the tie down its middle.
      b.Quad({-0.08f, -0.1f, 0.142f}, {0.08f, -0.1f, 0.142f}, {0.1f, 0.4f, 0.142f},
             {-0.1f, 0.4f, 0.142f}, {0.96f, 0.96f, 0.96f, 1}, kVecForward);
      // The torso's front is at z = 0.14, the shirt at 0.142 and the tie at 0.146, so each layer
      // shows over the one behind it.
      b.Quad({-0.03f, -0.02f, 0.146f}, {0.03f, -0.02f, 0.146f}, {0.025f, 0.36f, 0.146f},
             {-0.025f, 0.36f, 0.146f}, o.accent, kVecForward);
    } else {
      b.Box({0, 0.38f, 0.02f}, {0.26f, 0.06f, 0.26f}, o.accent);                   // collar
      b.Box({-0.13f, 0.22f, 0.142f}, {0.09f, 0.06f, 0.01f}, Shade(o.top, 0.75f));  // pocket
    }
    parts.torso = b.Build();
  }
  {
    MeshBuilder b("person_head");
    b.Box({0, -0.1f, 0}, {0.12f, 0.1f, 0.12f}, o.skin);
    b.Ball({0, 0.05f, 0}, 0.16f, 10, o.skin);
    b.Box({0, 0.17f, -0.01f}, {0.31f, 0.1f, 0.3f}, o.hair);
    b.Box({0, 0.06f, -0.12f}, {0.31f, 0.22f, 0.08f}, o.hair);
    const Color eye{0.12f, 0.1f, 0.1f, 1};
    // The skull's surface lies near z = 0.147 here, so an eye reaching 0.158 sticks out by about a
    // centimetre.
    b.Box({-0.06f, 0.07f, 0.148f}, {0.04f, 0.04f, 0.02f}, eye);
    b.Box({0.06f, 0.07f, 0.148f}, {0.04f, 0.04f, 0.02f}, eye);
    b.Box({0, 0.0f, 0.16f}, {0.04f, 0.05f, 0.03f}, Shade(o.skin, 0.9f));
    parts.head = b.Build();
  }
  for (float side : {-1.0f, 1.0f}) {
    MeshBuilder b(side < 0 ? "person_arm_left" : "person_arm_right");
    // `side` mirrors the arm away from the body: the pivot is at its inner edge, not its middle,
    // so left and right need separate meshes.
    b.Box({side * 0.07f, -0.27f, 0}, {0.13f, 0.58f, 0.15f}, o.top);
    b.Box({side * 0.07f, -0.6f, 0}, {0.11f, 0.1f, 0.12f}, o.skin);
    (side < 0 ? parts.arm_left : parts.arm_right) = b.Build();
    MeshBuilder upper(side < 0 ? "person_upper_arm_left" : "person_upper_arm_right");
    upper.Box({side * 0.07f, -0.13f, 0}, {0.13f, 0.31f, 0.15f}, o.top);
    (side < 0 ? parts.upper_arm_left : parts.upper_arm_right) = upper.Build();
    // The forearm hangs from the elbow, which lies 0.07 out and 0.29 down from the shoulder.
    MeshBuilder fore(side < 0 ? "person_forearm_left" : "person_forearm_right");
    // The top is at 0.015 above the elbow and the upper arm ends 0.005 below it, so the sleeves
    // overlap at the joint. The hand's centre, 0.29 + 0.31 = 0.6 below the shoulder, matches the
    // one-piece arm.
    fore.Box({0, -0.13f, 0}, {0.12f, 0.29f, 0.14f}, o.top);
    fore.Box({0, -0.31f, 0}, {0.11f, 0.1f, 0.12f}, o.skin);
    (side < 0 ? parts.forearm_left : parts.forearm_right) = fore.Build();
  }
  {
    MeshBuilder b("person_leg");
    // Centred on x = 0, so one mesh serves both legs. The sole ends 0.9 below the hip, which puts
    // it on the ground.
    b.Box({0, -0.44f, 0}, {0.18f, 0.84f, 0.22f}, o.trousers);
    b.Box({0, -0.86f, 0.04f}, {0.19f, 0.08f, 0.3f}, o.shoes);
    parts.leg = b.Build();
    MeshBuilder thigh("person_thigh");
    thigh.Box({0, -0.22f, 0}, {0.18f, 0.46f, 0.22f}, o.trousers);
    parts.thigh = thigh.Build();
    // The shin hangs from the knee, 0.43 below the hip.
    MeshBuilder shin("person_shin");
    // The thigh reaches 0.45 below the hip, 0.02 past the knee, and hides the seam. The shin's
    // sole is 0.47 below the knee, so 0.9 below the hip like the one-piece leg.
    shin.Box({0, -0.2f, 0}, {0.17f, 0.4f, 0.2f}, o.trousers);
    shin.Box({0, -0.43f, 0.04f}, {0.19f, 0.08f, 0.3f}, o.shoes);
    parts.shin = shin.Build();
  }
  return parts;
}

// ---- Pickups -----------------------------------------------------------------------------

MeshPtr CoinMesh(float r) {
  MeshBuilder b("coin");
  const Color side{0.86f, 0.62f, 0.1f, 1}, face{1.0f, 0.8f, 0.2f, 1}, boss{1.0f, 0.9f, 0.45f, 1};
  b.CylinderX({0, 0, 0}, r, r * 0.22f, 20, side, face);
  // The boss is thicker than the coin (0.3r against 0.22r), so it stands out by 0.04r on both
  // faces. The bar, 0.34r thick, rises another 0.02r.
  b.CylinderX({0, 0, 0}, r * 0.68f, r * 0.3f, 20, face, boss);
  // A bar across the boss, as the coin's mark.
  b.Box({0, 0, 0}, {r * 0.34f, r * 0.7f, r * 0.16f}, side);
  return b.Build();
}

MeshPtr GearMesh(float r) {
  MeshBuilder b("gear");
  const Color gold{0.95f, 0.62f, 0.12f, 1}, bright{1.0f, 0.78f, 0.3f, 1},
      hub{0.55f, 0.35f, 0.1f, 1};
  const float w = r * 0.35f;
  b.CylinderX({0, 0, 0}, r * 0.78f, w, 16, gold, bright);
  b.CylinderX({0, 0, 0}, r * 0.3f, w * 1.3f, 10, hub, Shade(hub, 1.3f));
  for (int i = 0; i < 8; ++i) {
    const float a = kTau * static_cast<float>(i) / 8.0f;
    Vec3 ay, az;
    TurnedAboutX(glm::degrees(a), ay, az);
    // A tooth reaches from 0.7r to 1.02r. Its root is sunk into the body, whose radius is 0.78r,
    // so no gap opens where the flat tooth meets the round rim.
    Block(b, ay * (r * 0.86f), kVecRight, ay, az, {w * 0.5f, r * 0.16f, r * 0.14f}, gold);
  }
  return b.Build();
}

MeshPtr GlowBallMesh(float radius) {
  MeshBuilder b("glow");
  b.Ball({0, 0, 0}, radius, 12, {1, 1, 1, 1});
  return b.Build();
}

MeshPtr CrateMesh(float s, Color wood) {
  MeshBuilder b("crate");
  const Color dark = Shade(wood, 0.62f);
  const float h = s * 0.5f;
  b.Box({0, 0, 0}, {s, s, s}, wood, Shade(wood, 1.1f), dark);
  const float post = s * 0.13f;
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {-1.0f, 1.0f}) {
      // The posts' outer faces stand 0.012 proud of the crate, the rails' 0.006 and the braces
      // 0.008. The different depths keep them from flickering where they cross, with the posts on
      // top.
      b.Box({x * (h - post * 0.5f + 0.012f), 0, z * (h - post * 0.5f + 0.012f)},
            {post, s + 0.02f, post}, dark);
    }
  }
  for (float y : {-1.0f, 1.0f}) {
    b.Box({0, y * (h - post * 0.5f), 0}, {s + 0.012f, post, s + 0.012f}, dark);
  }
  // A diagonal brace on every side.
  const float d = h - post;
  const float t = post * 0.45f;
  const Vec3 outs[4] = {kVecForward, -kVecForward, kVecRight, -kVecRight};
  for (Vec3 out : outs) {
    // Up crossed with the outward direction points right for someone facing that side, so each
    // brace climbs from bottom left to top right.
    const Vec3 along = glm::cross(kVecUp, out);
    const Vec3 c = out * (h + 0.008f);
    const Vec3 a = c - along * d - kVecUp * d, e = c + along * d + kVecUp * d;
    // The ends are cut level, 2t wide, and stay inside the frame of posts and rails because `d`
    // stops one post width short of the edge.
    b.Quad(a, a + along * (t * 2), e, e - along * (t * 2), dark, out);
  }
  return b.Build();
}

// ---- Car parts on show -------------------------------------------------------------------

MeshPtr WheelMesh(const WheelShape& shape) {
  MeshBuilder b("wheel");
  const Color tyre{0.07f, 0.07f, 0.08f, 1};
  const float r = shape.radius, w = shape.width;
  // A spoke count of zero or less also falls back to a disc, which would otherwise leave a bare
  // dark wheel.
  const bool disc = shape.style == WheelShape::Spokes::kDisc || shape.spokes <= 0;
  b.CylinderX({0, 0, 0}, r, w, 20, tyre, Shade(tyre, 1.4f));
  const float rim_r = r * 0.66f;
  // Between the spokes the wheel is dark, so the spokes read from afar.
  b.CylinderX({0, 0, 0}, rim_r, w + 0.012f, 18, shape.rim, disc ? shape.rim : Shade(tyre, 2.0f));
  // The layers step outwards from the tyre's side: rim face 0.006, spokes 0.024, hub 0.025. The
  // hub therefore covers the spokes' inner ends.
  b.CylinderX({0, 0, 0}, r * 0.16f, w + 0.05f, 10, Shade(shape.rim, 0.8f), shape.rim);
  if (disc) {
    // A steel wheel's ring of vent holes.
    for (int i = 0; i < 6; ++i) {
      Vec3 ay, az;
      TurnedAboutX(60.0f * static_cast<float>(i), ay, az);
      for (float side : {-1.0f, 1.0f}) {
        Block(b, ay * (rim_r * 0.55f) + kVecRight * (side * (w * 0.5f + 0.008f)), kVecRight, ay, az,
              {0.004f, rim_r * 0.1f, rim_r * 0.1f}, Shade(tyre, 2.0f));
      }
    }
    return b.Build();
  }
  const float thick = shape.style == WheelShape::Spokes::kWide ? 0.24f : 0.09f;
  for (int i = 0; i < shape.spokes; ++i) {
    Vec3 ay, az;
    TurnedAboutX(360.0f * static_cast<float>(i) / static_cast<float>(shape.spokes), ay, az);
    for (float side : {-1.0f, 1.0f}) {
      // Centred at 0.55 of the rim radius with a half length of 0.45, a spoke runs from 0.1 to 1.0
      // of it. `thick` is a half width too, so a wide spoke is 0.48 of the rim radius across.
      Block(b, ay * (rim_r * 0.55f) + kVecRight * (side * (w * 0.5f + 0.012f)), kVecRight, ay, az,
            {0.012f, rim_r * 0.45f, rim_r * thick}, shape.rim);
    }
  }
  return b.Build();
}

MeshPtr WingMesh(const WingShape& shape) {
  MeshBuilder b("wing");
  const Color carbon{0.1f, 0.1f, 0.11f, 1};
  // Block takes half sizes and Box full ones, so `half` in a block spans the same width as
  // shape.width in a box.
  const float half = shape.width * 0.5f;
  Vec3 ay, az;
  switch (shape.kind) {
    case WingShape::Kind::kLip:
      // A thin strip along the boot's rear edge, its back turned up.
      b.Box({0, 0.015f, 0}, {shape.width, 0.03f, 0.16f}, shape.colour);
      TurnedAboutX(-35, ay, az);
      Block(b, {0, 0.05f, -0.09f}, kVecRight, ay, az, {half, 0.012f, 0.05f}, shape.colour);
      break;
    case WingShape::Kind::kDucktail:
      // A body-wide wedge rising towards the rear.
      b.Box({0, 0.03f, 0.02f}, {shape.width, 0.06f, 0.36f}, shape.colour);
      TurnedAboutX(-24, ay, az);
      Block(b, {0, 0.1f, -0.06f}, kVecRight, ay, az, {half, 0.03f, 0.2f}, shape.colour);
      b.Box({0, 0.005f, 0.02f}, {shape.width + 0.02f, 0.01f, 0.38f}, carbon);
      break;
    case WingShape::Kind::kPostWing:
      for (float x : {-half * 0.66f, half * 0.66f}) {
        b.Box({x, 0.14f, 0}, {0.06f, 0.28f, 0.12f}, carbon);
        b.Box({x, 0.015f, 0}, {0.14f, 0.03f, 0.24f}, carbon);
      }
      TurnedAboutX(-8, ay, az);
      Block(b, {0, 0.3f, -0.03f}, kVecRight, ay, az, {half, 0.022f, 0.2f}, shape.colour);
      // End plates, 0.44 deep against the blade's 0.4, so they cover its ends.
      for (float x : {-half, half}) b.Box({x, 0.3f, -0.03f}, {0.03f, 0.14f, 0.44f}, carbon);
      break;
  }
  return b.Build();
}

MeshPtr PedestalMesh(float r, float h) {
  MeshBuilder b("pedestal");
  const Color stone{0.34f, 0.36f, 0.42f, 1}, light{0.55f, 0.58f, 0.64f, 1};
  b.Cylinder({0, 0, 0}, r + 0.15f, 0.12f, 18, Shade(stone, 0.85f));
  // The pieces stack without gaps: with h = 1 the foot fills 0 to 0.12, the column 0.12 to 0.92
  // and the lip 0.92 to 1. `h` must exceed 0.2 or the column has no height.
  b.Cylinder({0, 0.12f, 0}, r, h - 0.2f, 18, stone);
  b.Cylinder({0, h - 0.08f, 0}, r + 0.07f, 0.08f, 18, light);
  return b.Build();
}

// ---- Markers -----------------------------------------------------------------------------

MeshPtr GroundRingMesh(float inner, float outer, int segments, Color color, float fill) {
  MeshBuilder b("ground_ring");
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
    // With 12 segments and fill 0.5, a dash covers 15 of its 30 degrees. At fill 1 the segment
    // ends where the next begins. Edges are straight chords, so few segments give a visibly
    // angular ring.
    const float a1 = kTau * (static_cast<float>(i) + fill) / static_cast<float>(segments);
    const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    b.Quad(d0 * inner, d1 * inner, d1 * outer, d0 * outer, color, kVecUp);
  }
  return b.Build();
}

MeshPtr BeamMesh(float radius, float height, int segments, Color color) {
  MeshBuilder b("beam");
  const Vec3 up{0, height, 0};
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 p0 = Vec3{std::cos(a0), 0, std::sin(a0)} * radius;
    const Vec3 p1 = Vec3{std::cos(a1), 0, std::sin(a1)} * radius;
    // p0 + p1 points outwards through the middle of the panel. It needs at least three segments:
    // with two, the points are opposite and the sum vanishes.
    b.Quad(p0, p1, p1 + up, p0 + up, color, p0 + p1);
    b.Quad(p0, p1, p1 + up, p0 + up, color, -(p0 + p1));  // seen from inside too
  }
  return b.Build();
}

MeshPtr DownArrowMesh(float s, Color color) {
  MeshBuilder b("down_arrow");
  b.Box({0, s * 0.85f, 0}, {s * 0.32f, s * 0.8f, s * 0.32f}, color);
  const float y = s * 0.45f, w = s * 0.42f;
  const Vec3 tip{0, 0, 0};
  const Vec3 c[4] = {{-w, y, -w}, {w, y, -w}, {w, y, w}, {-w, y, w}};
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = c[i], e = c[(i + 1) % 4];
    const Vec3 mid = (a + e) * 0.5f;
    // The outward direction is perpendicular to the slope from the tip up to the edge's middle:
    // across by w and up by y gives w * w - (w * w / y) * y = 0. For s = 1 it drops by 0.392 for
    // 0.42 outwards.
    b.Triangle(a, e, tip, Shade(color, 0.9f), Vec3(mid.x, -w * w / y, mid.z));
  }
  // Closes the head from above, around the shaft, whose lower end is at the same height.
  b.Quad(c[0], c[1], c[2], c[3], color, kVecUp);
  return b.Build();
}

MeshPtr SignPostsMesh(float width, float height) {
  MeshBuilder b("sign_posts");
  const Color wood{0.42f, 0.28f, 0.16f, 1};
  for (float x : {-width * 0.5f, width * 0.5f}) {
    // The post's front is at z = -0.05 and the board's back at -0.04 when its origin is at z = 0,
    // so the board hangs clear of the posts.
    b.Box({x, height * 0.5f, -0.1f}, {0.1f, height, 0.1f}, wood);
    b.Box({x, height + 0.03f, -0.1f}, {0.14f, 0.06f, 0.14f}, Shade(wood, 0.8f));
  }
  return b.Build();
}

MeshPtr SignBoardMesh(float width, float height, Color frame, Color face) {
  MeshBuilder b("sign_board");
  b.Box({0, 0, 0}, {width, height, 0.08f}, frame);
  // The inset leaves a 0.07 border of frame on each edge, so both sizes must exceed 0.14. The
  // faces sit 0.002 off the board, front and back, so it reads from both sides.
  const float x = width * 0.5f - 0.07f, y = height * 0.5f - 0.07f;
  b.Quad({-x, -y, 0.042f}, {x, -y, 0.042f}, {x, y, 0.042f}, {-x, y, 0.042f}, face, kVecForward);
  b.Quad({-x, -y, -0.042f}, {x, -y, -0.042f}, {x, y, -0.042f}, {-x, y, -0.042f}, face,
         -kVecForward);
  return b.Build();
}

}  // namespace zv::props
