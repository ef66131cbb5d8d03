// The three houses a player can own: a two-floor country house with a porch, the entrance
// side of a city-centre apartment block with balconies, and a long brick dormitory block.
#include <algorithm>

#include "platform/render/prop_meshes.h"

namespace zv::props {

namespace {

constexpr float kFloor = 3.2f;

Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// One face of a box-shaped house: `origin` is the face's centre at ground level, `along`
// runs across it and `out` points away from the house.
struct Face {
  Vec3 origin;
  Vec3 along;
  Vec3 out;
  float length;

  Vec3 At(float s, float y, float lift = 0) const {
    return origin + along * s + Vec3(0, y, 0) + out * lift;
  }
};

// A rectangle on the face, `w` by `h`, centred on (s, y), lifted off the wall.
void Panel(MeshBuilder& b, const Face& f, float s, float y, float w, float h, float lift,
           Color color) {
  const float hw = w * 0.5f, hh = h * 0.5f;
  b.Quad(f.At(s - hw, y - hh, lift), f.At(s + hw, y - hh, lift), f.At(s + hw, y + hh, lift),
         f.At(s - hw, y + hh, lift), color, f.out);
}

void Window(MeshBuilder& b, const Face& f, float s, float y, float w, float h, Color frame,
            Color glass) {
  Panel(b, f, s, y, w + 0.22f, h + 0.22f, 0.03f, frame);
  Panel(b, f, s, y, w, h, 0.05f, glass);
  Panel(b, f, s, y, 0.07f, h, 0.06f, frame);                                        // mullion
  Panel(b, f, s, y - h * 0.5f - 0.14f, w + 0.4f, 0.1f, 0.1f, Shade(frame, 0.85f));  // sill
}

// Windows spread evenly along a face, one row per floor from `first_floor`.
void WindowRows(MeshBuilder& b, const Face& f, int floors, int first_floor, float spacing, float w,
                float h, Color frame, Color glass) {
  const int columns = std::max(1, static_cast<int>(f.length / spacing));
  const float step = f.length / static_cast<float>(columns);
  for (int fl = first_floor; fl < floors; ++fl) {
    for (int i = 0; i < columns; ++i) {
      const float s = -f.length * 0.5f + step * (static_cast<float>(i) + 0.5f);
      Window(b, f, s, static_cast<float>(fl) * kFloor + 1.7f, w, h, frame, glass);
    }
  }
}

struct Shell {
  Face front, back, left, right;
};

// The four faces of a box `w` wide and `d` deep whose front is at z = `front`.
Shell ShellFaces(float w, float d, float front) {
  const float cz = front - d * 0.5f;
  return {{{0, 0, front}, kVecRight, kVecForward, w},
          {{0, 0, front - d}, -kVecRight, -kVecForward, w},
          {{-w * 0.5f, 0, cz}, kVecForward, -kVecRight, d},
          {{w * 0.5f, 0, cz}, -kVecForward, kVecRight, d}};
}

void Door(MeshBuilder& b, const Face& f, float s, float w, float h, Color frame, Color leaf) {
  Panel(b, f, s, h * 0.5f + 0.05f, w + 0.25f, h + 0.15f, 0.03f, frame);
  Panel(b, f, s, h * 0.5f + 0.02f, w, h, 0.05f, leaf);
  Panel(b, f, s + w * 0.32f, h * 0.48f, 0.08f, 0.08f, 0.07f, Rgb(220, 190, 80));  // handle
}

}  // namespace

MeshPtr CountryHouseMesh(float front) {
  MeshBuilder b("country_house");
  const float w = 9.5f, d = 8.0f, h = 2 * kFloor + 0.3f;
  const float cz = front - d * 0.5f;
  const Color wall = Rgb(246, 226, 186), stone = Rgb(150, 140, 128), roof = Rgb(176, 64, 46);
  const Color frame = Rgb(250, 250, 244), glass = Rgb(96, 140, 176), shutter = Rgb(58, 122, 84);
  const Color wood = Rgb(120, 76, 44);
  b.Box({0, h * 0.5f, cz}, {w, h, d}, wall, wall, wall);
  b.Box({0, 0.3f, cz}, {w + 0.16f, 0.6f, d + 0.16f}, stone);
  b.Box({0, kFloor + 0.05f, cz}, {w + 0.1f, 0.16f, d + 0.1f}, Shade(wall, 0.85f));  // floor band
  const Shell s = ShellFaces(w, d, front);
  for (const Face* f : {&s.back, &s.left, &s.right}) {
    WindowRows(b, *f, 2, 0, 3.2f, 1.1f, 1.3f, frame, glass);
  }
  // Front: the door in the middle, shuttered windows either side on both floors.
  Door(b, s.front, 0, 1.2f, 2.2f, frame, wood);
  for (float x : {-2.9f, 2.9f}) {
    for (int fl = 0; fl < 2; ++fl) {
      const float y = static_cast<float>(fl) * kFloor + 1.7f;
      Window(b, s.front, x, y, 1.2f, 1.35f, frame, glass);
      Panel(b, s.front, x - 1.02f, y, 0.5f, 1.5f, 0.04f, shutter);
      Panel(b, s.front, x + 1.02f, y, 0.5f, 1.5f, 0.04f, shutter);
    }
  }
  Window(b, s.front, 0, kFloor + 1.7f, 1.0f, 1.35f, frame, glass);
  // Porch: a step, two posts and a little roof over the door.
  b.Box({0, 0.12f, front + 0.9f}, {3.0f, 0.24f, 1.8f}, stone, Shade(stone, 1.15f), stone);
  for (float x : {-1.3f, 1.3f}) b.Box({x, 1.35f, front + 1.6f}, {0.16f, 2.3f, 0.16f}, frame);
  b.Box({0, 2.55f, front + 0.95f}, {3.2f, 0.14f, 2.0f}, Shade(roof, 0.9f));
  // Roof with its ridge along the front, overhanging eaves and a chimney.
  b.Box({0, h + 0.06f, cz}, {w + 0.5f, 0.12f, d + 0.5f}, Shade(wall, 0.8f));
  b.GableRoof({0, h + 0.12f, cz}, {w + 0.9f, 2.9f, d + 1.0f}, roof, wall, true);
  b.Box({2.6f, h + 2.6f, cz - 1.4f}, {0.8f, 2.4f, 0.8f}, Rgb(170, 90, 70));
  b.Box({2.6f, h + 3.85f, cz - 1.4f}, {0.95f, 0.14f, 0.95f}, stone);
  // A low picket fence across the front garden, open at the path.
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * 1.6f, x1 = side * (w * 0.5f + 0.6f);
    b.Box({(x0 + x1) * 0.5f, 0.5f, front + 3.6f}, {std::abs(x1 - x0), 0.08f, 0.06f}, frame);
    for (float x = x0; side * x <= side * x1 + 0.01f; x += side * 0.45f) {
      b.Box({x, 0.42f, front + 3.6f}, {0.09f, 0.84f, 0.05f}, frame);
    }
  }
  return b.Build();
}

MeshPtr ApartmentEntranceMesh(float front) {
  MeshBuilder b("apartment_block");
  const int floors = 6;
  const float w = 15.0f, d = 11.0f, h = floors * kFloor + 0.5f;
  const float cz = front - d * 0.5f;
  const Color wall = Rgb(214, 206, 196), base = Rgb(120, 116, 112), trim = Rgb(176, 168, 158);
  const Color frame = Rgb(60, 62, 68), glass = Rgb(110, 150, 180), rail = Rgb(70, 72, 78);
  b.Box({0, h * 0.5f, cz}, {w, h, d}, wall, Shade(wall, 0.8f), wall);
  b.Box({0, 1.6f, cz}, {w + 0.12f, 3.2f, d + 0.12f}, base);  // stone-clad ground floor
  for (int fl = 1; fl < floors; ++fl) {
    b.Box({0, fl * kFloor + 0.05f, cz}, {w + 0.08f, 0.12f, d + 0.08f}, trim);
  }
  const Shell s = ShellFaces(w, d, front);
  for (const Face* f : {&s.back, &s.left, &s.right}) {
    WindowRows(b, *f, floors, 1, 3.0f, 1.3f, 1.6f, frame, glass);
  }
  // Front: the entrance in the middle bay, shop-like windows beside it on the ground floor,
  // and two columns of balconies above.
  for (float x : {-4.8f, 4.8f}) Window(b, s.front, x, 1.6f, 3.2f, 2.0f, frame, glass);
  for (int fl = 1; fl < floors; ++fl) {
    const float y = static_cast<float>(fl) * kFloor + 1.7f;
    Window(b, s.front, 0, y, 1.0f, 1.6f, frame, glass);  // the stair window
    for (float x : {-4.4f, 4.4f}) {
      Window(b, s.front, x - 0.9f, y, 1.1f, 1.6f, frame, glass);
      const float fy = static_cast<float>(fl) * kFloor;
      Panel(b, s.front, x + 0.9f, fy + 1.25f, 1.1f, 2.4f, 0.03f, frame);  // balcony door
      Panel(b, s.front, x + 0.9f, fy + 1.2f, 0.9f, 2.2f, 0.05f, glass);
      b.Box({x, fy + 0.08f, front + 0.6f}, {3.8f, 0.16f, 1.2f}, trim);  // balcony slab
      b.Box({x, fy + 0.6f, front + 1.18f}, {3.8f, 0.9f, 0.05f}, rail);
      b.Box({x - 1.88f, fy + 0.6f, front + 0.62f}, {0.05f, 0.9f, 1.1f}, rail);
      b.Box({x + 1.88f, fy + 0.6f, front + 0.62f}, {0.05f, 0.9f, 1.1f}, rail);
    }
  }
  // The entrance: a recessed double glass door, a canopy, steps and the house number.
  b.Box({0, 1.5f, front + 0.02f}, {3.0f, 3.0f, 0.06f}, Shade(base, 0.7f));
  Panel(b, s.front, -0.55f, 1.2f, 1.0f, 2.3f, 0.08f, glass);
  Panel(b, s.front, 0.55f, 1.2f, 1.0f, 2.3f, 0.08f, glass);
  Panel(b, s.front, 0, 1.2f, 0.1f, 2.3f, 0.09f, frame);
  b.Box({0, 2.95f, front + 1.0f}, {3.6f, 0.18f, 2.0f}, Rgb(60, 64, 72));
  for (float x : {-1.6f, 1.6f}) b.Box({x, 1.45f, front + 1.85f}, {0.12f, 2.9f, 0.12f}, frame);
  b.Box({0, 0.1f, front + 1.0f}, {3.6f, 0.2f, 2.0f}, Rgb(180, 176, 170));
  b.Box({0, 0.05f, front + 2.3f}, {3.6f, 0.1f, 0.6f}, Rgb(170, 166, 160));
  Panel(b, s.front, 1.2f, 3.4f, 0.7f, 0.45f, 0.1f, Rgb(40, 90, 170));  // number plate
  // Roof: a cornice and the lift housing.
  b.Box({0, h + 0.25f, cz}, {w + 0.5f, 0.5f, d + 0.5f}, trim, Shade(trim, 0.85f), trim);
  b.Box({-3.5f, h + 1.3f, cz - 2.0f}, {3.0f, 1.8f, 3.0f}, Shade(wall, 0.9f));
  return b.Build();
}

MeshPtr DormBlockMesh(float front) {
  MeshBuilder b("dorm_block");
  const int floors = 4;
  const float w = 20.0f, d = 10.0f, h = floors * kFloor + 0.6f;
  const float cz = front - d * 0.5f;
  const Color brick = Rgb(176, 92, 70), band = Rgb(226, 214, 196), base = Rgb(110, 100, 96);
  const Color frame = Rgb(240, 238, 232), glass = Rgb(100, 136, 166);
  b.Box({0, h * 0.5f, cz}, {w, h, d}, brick, Shade(brick, 0.7f), brick);
  b.Box({0, 0.4f, cz}, {w + 0.12f, 0.8f, d + 0.12f}, base);
  for (int fl = 1; fl <= floors; ++fl) {
    b.Box({0, fl * kFloor - 0.1f, cz}, {w + 0.1f, 0.24f, d + 0.1f}, band);
  }
  const Shell s = ShellFaces(w, d, front);
  for (const Face* f : {&s.back, &s.left, &s.right}) {
    WindowRows(b, *f, floors, 0, 2.4f, 1.1f, 1.4f, frame, glass);
  }
  // Front: rows of small windows with a gap for the stair tower and its door.
  for (int fl = 0; fl < floors; ++fl) {
    const float y = static_cast<float>(fl) * kFloor + 1.7f;
    for (int i = 0; i < 8; ++i) {
      const float x = -w * 0.5f + 1.25f + static_cast<float>(i) * 2.4f + (i >= 4 ? 0.3f : 0);
      if (std::abs(x) < 1.8f) continue;
      Window(b, s.front, x, y, 1.1f, 1.4f, frame, glass);
    }
    if (fl > 0) Window(b, s.front, 0, y, 0.9f, 1.8f, frame, glass);
  }
  b.Box({0, h * 0.5f + 0.4f, front + 0.25f}, {3.0f, h + 0.8f, 0.5f}, Shade(brick, 0.9f));
  Door(b, {{0, 0, front + 0.5f}, kVecRight, kVecForward, 3.0f}, 0, 1.6f, 2.3f, frame,
       Rgb(70, 110, 150));
  b.Box({0, 2.85f, front + 1.3f}, {3.4f, 0.16f, 1.6f}, Rgb(80, 84, 90));
  b.Box({0, 0.09f, front + 1.2f}, {3.4f, 0.18f, 1.6f}, Rgb(170, 166, 160));
  Panel(b, {{0, 0, front + 0.5f}, kVecRight, kVecForward, 3.0f}, 0, 3.45f, 2.4f, 0.55f, 0.04f,
        Rgb(36, 96, 160));  // the hostel's name board
  // Flat roof with a parapet.
  b.Box({0, h + 0.3f, cz}, {w + 0.2f, 0.6f, d + 0.2f}, band, Shade(brick, 0.6f), band);
  return b.Build();
}

}  // namespace zv::props
