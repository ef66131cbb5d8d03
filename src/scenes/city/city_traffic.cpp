// The city's traffic: the kit's lanes made from the plan's lane graph (each lane from the
// far side of one junction's crossing to the stop line before the next, at the road's
// limit but no faster than town speed), the moves drivers may make at each junction (ahead
// from a lane into the same lane, right from the kerb lane only, left from the inner lane
// only, never a U-turn), lights where an avenue crosses an avenue or a street (the avenue
// one group, the other road the other) and the higher road's right of way elsewhere, no car
// placed on a bridge or near one; the traffic lights' heads at those crossings; and the
// spawner's car half: the car templates, their maximum and ring.
#include "scenes/city/city_traffic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/carkit/traffic_lanes.h"
#include "platform/carkit/traffic_lights.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

using looks::Rgb;

constexpr float kTownSpeedKmh = 50;
constexpr float kCrossingClearance = 4;  // from a junction's edge to past its zebra

int Priority(RoadKind k) {
  switch (k) {
    case RoadKind::kAvenue:
      return 3;
    case RoadKind::kStreet:
      return 2;
    case RoadKind::kBackStreet:
      return 1;
    case RoadKind::kAlley:
      return 0;
  }
  return 0;
}

// Half the stretch of road `road` that junction `junction` covers.
float Reach(const RoadGeometry& g, int junction) {
  for (size_t k = 0; k < g.span_junction.size(); ++k) {
    if (g.span_junction[k] == junction)
      return (g.junction_spans[k].y - g.junction_spans[k].x) * 0.5f;
  }
  return 0;
}

bool HasLights(const PlanGeometry& geo, const Junction& j) {
  bool avenue = false;
  int big = 0;
  for (int r : j.roads) {
    const RoadKind k = geo.roads[static_cast<size_t>(r)].plan->kind;
    avenue |= k == RoadKind::kAvenue;
    big += (k == RoadKind::kAvenue || k == RoadKind::kStreet) ? 1 : 0;
  }
  return avenue && big >= 2;
}

// The lane's place among the lanes of its direction: 0 next to the centre line.
int LaneRank(const PlanGeometry& geo, const Lane& lane) {
  const RoadGeometry& g = geo.roads[static_cast<size_t>(lane.road)];
  if (g.plan->one_way()) return 0;
  const float offset = glm::dot(lane.from - g.from, g.right) * static_cast<float>(lane.direction);
  return std::max(0, static_cast<int>(std::lround(offset / g.plan->lane_width - 0.5f)));
}

bool Legal(const PlanGeometry& geo, const Lane& in, const Lane& out) {
  const Vec2 a = glm::normalize(in.to - in.from), b = glm::normalize(out.to - out.from);
  if (glm::dot(a, b) < -0.7f) return false;  // no U-turns
  const float cross = a.x * b.y - a.y * b.x;
  const int ri = LaneRank(geo, in), ro = LaneRank(geo, out);
  const int ni = geo.roads[static_cast<size_t>(in.road)].plan->lanes_each_way;
  const int no = geo.roads[static_cast<size_t>(out.road)].plan->lanes_each_way;
  if (cross < -0.3f) return ri == ni - 1 && ro == no - 1;  // right, kerb lane to kerb lane
  if (cross > 0.3f) return ri == 0 && ro == 0;             // left, inner lane to inner lane
  return ro == std::min(ri, no - 1);
}

}  // namespace

std::shared_ptr<TrafficLanes> MakeTrafficLanes(const PlanGeometry& geo) {
  auto lanes = std::make_shared<TrafficLanes>();
  for (size_t j = 0; j < geo.junctions.size(); ++j) {
    const bool lights = HasLights(geo, geo.junctions[j]);
    lanes->AddJunction(geo.junctions[j].at, lights,
                       std::fmod(static_cast<float>(j) * 7.3f, TrafficLanes::kCycle));
  }
  std::vector<int> index(geo.lanes.size(), -1);
  for (size_t i = 0; i < geo.lanes.size(); ++i) {
    const Lane& lane = geo.lanes[i];
    const RoadGeometry& g = geo.roads[static_cast<size_t>(lane.road)];
    const Vec2 dir = glm::normalize(lane.to - lane.from);
    Vec2 from = lane.from, to = lane.to;
    if (lane.start_junction >= 0)
      from += dir * (Reach(g, lane.start_junction) + kCrossingClearance);
    if (lane.end_junction >= 0) to -= dir * (Reach(g, lane.end_junction) + kCrossingClearance);
    if (glm::dot(to - from, dir) < 6) continue;  // too short between two junctions to drive
    const bool lights =
        lane.end_junction >= 0 && lanes->junctions[static_cast<size_t>(lane.end_junction)].lights;
    const int group = lights && g.plan->kind != RoadKind::kAvenue ? 1 : 0;
    index[i] =
        lanes->AddLane(from, to, std::min(lane.speed_limit_kmh, kTownSpeedKmh) / 3.6f,
                       lane.start_junction, lane.end_junction, Priority(g.plan->kind), group);
  }
  for (const LaneLink& link : geo.lane_links) {
    const Lane& in = geo.lanes[static_cast<size_t>(link.from)];
    const Lane& out = geo.lanes[static_cast<size_t>(link.to)];
    const int a = index[static_cast<size_t>(link.from)], b = index[static_cast<size_t>(link.to)];
    if (a < 0 || b < 0 || in.end_junction < 0 || in.end_junction != out.start_junction) continue;
    if (in.road == out.road && in.piece == out.piece) continue;  // lane changes, turn-backs
    if (Legal(geo, in, out)) lanes->Link(a, b);
  }
  for (const NoExitSpan& span : geo.plan().no_exit_spans)
    lanes->KeepClear(span.min - 15.0f, span.max + 15.0f);
  for (const BridgeGeometry& b : geo.bridges)
    lanes->KeepClear(b.deck_min - 15.0f, b.deck_max + 15.0f);
  lanes->Finish();
  return lanes;
}

namespace {

// A pole on the kerb beside each approach's stop line, its head of three lamps facing the
// cars that stop there.
void BuildLights(Scene& scene, const std::shared_ptr<TrafficLanes>& lanes,
                 const PlanGeometry& geo) {
  GameObject* root = scene.CreateObject("traffic_lights");
  const float ground = geo.plan().ground_height;
  MeshBuilder pole("traffic_light_pole");
  pole.Box({0, 1.6f, 0}, {0.14f, 3.2f, 0.14f}, Rgb(60, 62, 66));
  pole.Box({0, 3.0f, 0}, {0.34f, 1.0f, 0.26f}, Rgb(30, 30, 32));
  const MeshPtr pole_mesh = pole.Build();
  const MeshPtr lamp_mesh =
      MeshBuilder("traffic_lamp").Box({0, 0, 0}, {0.22f, 0.22f, 0.06f}, {1, 1, 1, 1}).Build();
  const MaterialPtr world = MakeMaterial("traffic_light_pole", {1, 1, 1, 1});
  int n = 0;
  for (size_t j = 0; j < lanes->junctions.size(); ++j) {
    if (!lanes->junctions[j].lights) continue;
    // One head per road and direction arriving: at its kerb-side lane.
    for (size_t l = 0; l < lanes->lanes.size(); ++l) {
      const TrafficLane& lane = lanes->lanes[l];
      if (lane.end_junction != static_cast<int>(j)) continue;
      const Vec2 right{lane.dir.y, -lane.dir.x};
      // Only the lane nearest the kerb gets the pole: no other lane of its way lies right of it.
      bool outer = true;
      for (const TrafficLane& other : lanes->lanes) {
        if (&other != &lane && other.end_junction == lane.end_junction &&
            glm::dot(other.dir, lane.dir) > 0.99f && glm::dot(other.to - lane.to, right) > 1.0f &&
            glm::length(other.to - lane.to) < 12)
          outer = false;
      }
      if (!outer) continue;
      const Vec2 at = lane.to + right * 3.2f + lane.dir * 1.0f;
      GameObject* head = scene.CreateObject("traffic_light_" + std::to_string(n++), root);
      head->transform().set_position({at.x, ground + 0.15f, at.y});
      // The lamps face back down the lane, at the drivers.
      head->transform().set_euler_angles(
          {0, glm::degrees(std::atan2(-lane.dir.x, -lane.dir.y)), 0});
      looks::AddRenderer(head, pole_mesh, world, true);
      auto* lights = head->AddComponent<TrafficLightHead>();
      lights->lanes = lanes;
      lights->junction = static_cast<int>(j);
      lights->group = lane.signal_group;
      const float ys[3] = {3.3f, 3.0f, 2.7f};
      Ref<MeshRenderer>* slots[3] = {&lights->red, &lights->amber, &lights->green};
      const char* names[3] = {"lamp_red", "lamp_amber", "lamp_green"};
      for (int k = 0; k < 3; ++k) {
        GameObject* lamp = scene.CreateObject(names[k], head);
        lamp->transform().set_local_position({0, ys[k], 0.14f});
        *slots[k] = looks::AddRenderer(lamp, lamp_mesh,
                                       MakeMaterial(names[k], {0.2f, 0.2f, 0.2f, 1}), false);
      }
    }
  }
}

}  // namespace

void BuildTraffic(Scene& scene, CityObjects& city) {
  GameObject* o = scene.Find("traffic_spawner");
  auto* spawner = o ? o->GetComponent<TrafficSpawner>() : nullptr;
  if (!spawner) return;
  const PlanGeometry& geo = ThePlanGeometry();
  std::shared_ptr<TrafficLanes> lanes = MakeTrafficLanes(geo);
  spawner->lanes = lanes;
  spawner->lane_height = geo.plan().ground_height;
  spawner->car_templates = TrafficCarTemplates();
  spawner->max_cars = kCityTrafficCars;
  spawner->car_ring_min = kTrafficRingMin;
  spawner->car_ring_max = kTrafficRingMax;
  BuildLights(scene, lanes, geo);
  (void)city;
}

}  // namespace zv::city
