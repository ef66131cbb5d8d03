// Bakes the city's navigation mesh into the file the game loads at city start, and prints
// how long building and loading it take.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/engine/log.h"
#include "platform/nav/nav_mesh.h"
#include "scenes/city/city_navigation.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const std::filesystem::path out =
      argc > 1 ? std::filesystem::path(argv[1]) : zv::city::BakedCityNavMeshPath();
  zv::Log log;
  const zv::NavGeometry geometry = zv::city::CityNavGeometry();
  const zv::NavBuildSettings settings = zv::city::CityNavSettings();
  // The key is computed from both the geometry and the settings, and the same value goes to Save
  // and to Load, tying the file to the inputs it was built from.
  const uint64_t key = zv::NavMesh::Key(geometry, settings);
  const auto t0 = Clock::now();
  auto mesh = zv::NavMesh::Build(geometry, settings, log);
  const auto t1 = Clock::now();
  if (!mesh) {
    std::fprintf(stderr, "bake_city_navmesh: the city's navigation mesh could not be built\n");
    return 1;
  }
  std::error_code ec;
  // A bare file name has no parent path, so nothing is created for it. An error lands in ec
  // instead of throwing; a folder that is still missing then shows up as a failed Save.
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  if (!mesh->Save(out, key)) {
    std::fprintf(stderr, "bake_city_navmesh: could not write %s\n", out.string().c_str());
    return 1;
  }
  const auto t2 = Clock::now();
  // Reads back the file just written, so the exit status also covers loading. The clock restarted
  // after Save, which keeps the writing time out of both printed figures.
  auto loaded = zv::NavMesh::Load(out, key);
  const auto t3 = Clock::now();
  const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::printf("city navigation mesh: %d tiles, %d polygons; built in %.0f ms, loads in %.1f ms\n",
              mesh->tile_count(), mesh->polygon_count(), ms(t1 - t0), ms(t3 - t2));
  return loaded ? 0 : 1;
}
