/*
 * Creates, finds, starts, updates and destroys the objects of a scene. An object lives in a
 * reusable slot whose generation rises when it is destroyed, so the scene-order, name and tag
 * lists can keep stale entries that resolve to null until they are compacted. A new component
 * joins the per-frame lists and the start queue, gets Awake at once or when the outermost
 * BuildScope closes, and gets Start from RunStarts. Destroy only marks and queues; DestroyPending
 * tears objects down through DestroyNow, and DropDestroyed then frees their memory.
 */
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace zv {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { Clear(); }

// Only the outermost scope wakes components: with two scopes open, the depth goes from 2 to 1 and
// returns, then from 1 to 0 and walks the list. The walk goes by index because Awake can grow the
// list.
Scene::BuildScope::~BuildScope() {
  if (--scene_.build_depth_ > 0) return;
  // Awake may add components or objects; those wake in this same loop.
  for (size_t i = 0; i < scene_.pending_awake_.size(); ++i) {
    Component* c = scene_.pending_awake_[i];
    if (!c->awoken_ && !c->gameObject()->dead_) {
      // Set before the call because the depth is already 0 here: an Instantiate inside Awake
      // closes its own outermost scope, walks this list from the start and must not wake this
      // component again.
      c->awoken_ = true;
      c->Awake();
    }
  }
  scene_.pending_awake_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  // A reused slot carries the generation DestroyNow raised: if slot 5 was freed at generation 1,
  // the new object is {5, 2} and old {5, 1} entries still resolve to null.
  s.object = std::make_unique<GameObject>(this, std::move(name), slot, s.generation);
  GameObject* o = s.object.get();
  o->serial_ = next_serial_++;
  objects_.push_back({slot, s.generation});
  Index(*o);
  if (parent) o->SetParent(parent, false);
  return o;
}

void Scene::AddTo(ObjectIndex& index, const std::string& key, GameObject& o) {
  auto it = index.find(key);
  if (it == index.end()) it = index.emplace(key, IndexList{}).first;
  auto& list = it->second.objects;
  // New objects go last; a renamed one goes to its place in scene order.
  auto at = list.end();
  // Walks back past higher serials and dead entries. With serials 3, 7, dead, 12, adding 9 stops
  // at 7 and gives 3, 7, 9, dead, 12.
  while (at != list.begin()) {
    const GameObject* before = Resolve(*(at - 1));
    if (before && before->serial() < o.serial()) break;
    --at;
  }
  list.insert(at, {o.slot(), o.generation()});
}

void Scene::RemoveFrom(ObjectIndex& index, const std::string& key, const GameObject& o) {
  auto it = index.find(key);
  if (it == index.end()) return;
  auto& list = it->second.objects;
  // Searched from the end: objects renamed or retagged are most often the newest.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].slot == o.slot() && list[i].generation == o.generation()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (list.empty()) index.erase(it);
}

void Scene::MarkDead(ObjectIndex& index, const std::string& key) {
  auto it = index.find(key);
  if (it == index.end()) return;
  IndexList& list = it->second;
  // Tidied once half of it is dead: paid for by the deaths since the last time.
  if (++list.dead * 2 < list.objects.size()) return;
  // The generation must be raised before this runs, or the entry just counted as dead would
  // survive. In a list of 5, the first two deaths return above (2 and 4 are below 5) and the third
  // compacts.
  std::erase_if(list.objects, [this](const Entry& e) { return !Resolve(e); });
  list.dead = 0;
  if (list.objects.empty()) index.erase(it);
}

const Scene::IndexList* Scene::Lookup(const ObjectIndex& index, std::string_view key) {
  auto it = index.find(key);
  return it == index.end() ? nullptr : &it->second;
}

namespace {
constexpr std::string_view kUntagged = "Untagged";
}  // namespace

void Scene::IndexTag(GameObject& o) {
  if (o.tag() != kUntagged) AddTo(tags_, o.tag(), o);
}

void Scene::UnindexTag(GameObject& o) {
  if (o.tag() != kUntagged) RemoveFrom(tags_, o.tag(), o);
}

GameObject* Scene::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
  // The scope closes on return, after the pose is set, so Awake sees the final position and
  // rotation.
  BuildScope scope(*this);
  GameObject* root = CreateObject(prefab.name, parent);
  if (prefab.build) prefab.build(*root);
  root->transform().set_position(position);
  root->transform().set_rotation(rotation);
  return root;
}

GameObject* Scene::InstantiateNumbered(const Prefab& prefab, const Vec3& position,
                                       const Quat& rotation) {
  GameObject* copy = Instantiate(prefab, position, rotation);
  // All templates share the counter, so copies of A, B and A become A_1, B_2 and A_3. Without an
  // outer build scope, Awake has already run under the plain name.
  copy->set_name(prefab.name + "_" + std::to_string(++numbered_copies_));
  return copy;
}

void Scene::OnComponentAdded(Component* c, bool updates, bool fixed, bool late) {
  if (updates) updaters_.push_back(c);
  if (fixed) fixed_updaters_.push_back(c);
  if (late) late_updaters_.push_back(c);
  QueueStart(c);
  if (build_depth_ > 0) {
    pending_awake_.push_back(c);
  } else {
    c->awoken_ = true;
    c->Awake();
  }
}

void Scene::Destroy(GameObject* object, double delay) {
  if (!object || object->destroy_pending_) return;
  if (delay > 0) {
    ObjectRef ref(object);
    // The reference is also passed as the owner, so the call is dropped if the object goes before
    // the delay is up. destroy_pending_ stays unset meanwhile, so an earlier Destroy still takes
    // effect.
    engine_.scheduler().CallLater(delay, ref, [this, ref] { Destroy(ref.get()); });
    return;
  }
  object->destroy_pending_ = true;
  for (auto& c : object->components_) c->RefreshRunnable();
  to_destroy_.push_back(object);
  if (object->watched()) NoteChanged(*object);
}

void Scene::NoteChanged(GameObject& o) {
  if (o.change_noted_) return;
  o.change_noted_ = true;
  changed_.emplace_back(&o);
}

void Scene::TakeChanged(std::vector<ObjectRef>& out) {
  out.clear();
  out.swap(changed_);
  for (const ObjectRef& r : out) {
    if (GameObject* o = r.get()) o->change_noted_ = false;
  }
}

namespace {
// Compares from the last part upward through the parents. Nothing above the first part is checked,
// so "A/B" also matches a B at X/A/B.
bool PathMatches(const GameObject* o, const std::vector<std::string_view>& parts) {
  for (size_t i = parts.size(); i-- > 0;) {
    if (!o || o->name() != parts[i]) return false;
    o = o->parent();
  }
  return true;
}

// Returns views into `path`, valid only while its characters are. There is always at least one
// part, which Find relies on for back().
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}
}  // namespace

GameObject* Scene::Find(std::string_view name_or_path) const {
  // The whole string is tried as a name first, so an object with a slash in its own name can be
  // found. Inactive objects count here, unlike in the tag lookups.
  if (const IndexList* named = Lookup(names_, name_or_path)) {
    for (const Entry& e : named->objects) {
      GameObject* o = Resolve(e);
      if (o && !o->destroy_pending_) return o;
    }
  }
  if (name_or_path.find('/') == std::string_view::npos) return nullptr;
  // A path: the candidates are the objects named like its last segment.
  const auto parts = SplitPath(name_or_path);
  const IndexList* last = Lookup(names_, parts.back());
  if (!last) return nullptr;
  for (const Entry& e : last->objects) {
    GameObject* o = Resolve(e);
    if (o && !o->destroy_pending_ && PathMatches(o, parts)) return o;
  }
  return nullptr;
}

namespace {
template <class Visit>
void WalkTagged(const ObjectTable& table, const LiveObjects& all,
                const std::vector<ObjectTable::Entry>* tagged, std::string_view tag, Visit visit) {
  auto take = [&](GameObject* o) {
    return o && !o->destroy_pending() && o->tag() == tag && o->activeInHierarchy() && visit(o);
  };
  if (tagged) {
    for (const ObjectTable::Entry& e : *tagged) {
      if (take(table.Resolve(e))) return;
    }
    return;
  }
  // A missing list means no live object has the tag, except for "Untagged", which is not indexed
  // and needs the scan over the whole scene.
  if (tag != kUntagged) return;
  for (GameObject* o : all) {
    if (take(o)) return;
  }
}
}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
  const IndexList* tagged = Lookup(tags_, tag);
  GameObject* found = nullptr;
  WalkTagged(*this, objects(), tagged ? &tagged->objects : nullptr, tag, [&](GameObject* o) {
    found = o;
    return true;
  });
  return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  const IndexList* tagged = Lookup(tags_, tag);
  std::vector<GameObject*> out;
  WalkTagged(*this, objects(), tagged ? &tagged->objects : nullptr, tag, [&](GameObject* o) {
    out.push_back(o);
    return false;
  });
  return out;
}

void Scene::VisitWithTag(std::string_view tag,
                         const std::function<bool(GameObject*)>& visit) const {
  const IndexList* tagged = Lookup(tags_, tag);
  WalkTagged(*this, objects(), tagged ? &tagged->objects : nullptr, tag, visit);
}

std::vector<GameObject*> Scene::FindAll(std::string_view name) const {
  std::vector<GameObject*> out;
  if (const IndexList* named = Lookup(names_, name)) {
    for (const Entry& e : named->objects) {
      GameObject* o = Resolve(e);
      if (o && !o->destroy_pending_) out.push_back(o);
    }
  }
  return out;
}

std::string Scene::ConsoleName(const GameObject& object) const {
  // The first object with a shared name also gets the plain name, since Find returns that one;
  // later ones get their path.
  return Find(object.name()) == &object ? object.name() : object.Path();
}

void Scene::QueueStart(Component* c) {
  if (c->started_ || c->start_queued_) return;
  c->start_queued_ = true;
  pending_start_.push_back(c);
}

void Scene::RunStarts() {
  const size_t n = pending_start_.size();
  size_t keep = 0;
  for (size_t i = 0; i < n; ++i) {
    Component* c = pending_start_[i];
    if (c->object_->destroy_pending_) {
      if (!c->object_->dead_) pending_start_[keep++] = c;  // dropped with the destroyed otherwise
      continue;
    }
    // Cleared before the check so that QueueStart accepts the component again if it is not active
    // now.
    c->start_queued_ = false;
    if (c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->RefreshRunnable();
      c->Start();
    }
    // Otherwise it is parked: RefreshRunnable queues it again once it is shown and enabled,
    // so hidden components cost nothing per frame while they wait.
  }
  // Components added during these Starts were appended after n; keep them for next frame.
  std::move(pending_start_.begin() + static_cast<std::ptrdiff_t>(n), pending_start_.end(),
            pending_start_.begin() + static_cast<std::ptrdiff_t>(keep));
  // With n 3, keep 1 and two components added meanwhile, entries 3 and 4 move to 1 and 2 and the
  // size becomes 1 + 2 = 3.
  pending_start_.resize(keep + (pending_start_.size() - n));
}

namespace {
template <class Fn>
void WalkStarted(std::vector<Component*>& list, Fn fn) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Read at each component's turn, so one that an earlier callback made not runnable is skipped
    // in this same walk.
    if (c->runnable()) fn(c);
  }
}
}  // namespace

void Scene::RunUpdates() {
  WalkStarted(updaters_, [](Component* c) { c->Update(); });
}
void Scene::RunFixedUpdates() {
  WalkStarted(fixed_updaters_, [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunLateUpdates() {
  WalkStarted(late_updaters_, [](Component* c) { c->LateUpdate(); });
}

void Scene::ForEachComponent(const std::function<void(Component&)>& fn) const {
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = Resolve(objects_[i]);
    if (!o || o->dead_) continue;
    for (size_t k = 0; k < o->components().size(); ++k) fn(*o->components()[k]);
  }
}

void Scene::DestroyNow(GameObject* object) {
  // Set first, so a Destroy on this object from its own OnDestroy is ignored. Children go before
  // their parent, and the loop ends only because each recursive call removes the child from its
  // parent's list.
  object->destroy_pending_ = true;
  while (!object->children().empty()) DestroyNow(object->children().back());
  for (auto& c : object->components_) {
    c->StopAllCoroutines();
    c->CancelInvoke();
    c->OnDestroy();
  }
  if (GameObject* p = object->parent()) std::erase(p->transform_.children_, object);
  object->transform_.parent_ = nullptr;
  object->dead_ = true;
  // The memory stays in the graveyard until the per-frame lists have let go of it.
  Slot& s = slots_[object->slot_];
  // Raised after OnDestroy, so the object still resolves during it, and before MarkDead, which
  // recognises dead entries by it.
  ++s.generation;
  free_slots_.push_back(object->slot_);
  graveyard_.push_back(std::move(s.object));
  ++dead_entries_;
  MarkDead(names_, object->name());
  if (object->tag() != kUntagged) MarkDead(tags_, object->tag());
}

void Scene::DestroyPending() {
  // Destroying may mark more objects (OnDestroy of one destroying another); loop until done.
  while (!to_destroy_.empty()) {
    // References are taken before anything is destroyed: with a parent and its child both queued,
    // destroying the parent takes the child along, and the child's reference then gives null
    // instead of a second teardown.
    destroy_batch_.assign(to_destroy_.begin(), to_destroy_.end());
    to_destroy_.clear();
    for (size_t i = 0; i < destroy_batch_.size(); ++i) {
      if (GameObject* o = destroy_batch_[i].get()) DestroyNow(o);
    }
  }
  destroy_batch_.clear();
  DropDestroyed();
}

void Scene::DropDestroyed() {
  if (graveyard_.empty()) return;
  // The per-frame lists hold components, so they let go before the memory goes; each is
  // walked every frame anyway, so tidying them costs no more than a frame of them.
  auto dead = [](Component* c) { return c->gameObject()->dead_; };
  std::erase_if(updaters_, dead);
  std::erase_if(fixed_updaters_, dead);
  std::erase_if(late_updaters_, dead);
  std::erase_if(pending_start_, dead);
  std::erase_if(pending_awake_, dead);
  graveyard_.clear();
  // The scene-order list reads through the table, so its dead entries wait until they are
  // half of it: the walk is paid for by the destructions before it.
  constexpr size_t kFewDead = 64;
  // With 200 entries and no new ones, the list is compacted at 100 dead; with 100 entries it waits
  // for 64.
  if (dead_entries_ >= kFewDead && dead_entries_ * 2 >= objects_.size()) {
    std::erase_if(objects_, [this](const Entry& e) { return !Resolve(e); });
    dead_entries_ = 0;
  }
}

void Scene::Clear() {
  // Only roots are collected, since DestroyNow takes the children along; listing a child as well
  // would destroy it twice.
  const std::vector<GameObject*> roots = [&] {
    std::vector<GameObject*> r;
    for (GameObject* o : objects()) {
      if (!o->parent()) r.push_back(o);
    }
    return r;
  }();
  for (GameObject* o : roots) DestroyNow(o);
  to_destroy_.clear();
  DropDestroyed();
  // DropDestroyed leaves fewer than 64 dead entries in place, so the rest goes here together with
  // the count. Slots keep their generations, so older entries held elsewhere still resolve to
  // null.
  objects_.clear();
  dead_entries_ = 0;
}

}  // namespace zv
