/*
 * Fills the surroundings of the player with people and cars from one timed routine, TopUp, which
 * calls SpawnPedestrian and SpawnCar until a cap is met or no place is found. Both look for a
 * place out of view, then ask Reuse for a kept copy of the drawn template and instantiate one only
 * when it has none. The way out is Remove, which hands a copy to Keep to be hidden and pooled. The
 * marker's counted flag links the two halves: it is true while a copy is included in the live
 * counts. The driver list lets RoomFor see cars that are already out.
 */
#include "platform/carkit/traffic_spawner.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/driving_bridge.h"
#include "platform/carkit/traffic_driver.h"
#include "platform/carkit/traffic_lanes.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/readable_fields.h"
#include "platform/nav/nav_agents.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {
constexpr float kViewCos = 0.7f;  // about 45 degrees either side of the camera's heading
constexpr float kSampleRadius = 12.0f;
constexpr int kTries = 8;
constexpr float kMovingSpeed = 4.0f;  // m/s
}  // namespace

// Falls back to the walker when the bridge reports driving but the car reference no longer
// resolves.
GameObject* TrafficSpawner::player() const {
  const DrivingBridge* bridge = DrivingBridge::current();
  if (bridge && bridge->in_car() && car.get()) return car.get();
  return walker.get();
}

void TrafficSpawner::Start() {
  drivers_.reserve(static_cast<size_t>(std::max(max_cars, 0)) + 8);
  // Room for every copy to be kept under one template, so keeping one never allocates.
  pedestrian_pool_.resize(pedestrian_templates.size());
  // The clamp to zero matters because a negative maximum cast to size_t would ask for an enormous
  // reservation.
  for (auto& kept : pedestrian_pool_)
    kept.reserve(static_cast<size_t>(std::max(max_pedestrians, 0)));
  car_pool_.resize(car_templates.size());
  for (auto& kept : car_pool_) kept.reserve(static_cast<size_t>(std::max(max_cars, 0)));
  StartCoroutine(TopUp(), "TopUp");
}

void TrafficSpawner::OnDestroy() {
  // With its index back at -1, a driver that outlives the spawner makes a later Leave return at
  // once.
  for (TrafficDriver* d : drivers_) d->index_ = -1;
  drivers_.clear();
}

void TrafficSpawner::Join(TrafficDriver* d) {
  if (d->index_ >= 0) return;
  d->index_ = static_cast<int>(drivers_.size());
  drivers_.push_back(d);
}

// Constant-time removal that does not keep the list's order: the last driver moves into the freed
// slot. The check that the slot really holds this driver makes a repeated call harmless.
void TrafficSpawner::Leave(TrafficDriver* d) {
  const int i = d->index_;
  if (i < 0 || i >= static_cast<int>(drivers_.size()) || drivers_[static_cast<size_t>(i)] != d)
    return;
  drivers_[static_cast<size_t>(i)] = drivers_.back();
  drivers_[static_cast<size_t>(i)]->index_ = i;
  drivers_.pop_back();
  // Must come last: when the leaving driver is itself the last entry, the line that renumbers the
  // moved driver has just written i into it.
  d->index_ = -1;
}

Routine TrafficSpawner::TopUp() {
  while (true) {
    co_await WaitSeconds{top_up_period};
    for (int i = 0; i < per_round && pedestrians < max_pedestrians; ++i) {
      // A failed spawn ends the round, and the next attempt waits for the following period.
      if (!SpawnPedestrian()) break;
    }
    // Half of what is missing at a time, when that is more (the player has driven off and
    // left the cars behind).
    const int car_round = std::max(per_round, (max_cars - cars + 1) / 2);
    for (int i = 0; i < car_round && cars < max_cars; ++i) {
      if (!SpawnCar()) break;
    }
  }
}

bool TrafficSpawner::InView(const Vec3& p) const {
  GameObject* cam = camera.get();
  // Without a camera nothing counts as seen, so spawning goes on.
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
    // Sampling can move the point up to kSampleRadius from where it was wanted, so the ring is
    // checked again: with ring_min at 40, a point wanted at 42 m may land at 33 m and is dropped.
    if (d < ring_min || d > ring_max || InView(at)) continue;
    const size_t which = static_cast<size_t>(random().Range(0, int(pedestrian_templates.size())));
    const Quat facing = EulerToQuat({0, random().Range(0.0f, 360.0f), 0});
    GameObject* copy = Reuse(pedestrian_pool_, which, at, facing);
    if (!copy) {
      copy = scene().InstantiateNumbered(*pedestrian_templates[which], at, facing);
      auto* marker = copy->AddComponent<SpawnedByTraffic>();
      marker->spawner = this;
      marker->which = which;
    }
    ++spawned_total;
    ++pedestrians;
    return copy;
  }
  return nullptr;
}

// Distance is measured straight across the ground, so a car on a neighbouring lane blocks the
// point too. The player's car counts even while the player is on foot.
bool TrafficSpawner::RoomFor(Vec2 p) const {
  for (const TrafficDriver* d : drivers_) {
    if (glm::length(d->position2() - p) < car_room) return false;
  }
  if (const GameObject* c = car.get()) {
    const Vec3 at = c->transform().position();
    if (glm::length(Vec2(at.x, at.z) - p) < car_room) return false;
  }
  return true;
}

GameObject* TrafficSpawner::SpawnCar() {
  GameObject* around = player();
  const TrafficLanes* l = lanes.get();
  if (!around || !l || car_templates.empty() || l->spawn_points.empty()) return nullptr;
  const Vec3 centre3 = around->transform().position();
  const Vec2 centre{centre3.x, centre3.z};
  // A player on the move leaves the ring behind in seconds, so a point ahead of the motion
  // (out of the camera's cone: the sides ahead), where a new car stays in the ring longest
  // and drives into view, is taken before one behind.
  Vec2 heading{0, 0};
  if (const RigidBody* body = around->GetComponent<RigidBody>()) {
    const Vec3 v = body->velocity();
    if (v.x * v.x + v.z * v.z > kMovingSpeed * kMovingSpeed)
      heading = glm::normalize(Vec2(v.x, v.z));
  }
  // One point drawn evenly from every free lane point of the ring, out of view (a running
  // draw over the grid cells around the player: no list is built).
  struct Pick {
    const TrafficSpawnPoint* point = nullptr;
    int seen = 0;
  } ahead, behind;
  const float min2 = car_ring_min * car_ring_min, max2 = car_ring_max * car_ring_max;
  l->VisitSpawnPointsNear(centre, car_ring_max, [&](const TrafficSpawnPoint& sp, Vec2 at) {
    const Vec2 rel = at - centre;
    const float d2 = glm::dot(rel, rel);
    // The grid visit also yields points outside the ring, so distance is tested first; that cheap
    // test spares most of the walks over all drivers in RoomFor.
    if (d2 < min2 || d2 > max2 || !RoomFor(at) || InView({at.x, lane_height + 1, at.y})) return;
    // Below kMovingSpeed the heading stays zero, the dot product is 0 and every point lands in
    // behind, which then serves as the single pool.
    Pick& pick = glm::dot(rel, heading) > 0 ? ahead : behind;
    // The nth accepted point replaces the pick with chance 1/n. With three points the last wins
    // 1/3 of the time, and the first survives with 1/2 * 2/3 = 1/3.
    if (random().Range(0, ++pick.seen) == 0) pick.point = &sp;
  });
  const TrafficSpawnPoint* point = ahead.point ? ahead.point : behind.point;
  if (!point) return nullptr;
  const int which = random().Range(0, static_cast<int>(car_templates.size()));
  return SpawnCarAt(point->lane, point->s, static_cast<size_t>(which));
}

GameObject* TrafficSpawner::SpawnCarAt(int lane, float s, size_t which) {
  const TrafficLanes* l = lanes.get();
  if (!l || car_templates.empty() || lane < 0 || lane >= static_cast<int>(l->lanes.size()))
    return nullptr;
  Vec2 dir;
  const Vec2 at = l->At(lane, s, &dir);
  // Yaw is measured from +z towards +x: a lane along +z gives 0 degrees, one along +x gives 90.
  const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
  // Any template number is accepted by wrapping: 5 with three templates means 2. The empty list
  // was refused above, so the divisor is never zero.
  which %= car_templates.size();
  const Vec3 place{at.x, lane_height + car_lift, at.y};
  const Quat heading = EulerToQuat({0, yaw, 0});
  GameObject* copy = Reuse(car_pool_, which, place, heading);
  if (copy) {
    ++spawned_total;  // a kept car keeps the name it was given
  } else {
    copy = scene().Instantiate(*car_templates[which], place, heading);
    copy->set_name(copy->name() + "_" + std::to_string(++spawned_total));
    auto* marker = copy->AddComponent<SpawnedByTraffic>();
    marker->spawner = this;
    marker->vehicle = true;
    marker->which = which;
  }
  ++cars;
  if (auto* driver = copy->GetComponent<TrafficDriver>()) {
    driver->traffic = this;
    driver->Place(lane, s);
    // Joining right away lets RoomFor see this car for the next spawn of the same round; a
    // repeated Join does nothing.
    Join(driver);
  }
  return copy;
}

void TrafficSpawner::Gone(bool vehicle) {
  int& count = vehicle ? cars : pedestrians;
  if (count > 0) --count;
}

namespace {

// Walks the whole hierarchy, parents before children. The cast is dynamic because TrafficReusable
// is not derived from Component.
void TellReused(GameObject& o) {
  for (const auto& c : o.components()) {
    if (auto* part = dynamic_cast<TrafficReusable*>(c.get())) part->OnReuse();
  }
  for (GameObject* child : o.children()) TellReused(*child);
}

}  // namespace

// Takes the most recently kept copy first and discards entries whose object is gone or about to be
// destroyed. The live counts are left to the caller.
GameObject* TrafficSpawner::Reuse(Pool& pool, size_t which, const Vec3& at, const Quat& rotation) {
  if (which >= pool.size()) return nullptr;
  std::vector<ObjectRef>& kept = pool[which];
  while (!kept.empty()) {
    GameObject* o = kept.back().get();
    kept.pop_back();
    auto* marker = o ? o->GetComponent<SpawnedByTraffic>() : nullptr;
    if (!marker || o->destroy_pending()) continue;
    // Placed before it is shown: what joins a world on being shown (its walker's agent, its
    // bodies) joins there.
    o->transform().set_position(at);
    o->transform().set_rotation(rotation);
    marker->counted = true;
    o->SetActive(true);
    TellReused(*o);
    return o;
  }
  return nullptr;
}

void TrafficSpawner::Keep(SpawnedByTraffic& marker) {
  GameObject& root = *marker.gameObject();
  // Cleared first so that a second Remove, or the later destruction of the hidden copy, does not
  // lower the count again.
  marker.counted = false;
  Gone(marker.vehicle);
  if (auto* driver = root.GetComponent<TrafficDriver>()) Leave(driver);
  // Hiding stops its routines and takes its bodies and its walker's agent out of the world.
  root.SetActive(false);
  Pool& pool = marker.vehicle ? car_pool_ : pedestrian_pool_;
  // Grows the pool when the template number lies beyond its current size; number 3 in a pool of
  // two makes it four long.
  if (pool.size() <= marker.which) pool.resize(marker.which + 1);
  pool[marker.which].emplace_back(&root);
}

void TrafficSpawner::Remove(GameObject& root, double delay) {
  auto* marker = root.GetComponent<SpawnedByTraffic>();
  TrafficSpawner* spawner = marker ? marker->spawner.get() : nullptr;
  if (!spawner || root.destroy_pending()) return root.scene().Destroy(&root, delay);
  if (!marker->counted) return;  // already kept
  if (delay > 0) {
    // The copy stays visible and counted during the wait, and its pooling happens in the second
    // Remove, called without a delay.
    marker->StartCoroutine(marker->RemoveAfter(delay), "RemoveAfter");
    return;
  }
  spawner->Keep(*marker);
}

size_t TrafficSpawner::pooled() const {
  size_t n = 0;
  for (const Pool* pool : {&pedestrian_pool_, &car_pool_}) {
    for (const auto& kept : *pool) {
      // References that no longer resolve stay in the pool until Reuse pops them, so they are
      // skipped here.
      for (const ObjectRef& r : kept) n += r.get() ? 1 : 0;
    }
  }
  return n;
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
  // A copy destroyed while hidden in the pool was already counted out by Keep.
  if (!counted) return;
  counted = false;
  if (TrafficSpawner* s = spawner.get()) s->Gone(vehicle);
}

Routine SpawnedByTraffic::RemoveAfter(double delay) {
  co_await WaitSeconds{delay};
  TrafficSpawner::Remove(*gameObject());
}

}  // namespace zv
