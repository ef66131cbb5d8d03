// A small street for navigation tests: a 60 x 60 m square of pavement (area 1) with a 10 m
// road (area 2) along x at z 25..35, a zebra crossing (area 1) over it at x 28..32, and a
// 10 m block standing on the pavement at x 5..15, z 5..15.
#pragma once

#include "platform/nav/nav_mesh.h"

namespace zv::testing {

inline NavGeometry NavStreet() {
  NavGeometry g;
  auto flat = [&](float x0, float z0, float x1, float z1, uint8_t area) {
    g.AddQuad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, area);
  };
  flat(0, 0, 60, 25, kNavWalk);
  flat(0, 35, 60, 60, kNavWalk);
  flat(0, 25, 28, 35, kNavRoad);
  flat(32, 25, 60, 35, kNavRoad);
  flat(28, 25, 32, 35, kNavWalk);
  g.AddBox({10, 10}, {5, 5}, 0, 0, 12);
  return g;
}

inline NavBuildSettings NavStreetSettings() {
  NavBuildSettings s;
  s.tile_cells = 64;
  return s;
}

}  // namespace zv::testing
