#include "platform/nav/nav_agents.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zv {

namespace {

constexpr float kMaxAgentRadius = 1.0f;
constexpr float kTeleportThreshold = 0.05f;
const float kFindExtents[3] = {2, 4, 2};
constexpr int kMaxLeg = 128;
// An agent whose stopping distance is 0 still arrives: the crowd only creeps up on its goal.
constexpr float kMinArrival = 0.05f;

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

NavService::NavService() = default;

NavService::~NavService() {
  for (NavAgent* a : agents_) {
    a->service_ = nullptr;
    a->index_ = -1;
  }
  dtFreeCrowd(crowd_);
}

NavService& NavService::Of(Engine& engine) {
  if (auto* existing = engine.service<NavService>()) return *existing;
  return *engine.AddService<NavService>();
}

void NavService::SetMesh(std::shared_ptr<const NavMesh> mesh) {
  if (mesh == mesh_) return;
  for (NavAgent* a : agents_) a->index_ = -1;
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  mesh_ = std::move(mesh);
  if (!mesh_) return;
  crowd_ = dtAllocCrowd();
  crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_->detour());
  for (NavAgent* a : agents_) a->Place();
}

void NavService::Add(NavAgent& agent) {
  agent.service_ = this;
  agents_.push_back(&agent);
  agent.Place();
}

void NavService::Remove(NavAgent& agent) {
  if (crowd_ && agent.index_ >= 0) crowd_->removeAgent(agent.index_);
  agent.index_ = -1;
  agent.service_ = nullptr;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavService::Step(float dt) {
  if (!crowd_ || agents_.empty()) return;
  for (NavAgent* a : agents_) {
    if (a->index_ < 0) continue;
    const Vec3 at = a->transform().position();
    if (a->updatePosition && glm::length(at - a->written_) > kTeleportThreshold) a->Place();
  }
  crowd_->update(dt, nullptr);
  for (NavAgent* a : agents_) {
    if (a->index_ < 0) continue;
    if (!a->held_ && a->has_destination_ && a->hasPath() &&
        a->remainingDistance() <= a->ArrivalDistance()) {
      a->arrived_ = true;
      a->Hold(true);
    }
    if (!a->updatePosition || !a->IsActiveAndEnabled()) continue;
    const dtCrowdAgent* ca = crowd_->getAgent(a->index_);
    a->written_ = V(ca->npos);
    a->transform().set_position(a->written_);
    if (a->updateRotation && glm::length(V(ca->vel)) > 0.1f) {
      a->transform().set_euler_angles({0, glm::degrees(std::atan2(ca->vel[0], ca->vel[2])), 0});
    }
  }
}

void NavAgent::Start() { NavService::Of(engine()).Add(*this); }

void NavAgent::LeaveCrowd() {
  if (service_) service_->Remove(*this);
  set_enabled(false);
}

void NavAgent::OnDestroy() {
  if (service_) service_->Remove(*this);
}

void NavAgent::OnActiveAndEnabledChanged() {
  if (!started()) return;
  if (!IsActiveAndEnabled()) {
    if (service_) service_->Remove(*this);
    return;
  }
  if (service_) return;
  has_destination_ = false;
  arrived_ = false;
  repath_ = false;
  NavService::Of(engine()).Add(*this);
}

// Puts the crowd agent where the object stands (first frame, a new mesh, a teleport).
void NavAgent::Place() {
  dtCrowd* crowd = service_ ? service_->crowd() : nullptr;
  if (!crowd) return;
  if (index_ >= 0) crowd->removeAgent(index_);
  index_ = -1;
  held_ = false;
  dtCrowdAgentParams p{};
  p.radius = radius;
  p.height = height;
  p.maxAcceleration = acceleration;
  p.maxSpeed = stopped_ ? 0 : speed_;
  p.collisionQueryRange = radius * 12;
  p.pathOptimizationRange = radius * 30;
  p.separationWeight = 0.5f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  crowd->getEditableFilter(0)->setIncludeFlags(area_mask);
  const Vec3 at = transform().position();
  Vec3 on_mesh;
  if (!service_->mesh()->SamplePosition(at, 3, area_mask, &on_mesh)) return;
  const float pos[3] = {on_mesh.x, on_mesh.y, on_mesh.z};
  index_ = crowd->addAgent(pos, &p);
  written_ = at;
  if (index_ < 0) return;
  arrived_ = false;
  if (has_destination_) RequestTarget();
  if (stopped_) Hold(true);
}

float NavAgent::ArrivalDistance() const { return std::max(stoppingDistance, kMinArrival); }

void NavAgent::Hold(bool hold) {
  dtCrowd* crowd = service_ ? service_->crowd() : nullptr;
  if (!crowd || index_ < 0 || hold == held_) return;
  dtCrowdAgent* a = crowd->getEditableAgent(index_);
  if (hold) {
    // Only a walking agent is held: one off the mesh stays as the crowd left it.
    if (a->state != DT_CROWDAGENT_STATE_WALKING) return;
    a->state = DT_CROWDAGENT_STATE_INVALID;
    for (float* v : {a->vel, a->nvel, a->dvel}) std::fill(v, v + 3, 0.0f);
    a->desiredSpeed = 0;
  } else {
    a->state = DT_CROWDAGENT_STATE_WALKING;
    PrimeSteering();
  }
  held_ = hold;
}

void NavAgent::PrimeSteering() {
  dtCrowdAgent* a = service_->crowd()->getEditableAgent(index_);
  std::fill(a->dvel, a->dvel + 3, 0.0f);
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners == 0 || stopped_) return;
  Vec3 to = V(a->cornerVerts) - V(a->npos);
  to.y = 0;
  const float d = glm::length(to);
  if (d < 1e-4f) return;
  // As the crowd steers: full speed, slowing within two radii of the path's end.
  const bool last = a->ncorners == 1 && (a->cornerFlags[0] & DT_STRAIGHTPATH_END);
  const float slow = radius * 2;
  const float scale = last ? std::min(d, slow) / slow : 1.0f;
  const Vec3 v = to * (speed_ * scale / d);
  a->dvel[0] = v.x;
  a->dvel[1] = v.y;
  a->dvel[2] = v.z;
}

void NavAgent::RequestTarget() {
  dtCrowd* crowd = service_ ? service_->crowd() : nullptr;
  if (!crowd || index_ < 0) return;
  const float target[3] = {destination_.x, destination_.y, destination_.z};
  dtPolyRef ref = 0;
  float nearest[3];
  const dtQueryFilter* filter = crowd->getFilter(0);
  dtNavMeshQuery* query = service_->mesh() ? service_->mesh()->query() : nullptr;
  if (!query) return;
  query->findNearestPoly(target, kFindExtents, filter, &ref, nearest);
  if (!ref) return;
  repath_ = false;
  dtCrowdAgent* a = crowd->getEditableAgent(index_);
  // The whole path is found here rather than by the crowd's queue, which hands an agent a
  // first stretch at once and the rest frames later: the agent would walk that stretch
  // while its path is still pending (and its walker, waiting for the path, stands still).
  // The crowd keeps at most 256 polygons of path (and Detour asserts when a path fills them):
  // a destination further away (or past what one search reaches) is approached through the
  // end of a path of at most kMaxLeg polygons; the walker goes on from there when it arrives.
  dtPolyRef path[kMaxLeg];
  int count = 0;
  const dtPolyRef from = a->corridor.getFirstPoly();
  const dtStatus status =
      from ? query->findPath(from, ref, a->npos, nearest, filter, path, &count, kMaxLeg)
           : DT_FAILURE;
  if (dtStatusFailed(status) || count == 0) {
    crowd->requestMoveTarget(index_, ref, nearest);
    return;
  }
  const bool partial = path[count - 1] != ref;
  if (partial) {
    ref = path[count - 1];
    float on[3];
    if (dtStatusFailed(query->closestPointOnPoly(ref, nearest, on, nullptr))) return;
    std::copy(on, on + 3, nearest);
  }
  a->corridor.setCorridor(nearest, path, count);
  a->boundary.reset();
  a->partial = partial;
  a->targetRef = ref;
  std::copy(nearest, nearest + 3, a->targetPos);
  a->targetPathqRef = DT_PATHQ_INVALID;
  a->targetReplan = false;
  a->targetReplanTime = 0;
  a->targetState = DT_CROWDAGENT_TARGET_VALID;
  a->ncorners = a->corridor.findCorners(a->cornerVerts, a->cornerFlags, a->cornerPolys,
                                        DT_CROWDAGENT_MAX_CORNERS, query, filter);
  if (!held_) PrimeSteering();
}

void NavAgent::set_speed(float v) {
  speed_ = std::max(0.0f, v);
  dtCrowd* crowd = service_ ? service_->crowd() : nullptr;
  if (!crowd || index_ < 0) return;
  dtCrowdAgentParams p = crowd->getAgent(index_)->params;
  p.maxSpeed = stopped_ ? 0 : speed_;
  crowd->updateAgentParameters(index_, &p);
}

void NavAgent::set_isStopped(bool stopped) {
  if (stopped == stopped_) return;
  stopped_ = stopped;
  dtCrowd* crowd = service_ ? service_->crowd() : nullptr;
  if (!crowd || index_ < 0) return;
  set_speed(speed_);
  if (stopped_) {
    Hold(true);
    return;
  }
  // The path was kept: only a destination set while stopped, or a path never found (or
  // lost), is looked for again.
  if (has_destination_ && (repath_ || (!hasPath() && !pathPending()))) RequestTarget();
  if (!arrived_) Hold(false);
}

bool NavAgent::SetDestination(Vec3 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
    return false;
  destination_ = target;
  has_destination_ = true;
  arrived_ = false;
  // A stopped agent looks for its path when it is released: a walker that stands may be
  // given a new destination every frame.
  if (stopped_) {
    repath_ = true;
    return true;
  }
  RequestTarget();
  Hold(false);
  return true;
}

bool NavAgent::pathPending() const {
  if (!service_ || !service_->crowd() || index_ < 0 || stopped_) return false;
  const auto s = service_->crowd()->getAgent(index_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavAgent::hasPath() const {
  if (!service_ || !service_->crowd() || index_ < 0) return false;
  return service_->crowd()->getAgent(index_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

Vec3 NavAgent::desiredVelocity() const {
  if (!hasPath() || stopped_ || arrived_) return {0, 0, 0};
  return V(service_->crowd()->getAgent(index_)->dvel);
}

Vec3 NavAgent::velocity() const {
  if (!service_ || !service_->crowd() || index_ < 0) return {0, 0, 0};
  return V(service_->crowd()->getAgent(index_)->vel);
}

float NavAgent::remainingDistance() const {
  if (!hasPath()) return 0;
  const dtCrowdAgent* a = service_->crowd()->getAgent(index_);
  Vec3 from = V(a->npos);
  float d = 0;
  for (int i = 0; i < a->ncorners; ++i) {
    const Vec3 corner = V(&a->cornerVerts[i * 3]);
    d += glm::length(corner - from);
    from = corner;
  }
  const bool reaches_end =
      a->ncorners > 0 && (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!reaches_end) d += glm::length(V(a->targetPos) - from);
  return d;
}

}  // namespace zv
