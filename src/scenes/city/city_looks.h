// What the city's look builders share: colour helpers, the palette of shared materials, the
// minimap's layer and height, and the builders that dress the car, the player and the
// minimap. Used only by the city's builders, during the build.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city::looks {

inline constexpr int kMinimapLayer = 5;
inline constexpr float kMinimapHeight = -62.3f;

inline Color Rgb(int r, int g, int b, float a = 1) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
inline Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

struct Palette {
  MaterialPtr world = MakeMaterial("city_world", {1, 1, 1, 1});
  MaterialPtr water =
      MakeMaterial("water", Rgb(64, 140, 190, 0.82f), Material::Blend::kTransparent);
  MaterialPtr car_paint = MakeMaterial("car_paint", Rgb(214, 40, 40));
  MaterialPtr car_glass =
      MakeMaterial("car_glass", Rgb(40, 55, 70, 0.8f), Material::Blend::kTransparent);
  MaterialPtr minimap = MakeMaterial("minimap", {1, 1, 1, 1}, Material::Blend::kOpaque, 1);
  MaterialPtr icon = MakeMaterial("minimap_icon", Rgb(255, 210, 40), Material::Blend::kOpaque, 1);
  MaterialPtr backflash =
      MakeMaterial("minimap_backflash", Rgb(255, 60, 60, 0.6f), Material::Blend::kTransparent, 1);
};

inline MeshRenderer* AddRenderer(GameObject* o, MeshPtr mesh, MaterialPtr material,
                                 bool is_static) {
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->shared_material = std::move(material);
  r->is_static = is_static;
  return r;
}

// The player's car: body, glass, trim, lamps (the tail-lamps brighten on the brake), wheels
// and the panels of its hinged parts.
void DressCar(Scene& scene, GameObject* car, Palette& palette);
// The hinged parts' panels as they lie on the closed car, in the car's space (for a car
// whose parts never open, such as the display car).
MeshPtr CarClosedPanelsMesh();
// A standing figure in the given clothes.
MeshPtr PersonMesh(Color shirt, Color trousers, Color hair);
// The city's shared vertex-colour material (the ground's, once the city's looks are built), so
// props are lit and tinted exactly like the buildings around them.
inline MaterialPtr WorldMaterial(const CityObjects& city) {
  if (city.ground) {
    if (auto* r = city.ground->GetComponent<MeshRenderer>()) return r->shared_material;
  }
  return MakeMaterial("city_world", {1, 1, 1, 1});
}
// The main camera and the sun.
void DressCameras(Scene& scene, CityObjects& city);
// The minimap: the plan and the buildings drawn under the city, the car's icon, the player's
// marker, the pointer to a car out of sight, its camera and frame.
void BuildMinimap(Scene& scene, CityObjects& city, Palette& palette);
// Marks on the minimap for the houses for sale and the owned houses.
void MarkHousesOnMinimap(Scene& scene);

}  // namespace zv::city::looks
