// Low-poly meshes for the small things a game scatters through a level: people built from
// parts that limbs can swing, coins and gear parts, wheels and wings on pedestals, crates,
// ground rings and arrows for markers, sign boards, and a few whole houses. Every builder
// returns a fresh shared mesh with colours baked per vertex; callers share the result among
// as many renderers as they like.
#pragma once

#include "platform/engine/part_shapes.h"
#include "platform/render/mesh.h"

namespace zv::props {

// ---- People ------------------------------------------------------------------------------
// A figure standing on y = 0 is drawn from parts, each in the space of the part's pivot:
// the torso around the body's centre (1.1 m up), the head around the skull's centre
// (1.65 m), each arm hanging from its shoulder (1.45 m) and each leg from its hip (0.9 m).
struct Outfit {
  Color top;  // shirt or jacket
  Color trousers;
  Color hair;
  Color shoes{0.16f, 0.16f, 0.18f, 1};
  Color skin{0.92f, 0.75f, 0.59f, 1};
  Color accent{0.95f, 0.95f, 0.95f, 1};  // collar, tie or badge
  bool tie = false;
};

struct PersonParts {
  MeshPtr torso;
  MeshPtr head;
  MeshPtr arm_left;
  MeshPtr arm_right;
  MeshPtr leg;
  // The same limbs in two pieces for a figure that bends its elbows and knees: each piece
  // hangs from its joint (shoulder, elbow, hip, knee) at the origin.
  MeshPtr upper_arm_left;
  MeshPtr upper_arm_right;
  MeshPtr forearm_left;
  MeshPtr forearm_right;
  MeshPtr thigh;
  MeshPtr shin;
};

PersonParts MakePersonParts(const Outfit& outfit);

// ---- Pickups -----------------------------------------------------------------------------
// A gold coin standing on its edge, faces along x, centred on the origin.
MeshPtr CoinMesh(float radius);
// A gold gear with a hub, on its edge like the coin.
MeshPtr GearMesh(float radius);
// A soft glow: a low ball drawn with an additive material around a pickup.
MeshPtr GlowBallMesh(float radius);
// A small wooden crate with darker corner posts and a cross brace, standing on y = -h/2.
MeshPtr CrateMesh(float size, Color wood);

// ---- Car parts on show -------------------------------------------------------------------
// A wheel of the given shape lying along x, centred on the origin.
MeshPtr WheelMesh(const WheelShape& shape);
// A rear wing of the given shape standing on y = 0 (the boot lid), its rear towards -z.
MeshPtr WingMesh(const WingShape& shape);
// A round pedestal on y = 0, `height` tall, with a lip; its glowing top ring is separate.
MeshPtr PedestalMesh(float radius, float height);

// ---- Markers -----------------------------------------------------------------------------
// A flat ring on y = 0 between `inner` and `outer`.
// With `fill` below 1 only that share of each segment is drawn: a dashed ring.
MeshPtr GroundRingMesh(float inner, float outer, int segments, Color color, float fill = 1);
// An upright cylinder open at both ends (a beam of light).
MeshPtr BeamMesh(float radius, float height, int segments, Color color);
// A chunky arrow pointing down, its tip on y = 0.
MeshPtr DownArrowMesh(float size, Color color);
// Two posts standing just behind z = 0, and a board facing +z (a separate mesh centred on
// its own origin) to hang between them.
MeshPtr SignPostsMesh(float width, float height);
MeshPtr SignBoardMesh(float width, float height, Color frame, Color face);

// ---- Houses ------------------------------------------------------------------------------
// Each stands on y = 0 with its front door facing +z, the door `front` metres from the
// origin so a path in front of it stays clear.
MeshPtr CountryHouseMesh(float front);
MeshPtr ApartmentEntranceMesh(float front);
MeshPtr DormBlockMesh(float front);

}  // namespace zv::props
