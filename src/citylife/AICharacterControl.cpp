/*
 * Runs one city pedestrian: it wanders between random points of the navigation mesh, pauses for
 * small actions or talk, reacts to vehicles nearby, and falls or dies when one hits it. Start
 * looks up the parts it needs and launches the routines that choose actions; these stop the agent
 * and set action_timer, and Update counts that down and sets the agent walking again. The routines
 * consult the flags fear, talk_mode and human_action before starting something new. Die switches
 * the walking parts off and lets the limbs fall, so OnReuse has to restore whatever Die or a fall
 * changed before the same object walks again.
 */
#include "citylife/AICharacterControl.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/carkit/character_mover.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/readable_fields.h"
#include "platform/nav/nav_agents.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace zv::game {

namespace {

// Slot 0 is a blank that is never drawn: whole-number ranges leave out their upper end, so
// Range(1, 5) gives 1 to 4. A longer table needs a wider range in Check_near_objects.
constexpr const char* kGestures[5] = {"", "hello_anim01", "talk_no_anim", "angry1_anim",
                                      "angry2_anim"};
constexpr const char* kTalks[9] = {"",
                                   "talk_anim01",
                                   "talk_anim02",
                                   "talk_anim03",
                                   "talk_anim04",
                                   "talk_anim05",
                                   "talk_anim06",
                                   "talk_anim07",
                                   "talk_anim08"};

// Depth-first, the object itself before its children. The result may be null, which is why uses of
// agent are guarded.
NavAgent* FindAgent(GameObject& o) {
  if (auto* a = o.GetComponent<NavAgent>()) return a;
  for (GameObject* c : o.children()) {
    if (NavAgent* a = FindAgent(*c)) return a;
  }
  return nullptr;
}

template <class F>
void ForEachInHierarchy(GameObject& o, const F& f) {
  f(o);
  for (GameObject* c : o.children()) ForEachInHierarchy(*c, f);
}

}  // namespace

void AICharacterControl::Start() {
  GameObject& o = *gameObject();
  agent = FindAgent(o);
  character = o.GetComponent<CharacterMover>();
  m_Animator = o.GetComponent<Animator>();
  if (agent) {
    // The agent moves the object but does not turn it; otherwise it would work against the LookAt
    // in Update.
    agent->updateRotation = false;
    agent->updatePosition = true;
    // Kept because a fall raises the agent's speed, and OnReuse needs the original value.
    walk_speed_ = agent->speed();
  }
  // Die overwrites both of these settings on the outer body, so they are remembered for OnReuse.
  if (const auto* body = o.GetComponent<RigidBody>()) kinematic_ = body->isKinematic;
  if (const auto* collider = o.GetComponent<Collider>()) trigger_ = collider->is_trigger;
  limb_rest_.clear();
  if (GameObject* root = playerRoot.get()) {
    // Only limbs with a rigid body are recorded, since those are the ones the ragdoll displaces.
    // The pose has to be taken before any death.
    ForEachInHierarchy(*root, [this](GameObject& limb) {
      if (!limb.GetComponent<RigidBody>()) return;
      const Transform& t = limb.transform();
      limb_rest_.push_back({&limb, t.local_position(), t.local_rotation()});
    });
  }
  // Made here, on the frame the copy starts, so that taking one out mid-walk builds nothing.
  phone_ = MakeHeld(phone_pref, {-0.155f, -0.07f, -0.02f}, {106.64f, -39.765f, 70.457f});
  bottle_ = MakeHeld(bootle_pref, {-0.124f, 0.056f, 0.205f}, {144.65f, -5.481f, -14.55f});
  near_car = false;
  StartRoutines();
}

void AICharacterControl::StartRoutines() {
  StartCoroutine(Check_near_objects(), "Check_near_objects");
  StartCoroutine(Random_agent_action(), "Random_agent_action");
  StartCoroutine(Random_agent_action_podbor(), "Random_agent_action_podbor");
  action_timer = 0;
  weakness = false;
  // A talker stands still until one of the timers in Update releases the agent. OnReuse clears
  // talk_mode first, so a reused pedestrian starts out walking.
  if (talk_mode) {
    StopAgent();
    StartCoroutine(Talk_mode_active(), "Talk_mode_active");
  }
  human_action = false;
}

void AICharacterControl::OnReuse() {
  GameObject& o = *gameObject();
  // Hiding stopped its routines; a death also stopped its calls and disabled what walks it.
  StopAllCoroutines();
  CancelInvoke();
  set_enabled(true);
  if (auto* body = o.GetComponent<RigidBody>()) body->SetKinematic(kinematic_);
  if (auto* collider = o.GetComponent<Collider>()) collider->is_trigger = trigger_;
  // The limbs must be kinematic again before their poses are written back, or physics would go on
  // moving them.
  DisableRagdoll(false);
  for (const LimbRest& rest : limb_rest_) {
    rest.limb->transform().set_local_position(rest.position);
    rest.limb->transform().set_local_rotation(rest.rotation);
  }
  if (m_Animator) {
    m_Animator->ResetStates();
    m_Animator->set_enabled(true);
  }
  if (character) character->set_enabled(true);
  if (agent) {
    agent->set_isStopped(false);
    agent->set_speed(walk_speed_);
    agent->set_enabled(true);  // back in the crowd where it now stands
  }
  if (auto* source = o.GetComponent<AudioSource>()) source->Stop();
  // A routine stopped halfway never reached the line that puts its item away, so both are hidden
  // here whatever was going on.
  Show(phone_, false);
  Show(bottle_, false);
  this_my_phone = {};
  this_my_bootle = {};
  near_car = false;
  near_auto = {};
  action_timer = 0;
  reaction_pause_timer = 0;
  fear = false;
  weakness = false;
  human_action = false;
  talk_mode = false;
  talk_timer = 0;
  random_action_nearcar2 = 0;
  random_talk = 0;
  StartRoutines();
}

void AICharacterControl::StopAgent() {
  if (agent) agent->set_isStopped(true);
}

void AICharacterControl::ReleaseAgent() {
  if (agent) agent->set_isStopped(false);
}

// Sets one side of a flag only. Callers that want a single play raise it, wait a moment so the
// animator sees it, then lower it; phone_look instead stays up for the whole action.
void AICharacterControl::Pulse(const char* flag, bool up) {
  if (m_Animator) m_Animator->SetBool(flag, up);
}

void AICharacterControl::Update() {
  const float dt = delta_time();
  if (action_timer > 0) {
    action_timer -= dt;
    if (near_car) {
      if (GameObject* car = near_auto.get()) transform().LookAt(car->transform().position());
    }
    // The last tenth of a second counts as the end, so an action set to 5 lasts about 4.9 s.
    // Zeroing the timer makes this clean-up run once per action.
    if (action_timer <= 0.1f) {
      ReleaseAgent();
      Pulse("phone_look", false);
      Show(this_my_phone, false);
      this_my_phone = {};
      near_car = false;
      human_action = false;
      action_timer = 0;
    }
  }
  if (talk_timer > 0) {
    talk_timer -= dt;
    // talk_stop is raised at 0.2 s left and lowered at 0.1 s left, which gives the animator about
    // a tenth of a second to notice it.
    if (talk_timer <= 0.2f) {
      ReleaseAgent();
      Pulse("talk_stop", true);
      if (talk_timer <= 0.1f) {
        Pulse("talk_stop", false);
        talk_mode = false;
        talk_timer = 0;
      }
    }
  }
  if (reaction_pause_timer > 0) reaction_pause_timer -= dt;
  if (!agent || !agent->IsActiveAndEnabled()) return;
  // The timers above run even without a usable agent; from here on a live agent with a finished
  // path is required.
  if (agent->pathPending()) return;
  MuckAbout();
  if (character) {
    character->Move(agent->remainingDistance() > agent->stoppingDistance
                        ? agent->desiredVelocity() * 0.5f
                        : Vec3(0, 0, 0),
                    false, false);
  }
}

// The test is on the speed the agent wants, not on distance to the goal. Relies on Update having
// checked that agent is not null.
void AICharacterControl::MuckAbout() {
  if (glm::length(agent->desiredVelocity()) < 0.1f) agent->SetDestination(GetRandomTargetPoint());
}

Vec3 AICharacterControl::GetRandomTargetPoint() {
  const NavMesh* mesh = NavService::Of(engine()).mesh();
  if (!mesh) return transform().position();
  // A negative boundsSize means the mesh has not been measured yet. The vertices are walked once,
  // and the box is then kept for later draws.
  if (boundsSize < 0) {
    const float inf = std::numeric_limits<float>::infinity();
    minBoundsPoint = {inf, inf, inf};
    maxBoundsPoint = {-inf, -inf, -inf};
    for (const Vec3& v : mesh->vertices()) {
      minBoundsPoint = glm::min(minBoundsPoint, v);
      maxBoundsPoint = glm::max(maxBoundsPoint, v);
    }
    boundsSize = glm::length(maxBoundsPoint - minBoundsPoint);
  }
  const float x = random().Range(minBoundsPoint.x, maxBoundsPoint.x);
  const float y = random().Range(minBoundsPoint.y, maxBoundsPoint.y);
  const float z = random().Range(minBoundsPoint.z, maxBoundsPoint.z);
  // A miss leaves the pedestrian where it is: a later frame draws again.
  Vec3 hit = transform().position();
  // The reach is a hundredth of the box's diagonal: a flat box of 300 by 400 has a diagonal of
  // 500, so the mesh is sought within 5 of the drawn point.
  mesh->SamplePosition({x, y, z}, boundsSize / 100, kNavMaskWalk, &hit);
  return hit;
}

GameObject* AICharacterControl::findNearObject(std::string_view tagName) {
  // Walked in place, not copied: the city's traffic makes the list long, and the search runs
  // every few seconds for every pedestrian. The visitor captures one pointer, so it never
  // allocates.
  struct Search {
    AICharacterControl* self;
    Vec3 here;
    float best_d;
    GameObject* best;
  } search{this, transform().position(), std::numeric_limits<float>::infinity(), nullptr};
  scene().VisitWithTag(tagName, [s = &search](GameObject* o) {
    const float d = Distance(s->here, o->transform().position());
    if (d < s->best_d) {
      s->best_d = d;
      s->best = o;
      // Also leaves the nearest object in near_auto, which Update turns towards. When nothing
      // carries the tag, near_auto keeps its earlier value.
      s->self->near_auto = o;
    }
    return false;
  });
  return search.best;
}

Routine AICharacterControl::Check_near_objects() {
  while (true) {
    // None of the routines lowers fear, so after a fall this quicker branch runs until OnReuse. A
    // close car causes only a brief halt, about 0.2 s of the 0.3 set.
    if (fear) {
      co_await WaitSeconds{1};
      GameObject* car = findNearObject("Vehicle");
      if (car && Distance(transform().position(), car->transform().position()) < kFrightDistance) {
        StopAgent();
        action_timer = 0.3f;
      }
      continue;
    }
    co_await WaitSeconds{2.5};
    if (talk_mode || human_action) continue;
    GameObject* car = findNearObject("Vehicle");
    if (!car || Distance(transform().position(), car->transform().position()) >= kCalmDistance)
      continue;
    StopAgent();
    near_car = true;
    const int roll = random().Range(0, 100);
    // The roll is 0 to 99, so 81 to 99 pass: 19 in 100. fear is tested again because a hit may
    // have come during the wait above.
    if (reaction_pause_timer <= 0 && roll > 80 && !fear) {
      random_action_nearcar2 = random().Range(1, 5);
      const char* flag = kGestures[random_action_nearcar2];
      Pulse(flag, true);
      co_await WaitSeconds{0.1};
      Pulse(flag, false);
      action_timer = random().Range(3.5f, 5.0f);
      reaction_pause_timer = 10;
    } else {
      // Without a gesture the pedestrian just stops and faces the car, for roughly 0.1 to 0.4 s
      // once the final tenth is taken off.
      action_timer = random().Range(0.2f, 0.5f);
    }
  }
}

// Returns null when the prefab or the hand is missing; Show accepts that, so the action then plays
// without its item.
GameObject* AICharacterControl::MakeHeld(const PrefabRef& what, Vec3 local_position,
                                         Vec3 local_euler) {
  GameObject* hand = my_right_hand.get();
  if (!what || !hand) return nullptr;
  GameObject* copy =
      scene().Instantiate(*what, hand->transform().position(), hand->transform().rotation());
  copy->SetParent(hand);
  // These values are relative to the hand, so they can only be set after the parenting.
  copy->transform().set_local_position(local_position);
  copy->transform().set_local_euler_angles(local_euler);
  copy->SetActive(false);
  return copy;
}

GameObject* AICharacterControl::Show(const ObjectRef& item, bool shown) {
  GameObject* o = item.get();
  if (o) o->SetActive(shown);
  return o;
}

Routine AICharacterControl::Random_agent_action() {
  while (true) {
    co_await WaitSeconds{6.5};
    // The number is drawn before the flags are tested, so each pass uses up one draw even when
    // nothing may start.
    if (random().Range(0, 100) >= 30 || fear || talk_mode || human_action) continue;
    human_action = true;
    if (random().Range(1, 3) == 1) {
      StopAgent();
      action_timer = static_cast<float>(random().Range(4, 20));
      Pulse("phone_look", true);
      // this_my_phone is filled only while the phone is out; Update hides the phone through it
      // when the timer ends.
      this_my_phone = Show(phone_, true);
    } else {
      StopAgent();
      action_timer = 5;
      Pulse("drink", true);
      co_await WaitSeconds{0.1};
      Pulse("drink", false);
      this_my_bootle = Show(bottle_, true);
      // The bottle goes away 0.1 + 4.5 = 4.6 s after the start, shortly before the timer of 5
      // releases the agent at about 4.9 s.
      co_await WaitSeconds{4.5};
      Show(this_my_bootle, false);
      this_my_bootle = {};
    }
  }
}

Routine AICharacterControl::Random_agent_action_podbor() {
  while (true) {
    co_await WaitSeconds{11};
    if (random().Range(0, 100) < 7 && !fear && !talk_mode) {
      StopAgent();
      action_timer = random().Range(1.7f, 4.0f);
      Pulse("podbor", true);
      co_await WaitSeconds{0.2};
      Pulse("podbor", false);
    }
  }
}

Routine AICharacterControl::Talk_mode_active() {
  co_await WaitSeconds{0.1};
  random_talk = random().Range(1, 9);
  Pulse(kTalks[random_talk], true);
  co_await WaitSeconds{0.3};
  Pulse(kTalks[random_talk], false);
}

void AICharacterControl::OnCollisionEnter(const Collision& collision) {
  const bool vehicle = collision.tag == "Vehicle";
  // Something without a rigid body counts as speed 0 and so can neither knock down nor kill.
  const float speed = collision.rigidbody ? glm::length(collision.velocity) : 0;
  if (vehicle && speed > kFallSpeed) StartCoroutine(agent_padenie_car(), "agent_padenie_car");
  // One hit may pass both tests; Die then stops the fall routine started just above.
  if (vehicle && ((weakness && speed > kWeakDeathSpeed) || speed > kDeathSpeed)) Die();
}

Routine AICharacterControl::agent_padenie_car() {
  StopAgent();
  // This speed outlasts the fall: once action_timer releases the agent, it moves on at 5 until
  // OnReuse restores walk_speed_.
  if (agent) agent->set_speed(5);
  fear = true;
  action_timer = 3;
  StartCoroutine(padenie_weakness(), "padenie_weakness");
  Pulse("phone_look", false);
  Pulse("padenie", true);
  co_await WaitSeconds{0.2};
  Pulse("padenie", false);
}

// Weakness lasts from 0.4 s to 2.7 s after the fall begins. The delay keeps the first impact from
// counting as the second: a hit 1 s later is judged by kWeakDeathSpeed, one 3 s later by
// kDeathSpeed.
Routine AICharacterControl::padenie_weakness() {
  co_await WaitSeconds{0.4};
  weakness = true;
  co_await WaitSeconds{2.3};
  weakness = false;
}

void AICharacterControl::Die() {
  GameObject& o = *gameObject();
  // The behaviour ends here: nothing of it runs again (its routines and calls stop now).
  set_enabled(false);
  StopAllCoroutines();
  CancelInvoke();
  if (auto* body = o.GetComponent<RigidBody>()) body->SetKinematic(true);
  if (auto* collider = o.GetComponent<Collider>()) collider->is_trigger = true;
  // The animator has to stop before the limbs are freed, or it would keep posing them against the
  // physics.
  if (m_Animator) m_Animator->set_enabled(false);
  if (agent) agent->LeaveCrowd();
  if (character) character->set_enabled(false);
  DisableRagdoll(true);
  if (auto* source = o.GetComponent<AudioSource>(); source && !deathSoundClips.empty()) {
    source->clip = deathSoundClips[size_t(random().Range(0, int(deathSoundClips.size())))];
    source->Play();
  }
  TrafficSpawner::Remove(o, kBodyLifeAfterDeath);
}

// The argument reads opposite to the name: true frees the limbs and enables their colliders, false
// freezes them and disables the colliders. Does nothing without a playerRoot.
void AICharacterControl::DisableRagdoll(bool active) {
  GameObject* root = playerRoot.get();
  if (!root) return;
  ForEachInHierarchy(*root, [active](GameObject& limb) {
    if (auto* body = limb.GetComponent<RigidBody>()) body->SetKinematic(!active);
    // Goes through the whole component list because a limb may carry several colliders.
    for (const auto& c : limb.components()) {
      if (auto* collider = dynamic_cast<Collider*>(c.get())) collider->set_enabled(active);
    }
  });
}

const FieldTable* AICharacterControl::readable_fields() const {
  // Built on the first call and shared by every pedestrian, so entries receive the component to
  // read instead of capturing one.
  static const FieldTable kFields = {
      ZV_FIELD(AICharacterControl, near_car),
      ZV_FIELD(AICharacterControl, near_auto),
      ZV_FIELD(AICharacterControl, action_timer),
      ZV_FIELD(AICharacterControl, reaction_pause_timer),
      ZV_FIELD(AICharacterControl, fear),
      ZV_FIELD(AICharacterControl, weakness),
      ZV_FIELD(AICharacterControl, human_action),
      ZV_FIELD(AICharacterControl, talk_mode),
      ZV_FIELD(AICharacterControl, talk_timer),
      ZV_FIELD(AICharacterControl, boundsSize),
      ZV_FIELD(AICharacterControl, minBoundsPoint),
      ZV_FIELD(AICharacterControl, maxBoundsPoint),
      ZV_FIELD(AICharacterControl, this_my_phone),
      ZV_FIELD(AICharacterControl, this_my_bootle),
      ZV_FIELD(AICharacterControl, random_action_nearcar2),
      ZV_FIELD(AICharacterControl, random_talk),
      // The agent's own state, read through the behaviour that drives it ("none" before the
      // first frame has found the agent).
      {"agent.isStopped",
       [](const Component& c) {
         const NavAgent* a = static_cast<const AICharacterControl&>(c).agent;
         return a ? FieldText(a->isStopped()) : std::string("none");
       }},
      {"agent.speed",
       [](const Component& c) {
         const NavAgent* a = static_cast<const AICharacterControl&>(c).agent;
         return a ? FieldText(a->speed()) : std::string("none");
       }},
      {"agent.remainingDistance",
       [](const Component& c) {
         const NavAgent* a = static_cast<const AICharacterControl&>(c).agent;
         return a ? FieldText(a->remainingDistance()) : std::string("none");
       }},
  };
  return &kFields;
}

}  // namespace zv::game
