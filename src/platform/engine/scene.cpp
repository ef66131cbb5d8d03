#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace zv {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { Clear(); }

Scene::BuildScope::~BuildScope() {
  if (--scene_.build_depth_ > 0) return;
  // Awake may add components or objects; those wake in this same loop.
  for (size_t i = 0; i < scene_.pending_awake_.size(); ++i) {
    Component* c = scene_.pending_awake_[i];
    if (!c->awoken_ && !c->gameObject()->dead_) {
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
  s.object = std::make_unique<GameObject>(this, std::move(name), slot, s.generation);
  GameObject* o = s.object.get();
  objects_.push_back(o);
  if (parent) o->SetParent(parent, false);
  return o;
}

GameObject* Scene::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
  BuildScope scope(*this);
  GameObject* root = CreateObject(prefab.name, parent);
  if (prefab.build) prefab.build(*root);
  root->transform().set_position(position);
  root->transform().set_rotation(rotation);
  return root;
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
    engine_.scheduler().CallLater(delay, ref, [this, ref] { Destroy(ref.get()); });
    return;
  }
  object->destroy_pending_ = true;
  for (auto& c : object->components_) c->RefreshRunnable();
  to_destroy_.push_back(object);
}

namespace {
bool PathMatches(const GameObject* o, const std::vector<std::string_view>& parts) {
  for (size_t i = parts.size(); i-- > 0;) {
    if (!o || o->name() != parts[i]) return false;
    o = o->parent();
  }
  return true;
}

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
  for (GameObject* o : objects_) {
    if (!o->destroy_pending_ && o->name() == name_or_path) return o;
  }
  if (name_or_path.find('/') == std::string_view::npos) return nullptr;
  const auto parts = SplitPath(name_or_path);
  for (GameObject* o : objects_) {
    if (!o->destroy_pending_ && PathMatches(o, parts)) return o;
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (GameObject* o : objects_) {
    if (!o->destroy_pending_ && o->tag() == tag && o->activeInHierarchy()) return o;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* o : objects_) {
    if (!o->destroy_pending_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
  }
  return out;
}

std::vector<GameObject*> Scene::FindAll(std::string_view name) const {
  std::vector<GameObject*> out;
  for (GameObject* o : objects_) {
    if (!o->destroy_pending_ && o->name() == name) out.push_back(o);
  }
  return out;
}

std::string Scene::ConsoleName(const GameObject& object) const {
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
      if (!c->object_->dead_) pending_start_[keep++] = c;  // dropped by Compact otherwise
      continue;
    }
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
  pending_start_.resize(keep + (pending_start_.size() - n));
}

namespace {
template <class Fn>
void WalkStarted(std::vector<Component*>& list, Fn fn) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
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
    GameObject* o = objects_[i];
    if (o->dead_) continue;
    for (size_t k = 0; k < o->components().size(); ++k) fn(*o->components()[k]);
  }
}

void Scene::DestroyNow(GameObject* object) {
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
  // The memory stays in the graveyard until Compact has dropped every list entry for it.
  Slot& s = slots_[object->slot_];
  ++s.generation;
  free_slots_.push_back(object->slot_);
  graveyard_.push_back(std::move(s.object));
}

void Scene::DestroyPending() {
  // Destroying may mark more objects (OnDestroy of one destroying another); loop until done.
  while (!to_destroy_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(to_destroy_);
    std::vector<ObjectRef> refs(batch.begin(), batch.end());
    for (const ObjectRef& r : refs) {
      if (GameObject* o = r.get()) DestroyNow(o);
    }
  }
  Compact();
}

void Scene::Compact() {
  if (graveyard_.empty()) return;
  auto dead = [](Component* c) { return c->gameObject()->dead_; };
  std::erase_if(objects_, [](GameObject* o) { return o->dead_; });
  std::erase_if(updaters_, dead);
  std::erase_if(fixed_updaters_, dead);
  std::erase_if(late_updaters_, dead);
  std::erase_if(pending_start_, dead);
  std::erase_if(pending_awake_, dead);
  graveyard_.clear();
}

void Scene::Clear() {
  const std::vector<GameObject*> roots = [&] {
    std::vector<GameObject*> r;
    for (GameObject* o : objects_) {
      if (!o->dead_ && !o->parent()) r.push_back(o);
    }
    return r;
  }();
  for (GameObject* o : roots) DestroyNow(o);
  to_destroy_.clear();
  Compact();
}

}  // namespace zv
