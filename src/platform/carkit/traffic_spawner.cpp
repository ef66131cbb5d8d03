#include "platform/carkit/traffic_spawner.h"

#include <cmath>
#include <string>

#include "platform/carkit/driving_bridge.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/readable_fields.h"
#include "platform/nav/nav_agents.h"

namespace zv {

namespace {
constexpr float kViewCos = 0.7f;  // about 45 degrees either side of the camera's heading
constexpr float kSampleRadius = 12.0f;
constexpr int kTries = 8;
}  // namespace

GameObject* TrafficSpawner::player() const {
  const DrivingBridge* bridge = DrivingBridge::current();
  if (bridge && bridge->in_car() && car.get()) return car.get();
  return walker.get();
}

void TrafficSpawner::Start() { StartCoroutine(TopUp(), "TopUp"); }

Routine TrafficSpawner::TopUp() {
  while (true) {
    co_await WaitSeconds{top_up_period};
    for (int i = 0; i < per_round && pedestrians < max_pedestrians; ++i) {
      if (!SpawnPedestrian()) break;
    }
  }
}

bool TrafficSpawner::InView(const Vec3& p) const {
  GameObject* cam = camera.get();
  if (!cam) return false;
  const Vec3 to = p - cam->transform().position();
  const float d = glm::length(to);
  return d > 0.01f && glm::dot(to / d, cam->transform().forward()) > kViewCos;
}

GameObject* TrafficSpawner::SpawnPedestrian() {
  GameObject* around = player();
  const NavMesh* mesh = NavService::Of(engine()).mesh();
  if (!around || !mesh || pedestrian_templates.empty()) return nullptr;
  const Vec3 centre = around->transform().position();
  for (int t = 0; t < kTries; ++t) {
    const float angle = random().Range(0.0f, 6.2831853f);
    const float r = random().Range(ring_min, ring_max);
    const Vec3 want{centre.x + std::cos(angle) * r, centre.y, centre.z + std::sin(angle) * r};
    Vec3 at;
    if (!mesh->SamplePosition(want, kSampleRadius, kNavMaskWalk, &at)) continue;
    const float d = glm::length(Vec2(at.x - centre.x, at.z - centre.z));
    if (d < ring_min || d > ring_max || InView(at)) continue;
    const size_t which = static_cast<size_t>(random().Range(0, int(pedestrian_templates.size())));
    const Quat facing = EulerToQuat({0, random().Range(0.0f, 360.0f), 0});
    GameObject* copy = scene().Instantiate(*pedestrian_templates[which], at, facing);
    copy->set_name(copy->name() + "_" + std::to_string(++spawned_total));
    auto* marker = copy->AddComponent<SpawnedByTraffic>();
    marker->spawner = this;
    ++pedestrians;
    return copy;
  }
  return nullptr;
}

void TrafficSpawner::Gone(bool vehicle) {
  int& count = vehicle ? cars : pedestrians;
  if (count > 0) --count;
}

const FieldTable* TrafficSpawner::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(TrafficSpawner, walker),          ZV_FIELD(TrafficSpawner, car),
      ZV_FIELD(TrafficSpawner, pedestrians),     ZV_FIELD(TrafficSpawner, cars),
      ZV_FIELD(TrafficSpawner, max_pedestrians), ZV_FIELD(TrafficSpawner, max_cars),
      ZV_FIELD(TrafficSpawner, spawned_total),
  };
  return &kFields;
}

void SpawnedByTraffic::OnDestroy() {
  if (TrafficSpawner* s = spawner.get()) s->Gone(vehicle);
}

}  // namespace zv
