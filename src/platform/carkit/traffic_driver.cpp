#include "platform/carkit/traffic_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/car_controller.h"
#include "platform/carkit/traffic_lanes.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/carkit/wheel_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/readable_fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace zv {

namespace {

constexpr int kLookEvery = 5;           // fixed steps between looks for people and the cast
constexpr float kLeaderHorizon = 70;    // metres along the lanes a leader is looked for
constexpr float kPersonRadius = 0.35f;  // a walker's reach across the car's path
constexpr float kGiveWaySeconds = 5;    // a higher road's car this near in time has the way
constexpr float kInfinite = 1e9f;
constexpr float kVehicleReach = 4.5f;  // from a vehicle's origin to its farthest corner, at most
constexpr float kOnLane = 0.8f;        // metres off its lane's line a car still counts as on it

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The highest speed from which a car still stops within `d` metres at `decel`.
float StopSpeed(float d, float decel) { return d <= 0 ? 0.0f : std::sqrt(2 * decel * d); }

// How fast to go with a car `gap` metres ahead (bumper to bumper) moving at `leader`.
float FollowSpeed(float gap, float leader, float v) {
  const float free = gap - TrafficDriver::kStandstillGap;
  if (free <= 0) return 0;
  const float safe = std::sqrt(leader * leader + 2 * TrafficDriver::kComfortBrake * free);
  const float headway = leader + (free - TrafficDriver::kHeadway * std::max(v, 0.0f)) * 0.8f;
  return std::max(0.0f, std::min(safe, headway));
}

// Metres from `from` (the car's nose) to a box or a disc ahead within a corridor of
// `half_width` along `dir`; kInfinite when it is not in the corridor.
float GapAlong(Vec2 from, Vec2 dir, float half_width, float reach, Vec2 at, float along_extent,
               float across_extent) {
  const Vec2 rel = at - from;
  const float ahead = glm::dot(rel, dir) - along_extent;
  if (ahead > reach || glm::dot(rel, dir) < -along_extent) return kInfinite;
  if (std::abs(Cross(dir, rel)) > half_width + across_extent) return kInfinite;
  return std::max(ahead, 0.0f);
}

}  // namespace

const TrafficLanes* TrafficDriver::lanes() const {
  const TrafficSpawner* t = traffic.get();
  return t ? t->lanes.get() : nullptr;
}

Vec2 TrafficDriver::position2() const { return Flat(transform().position()); }

void TrafficDriver::Place(int lane, float s) {
  segment = lane;
  along = s;
  holding = -1;
  next_connector = -1;
  if (const TrafficLanes* l = lanes()) ChooseExit(*l);
}

int TrafficDriver::After(int seg) const {
  const TrafficLanes* l = lanes();
  if (!l || seg < 0) return -1;
  if (l->is_connector(seg)) return l->connector(seg).to_lane;
  return seg == segment && next_connector >= 0 ? l->connector_segment(next_connector) : -1;
}

void TrafficDriver::Start() {
  car_ = gameObject()->GetComponent<CarController>();
  rb_ = gameObject()->GetComponent<RigidBody>();
  if (car_) {
    car_->player_input = false;
    car_->ai_input = true;
  }
  if (const auto* box = gameObject()->GetComponent<BoxCollider>()) {
    half_length_ = box->size.z * 0.5f;
    half_width_ = box->size.x * 0.5f;
  }
  float front = -kInfinite, back = kInfinite;
  for (const WheelCollider* w : gameObject()->GetComponentsInChildren<WheelCollider>()) {
    const float z = w->transform().local_position().z;
    front = std::max(front, z);
    back = std::min(back, z);
  }
  if (front > back) wheelbase_ = front - back;
  if (TrafficSpawner* t = traffic.get()) t->Join(this);
}

void TrafficDriver::OnDestroy() {
  if (TrafficSpawner* t = traffic.get()) t->Leave(this);
}

void TrafficDriver::OnReuse() {
  segment = -1;
  along = 0;
  next_connector = -1;
  holding = -1;
  target_speed = 0;
  stuck_time = 0;
  hold = 0;
  parked = false;
  bumps = 0;
  backing_ = 0;
  obstacle_gap_ = person_gap_ = 1e9f;
  tick_ = 0;
}

void TrafficDriver::OnCollisionEnter(const Collision& c) {
  if (c.tag == "Vehicle") ++bumps;
}

void TrafficDriver::ChooseExit(const TrafficLanes& l) {
  next_connector = -1;
  if (l.is_connector(segment)) return;
  const std::vector<int>& exits = l.lanes[static_cast<size_t>(segment)].exits;
  if (exits.empty()) return;
  // Moves that lead somewhere are preferred to a dead end's.
  int onward = 0;
  for (int c : exits) {
    onward +=
        l.lanes[static_cast<size_t>(l.connectors[static_cast<size_t>(c)].to_lane)].exits.empty()
            ? 0
            : 1;
  }
  int pick = random().Range(0, onward > 0 ? onward : static_cast<int>(exits.size()));
  for (int c : exits) {
    const bool leads =
        !l.lanes[static_cast<size_t>(l.connectors[static_cast<size_t>(c)].to_lane)].exits.empty();
    if (onward > 0 && !leads) continue;
    if (pick-- == 0) {
      next_connector = c;
      return;
    }
  }
}

void TrafficDriver::Advance(const TrafficLanes& l, Vec2 pos) {
  for (int guard = 0; guard < 3; ++guard) {
    along = l.Project(segment, pos);
    const float length = l.Length(segment);
    if (along < length) break;
    if (!l.is_connector(segment)) {
      if (next_connector < 0) {
        along = length;
        break;
      }
      segment = l.connector_segment(next_connector);
    } else {
      segment = l.connector(segment).to_lane;
      ChooseExit(l);
    }
  }
  // The move is let go once the car's tail is out of the junction.
  if (holding >= 0 && !l.is_connector(segment) &&
      l.connectors[static_cast<size_t>(holding)].to_lane == segment && along > half_length_ + 1) {
    holding = -1;
  }
}

Vec2 TrafficDriver::LookAhead(const TrafficLanes& l, float distance) const {
  int seg = segment;
  float s = along + distance;
  for (int guard = 0; guard < 3; ++guard) {
    const float length = l.Length(seg);
    const int next = After(seg);
    if (s <= length || next < 0) break;
    s -= length;
    seg = next;
  }
  return l.At(seg, s);
}

bool TrafficDriver::FollowsOnLane(const TrafficLanes& l, const TrafficDriver* d,
                                  const int (&path)[3]) const {
  if (!d || d->segment < 0 || d->segment >= l.segment_count()) return false;
  const bool on_path =
      d->segment == path[1] || d->segment == path[2] || (d->segment == path[0] && d->along > along);
  return on_path && glm::length(l.At(d->segment, d->along) - d->position2()) < kOnLane;
}

float TrafficDriver::LeaderLimit(const TrafficLanes& l, float v) const {
  const TrafficSpawner* t = traffic.get();
  if (!t) return kInfinite;
  const int s1 = After(segment);
  const int s2 = s1 >= 0 ? After(s1) : -1;
  const float rest0 = l.Length(segment) - along;
  const float rest1 = rest0 + (s1 >= 0 ? l.Length(s1) : 0.0f);
  float limit = kInfinite;
  for (const TrafficDriver* d : t->drivers()) {
    if (d == this || d->segment < 0) continue;
    float gap;
    if (d->segment == segment && d->along > along)
      gap = d->along - along;
    else if (d->segment == s1 && s1 >= 0)
      gap = rest0 + d->along;
    else if (d->segment == s2 && s2 >= 0)
      gap = rest1 + d->along;
    else
      continue;
    gap -= half_length_ + d->half_length_;
    if (gap > kLeaderHorizon) continue;
    const float leader = d->car_ ? std::max(d->car_->forward_speed_kmh() / 3.6f, 0.0f) : 0.0f;
    limit = std::min(limit, FollowSpeed(gap, leader, v));
  }
  return limit;
}

bool TrafficDriver::MayEnter(const TrafficLanes& l, float v) const {
  const TrafficSpawner* t = traffic.get();
  const TrafficLane& lane = l.lanes[static_cast<size_t>(segment)];
  const TrafficConnector& move = l.connectors[static_cast<size_t>(next_connector)];
  const TrafficJunction& junction = l.junctions[static_cast<size_t>(move.junction)];
  if (junction.lights) {
    if (l.SignalAt(move.junction, lane.signal_group, time().now) != TrafficSignal::kGreen)
      return false;
  }
  if (!t) return true;
  bool minor = false;
  if (!junction.lights) {
    for (int c : junction.connectors) {
      const int from = l.connectors[static_cast<size_t>(c)].from_lane;
      minor |= l.lanes[static_cast<size_t>(from)].priority > lane.priority;
    }
    // A car on the lower road comes almost to a stop at the line before it goes.
    if (minor && v > 2.0f) return false;
  }
  for (const TrafficDriver* d : t->drivers()) {
    if (d == this || d->segment < 0) continue;
    if (d->holding >= 0 && l.Conflict(d->holding, next_connector)) return false;
    // Room on the lane it turns into: a car's length past the junction.
    if (d->segment == move.to_lane &&
        d->along - d->half_length_ < 2 * half_length_ + kStandstillGap)
      return false;
    if (minor && d->holding < 0 && !l.is_connector(d->segment) && d->next_connector >= 0 &&
        l.lanes[static_cast<size_t>(d->segment)].priority > lane.priority &&
        l.lanes[static_cast<size_t>(d->segment)].end_junction == move.junction &&
        l.Conflict(d->next_connector, next_connector)) {
      const float to_line = l.Length(d->segment) - d->along;
      const float speed = d->car_ ? std::max(d->car_->forward_speed_kmh() / 3.6f, 0.5f) : 0.5f;
      if (to_line < 12 || to_line / speed < kGiveWaySeconds) return false;
    }
  }
  return true;
}

float TrafficDriver::JunctionLimit(const TrafficLanes& l, float v) {
  if (l.is_connector(segment)) return kInfinite;
  const TrafficLane& lane = l.lanes[static_cast<size_t>(segment)];
  const float to_line = lane.length - along - half_length_ - 0.5f;
  if (next_connector < 0) {
    hold = static_cast<int>(TrafficHold::kDeadEnd);
    return StopSpeed(to_line, kComfortBrake);
  }
  const float stopping = v * v / (2 * kComfortBrake) + 4;
  if (holding == next_connector) {
    // Begun on green but the light has changed while it can still stop: it stops.
    const TrafficConnector& move = l.connectors[static_cast<size_t>(holding)];
    if (l.junctions[static_cast<size_t>(move.junction)].lights && to_line > stopping &&
        l.SignalAt(move.junction, lane.signal_group, time().now) == TrafficSignal::kRed) {
      holding = -1;
    } else {
      return kInfinite;
    }
  }
  if (to_line > stopping + 10) return kInfinite;
  if (to_line <= stopping && MayEnter(l, v)) {
    holding = next_connector;
    return kInfinite;
  }
  const TrafficConnector& move = l.connectors[static_cast<size_t>(next_connector)];
  hold = static_cast<int>(l.junctions[static_cast<size_t>(move.junction)].lights
                              ? TrafficHold::kLight
                              : TrafficHold::kGiveWay);
  return StopSpeed(to_line, kComfortBrake);
}

float TrafficDriver::ObstacleLimit(const TrafficLanes& l, Vec2 pos, Vec2 fwd, float v) {
  TrafficSpawner* t = traffic.get();
  if (!t) return kInfinite;
  const Vec2 nose = pos + fwd * half_length_;
  const Vec2 aim = LookAhead(l, std::max(6.0f, half_length_ + 4));
  Vec2 dir = aim - nose;
  const float aim_len = glm::length(dir);
  dir = aim_len > 0.5f ? dir / aim_len : fwd;
  const float reach = v * v / (2 * kHardBrake) + 8;
  const float dt = delta_time();
  obstacle_gap_ -= std::max(v, 0.0f) * dt;
  person_gap_ -= std::max(v, 0.0f) * dt;
  if ((tick_++ + index_) % kLookEvery == 0) {
    // People, by tag: a walker's capsule stops no ray (cars drive through, not into, it).
    // The visit's state sits in one struct, so the visitor captures one pointer and the
    // function wrapping it never allocates.
    struct Look {
      Vec2 nose, dir;
      float corridor, reach, gap;
    } look{nose, dir, half_width_ + 0.4f, reach, kInfinite};
    const auto person = [p = &look](GameObject* o) {
      const Vec2 at = Flat(o->transform().position());
      p->gap = std::min(p->gap, GapAlong(p->nose, p->dir, p->corridor, p->reach, at, kPersonRadius,
                                         kPersonRadius));
      return false;
    };
    scene().VisitWithTag("Human", person);
    if (GameObject* walker = t->walker.get(); walker && walker->activeInHierarchy()) person(walker);
    person_gap_ = look.gap;
    // Cars: a short sphere cast along the way, on the cars' layers only. A cast first brings
    // every body up to date in Bullet, which costs far more than the decision itself, so it
    // is made only when a vehicle reaches into the swept way that the look along the lanes
    // does not already cover: the player's car, a car off its lane or on a crossing move
    // (every car on those layers is tagged "Vehicle").
    obstacle_gap_ = kInfinite;
    const float sweep = reach + half_length_;
    const int s1 = After(segment);
    const int s2 = s1 >= 0 ? After(s1) : -1;
    struct Near {
      const TrafficDriver* self;
      const TrafficLanes* lanes;
      Vec2 from, dir;
      float corridor, reach;
      int path[3];
      bool any;
    } near{this, &l, position2(), dir, half_width_ * 0.85f, sweep, {segment, s1, s2}, false};
    scene().VisitWithTag("Vehicle", [n = &near](GameObject* o) {
      if (o == n->self->gameObject()) return false;
      const Vec2 at = Flat(o->transform().position());
      if (GapAlong(n->from, n->dir, n->corridor, n->reach, at, kVehicleReach, kVehicleReach) >=
          kInfinite)
        return false;
      n->any = !n->self->FollowsOnLane(*n->lanes, o->GetComponent<TrafficDriver>(), n->path);
      return n->any;  // one is enough
    });
    PhysicsWorld* world = near.any ? PhysicsWorld::Of(engine()) : nullptr;
    if (world) {
      RaycastHit hit;
      const Vec3 from = transform().position() + Vec3(0, 0.35f, 0);
      const uint32_t mask = (1u << kPhysicsLayer) | (1u << kPlayerCarLayer);
      if (world->SphereCast(from, half_width_ * 0.85f, {dir.x, 0, dir.y}, sweep, &hit, mask, rb_)) {
        obstacle_gap_ = std::max(0.0f, hit.distance - half_length_ + half_width_ * 0.85f);
      }
    }
  }
  float limit = kInfinite;
  if (obstacle_gap_ < kInfinite * 0.5f) {
    limit = StopSpeed(obstacle_gap_ - kStandstillGap, kHardBrake * 0.6f);
    hold = static_cast<int>(TrafficHold::kObstacle);
  }
  if (person_gap_ < kInfinite * 0.5f) {
    const float p = StopSpeed(person_gap_ - kStandstillGap, kHardBrake * 0.6f);
    if (p < limit) {
      limit = p;
      hold = static_cast<int>(TrafficHold::kPerson);
    }
  }
  return limit;
}

void TrafficDriver::Drive(float v, float want, Vec2 pos, Vec2 fwd, Vec2 target) {
  // Pure pursuit: the arc from the car through the target point.
  const Vec2 right{fwd.y, -fwd.x};
  const Vec2 rel = target - pos;
  const float ld = std::max(glm::length(rel), 1.0f);
  const float alpha = std::atan2(glm::dot(rel, right), glm::dot(rel, fwd));
  const float curvature = 2 * std::sin(alpha) / ld;
  const float wheel = std::atan(wheelbase_ * curvature);
  const float speed = std::abs(v);
  const float max_deg = Lerp(car_->max_steer_angle, car_->high_speed_steer_angle, speed / 50.0f);
  float steer = Clamp(glm::degrees(wheel) / std::max(max_deg, 1.0f), -1.0f, 1.0f);
  float throttle;
  bool handbrake = false;
  if (backing_ > 0) {
    throttle = -0.6f;
    steer = -steer;
  } else if (want < 0.3f && v < 1.0f) {
    throttle = 0;
    handbrake = true;
  } else {
    const float err = want - v;
    throttle = Clamp(0.04f + 0.4f * err, -1.0f, 1.0f);
    if (throttle < 0 && v < 1.0f) throttle = 0;  // brakes only; never backs off by itself
  }
  car_->SetInputs(throttle, steer, handbrake);
}

bool TrafficDriver::Recover(float dt, float v, float want) {
  if (backing_ > 0) {
    backing_ -= dt;
    if (backing_ <= 0) stuck_time = 0;
    hold = static_cast<int>(TrafficHold::kBacking);
    return false;
  }
  const auto why = static_cast<TrafficHold>(hold);
  const bool blocked =
      why == TrafficHold::kNone || why == TrafficHold::kObstacle || why == TrafficHold::kDeadEnd;
  const bool trying = why == TrafficHold::kDeadEnd || want > 1.0f || why == TrafficHold::kObstacle;
  if (blocked && trying && std::abs(v) < 0.5f)
    stuck_time += dt;
  else
    stuck_time = std::max(0.0f, stuck_time - dt);
  if (stuck_time < kStuckSeconds) return false;
  const MeshRenderer* seen = body.get();
  if (!(seen && seen->isVisible())) {
    car_->SetInputs(0, 0, true);
    TrafficSpawner::Remove(*gameObject());
    return true;
  }
  if (why != TrafficHold::kDeadEnd) backing_ = kBackingSeconds;  // a dead end: waits unseen
  return false;
}

void TrafficDriver::FixedUpdate() {
  const TrafficLanes* l = lanes();
  if (!car_ || !l || segment < 0 || segment >= l->segment_count()) return;
  if (parked) {
    car_->SetInputs(0, 0, true);
    return;
  }
  const float dt = delta_time();
  const Vec2 pos = position2();
  const Vec3 f3 = transform().forward();
  Vec2 fwd{f3.x, f3.z};
  fwd = glm::length(fwd) > 1e-3f ? glm::normalize(fwd) : Vec2(0, 1);
  const float v = car_->forward_speed_kmh() / 3.6f;
  Advance(*l, pos);
  hold = static_cast<int>(TrafficHold::kNone);

  // The lane's speed, and what the bends ahead allow from here.
  float want = l->Speed(segment);
  const int s1 = After(segment);
  if (s1 >= 0) {
    const float to_s1 = l->Length(segment) - along;
    want = std::min(want, std::sqrt(l->Speed(s1) * l->Speed(s1) + 2 * kComfortBrake * to_s1));
  }
  TrafficHold why = TrafficHold::kNone;
  const auto bind = [&](float limit, TrafficHold reason) {
    if (limit < want) {
      want = limit;
      why = reason;
    }
  };
  // Each look names its own reason in `hold` when it limits the speed.
  const float at_junction = JunctionLimit(*l, v);
  bind(at_junction, static_cast<TrafficHold>(hold));
  hold = static_cast<int>(TrafficHold::kNone);
  const float obstacle = ObstacleLimit(*l, pos, fwd, v);
  bind(obstacle, static_cast<TrafficHold>(hold));
  bind(LeaderLimit(*l, v), TrafficHold::kLeader);
  hold = static_cast<int>(why);
  target_speed = want;

  if (Recover(dt, v, want)) return;
  const float ahead = Clamp(4.0f + 0.45f * std::abs(v), 5.0f, 14.0f);
  Drive(v, want, pos, fwd, LookAhead(*l, ahead));
}

const FieldTable* TrafficDriver::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(TrafficDriver, segment),        ZV_FIELD(TrafficDriver, along),
      ZV_FIELD(TrafficDriver, next_connector), ZV_FIELD(TrafficDriver, holding),
      ZV_FIELD(TrafficDriver, target_speed),   ZV_FIELD(TrafficDriver, stuck_time),
      ZV_FIELD(TrafficDriver, hold),           ZV_FIELD(TrafficDriver, parked),
      ZV_FIELD(TrafficDriver, bumps),
  };
  return &kFields;
}

}  // namespace zv
