// Where the city's people may walk, as a navigation mesh: pavements, zebra crossings,
// squares, parks and the promenade are the walking area; carriageways are the road area
// (kept apart so walkers cross only at crossings); everything solid the city stands up is cut
// out. The mesh is baked by the build into a file beside the game and loaded from there when
// the city starts; a missing, stale or damaged file is rebuilt, logged, and saved again.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/nav/nav_mesh.h"

namespace zv {
class Log;
class Scene;
}  // namespace zv

namespace zv::city {

NavGeometry CityNavGeometry();
NavBuildSettings CityNavSettings();
// Where the build puts the baked mesh (and where a rebuilt one is saved).
std::filesystem::path BakedCityNavMeshPath();

// The baked mesh when it matches the city, else a fresh build (saved to `baked` for next
// time). The last mesh is kept, so the city's reloads reuse it.
std::shared_ptr<const NavMesh> CityNavMesh(
    Log& log, const std::filesystem::path& baked = BakedCityNavMeshPath());

}  // namespace zv::city
