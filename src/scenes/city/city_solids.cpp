/*
 * Gives drawn scenery its collision by boxing each mesh's sliced outline. The builder collects
 * candidate objects by name from the scene, measures each distinct mesh once, and adds one yawed
 * box per object to the collider of the district its position falls in. It reads the scene as it
 * stands at the call, so objects created or activated afterwards get no box.
 */
#include "scenes/city/city_solids.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

// The named buildings and props built outside the generated city that stop people too.
constexpr std::array<const char*, 6> kNamedSolids{
    "garage_building", "interior_entrance",        "fountain",
    "dormitory",       "country_house_two_floors", "apartment_block_centre"};

// Extends `f` by where the triangle a-b-c crosses the plane y = h.
void Cut(Vec3 a, Vec3 b, Vec3 c, float h, SolidFootprint& f, bool& any) {
  const Vec3 v[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = v[i], q = v[(i + 1) % 3];
    // Skips edges wholly on one side of the plane, and level edges, which would divide by zero
    // below. An edge from y = 0 to y = 1.2 cut at 0.3 gives t = 0.25.
    if ((p.y - h) * (q.y - h) > 0 || p.y == q.y) continue;
    const float t = (h - p.y) / (q.y - p.y);
    const Vec2 x{p.x + (q.x - p.x) * t, p.z + (q.z - p.z) * t};
    // The first crossing seeds both corners; otherwise the default (0, 0) would stretch the box to
    // the mesh's origin.
    if (!any) {
      f.min = f.max = x;
      any = true;
    }
    f.min = glm::min(f.min, x);
    f.max = glm::max(f.max, x);
  }
}

}  // namespace

SolidFootprint FootprintOf(const Mesh& mesh) {
  SolidFootprint f;
  bool any = false;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position;
    const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    for (float h : {kSliceLow, kSliceHigh}) Cut(a, b, c, h, f, any);
  }
  // No crossing at either height leaves a zero-sized rectangle, which the collider builder skips.
  if (!any) return {};
  f.top = 0;
  for (const Vertex& v : mesh.vertices) f.top = std::max(f.top, v.position.y);
  return f;
}

std::vector<GameObject*> SolidLooks(Scene& scene) {
  std::vector<GameObject*> out;
  for (int g = 0; g < kLayoutGroupCount; ++g) {
    if (GameObject* root = scene.Find(LayoutGroupName(static_cast<LayoutGroup>(g)))) {
      for (GameObject* o : root->children()) out.push_back(o);
    }
  }
  for (const char* name : kNamedSolids) {
    if (GameObject* o = scene.Find(name)) out.push_back(o);
  }
  return out;
}

void BuildSolidColliders(Scene& scene, CityObjects&) {
  const CityPlan& plan = TheCityPlan();
  GameObject* root = scene.CreateObject("city_solids");
  std::map<std::string, MeshCollider*> by_district;
  std::map<const Mesh*, SolidFootprint> footprints;
  for (GameObject* o : SolidLooks(scene)) {
    auto* r = o->GetComponent<MeshRenderer>();
    if (!r || !r->mesh || !o->activeInHierarchy()) continue;
    // Objects sharing a mesh share one footprint, kept in mesh space so that each object's own
    // transform can place it.
    auto [it, fresh] = footprints.try_emplace(r->mesh.get());
    if (fresh) it->second = FootprintOf(*r->mesh);
    const SolidFootprint& f = it->second;
    if (f.empty()) continue;
    const Transform& t = o->transform();
    const Vec3 base = t.position();
    const DistrictPlan* d = plan.DistrictAt({base.x, base.z});
    const std::string key = d ? d->name : "country";
    // A reference into the map, so the collider made below is stored for the district's next
    // object.
    MeshCollider*& mesh = by_district[key];
    if (!mesh) {
      GameObject* holder = scene.CreateObject("solid_" + key, root);
      mesh = holder->AddComponent<MeshCollider>();
    }
    const Vec2 c = (f.min + f.max) * 0.5f;
    // The footprint's second axis is z, and half the top centres a box standing on y = 0.
    const Vec3 centre = t.TransformPoint({c.x, f.top * 0.5f, c.y});
    mesh->AddBox(centre, {f.max.x - f.min.x, f.top, f.max.y - f.min.y}, t.euler_angles().y);
  }
}

}  // namespace zv::city
