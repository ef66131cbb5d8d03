/*
 * Keeps an object's cached state, its place in the hierarchy and the scene's records in step when
 * something changes. Setters return early if nothing changes, and otherwise update the object and
 * then tell the scene. SetActive, SetParent and Attach refresh the cached flags that components
 * depend on. Changes to layer, active flag or parent are noted with the scene only for watched
 * objects.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/scene.h"

namespace zv {

ObjectRef::ObjectRef(GameObject* object) {
  if (!object) return;
  table_ = &object->scene();
  slot_ = object->slot();
  generation_ = object->generation();
}

GameObject* ObjectRef::get() const {
  return table_ ? table_->Resolve(slot_, generation_) : nullptr;
}

GameObject::GameObject(Scene* scene, std::string name, uint32_t slot, uint32_t generation)
    : scene_(scene),
      name_(std::move(name)),
      slot_(slot),
      generation_(generation),
      transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::set_name(std::string n) {
  if (n == name_) return;
  // Must run while the object still carries the old name, or the entry under that name could not
  // be found.
  scene_->Unindex(*this);
  name_ = std::move(n);
  scene_->Index(*this);
}

void GameObject::set_tag(std::string t) {
  if (t == tag_) return;
  scene_->UnindexTag(*this);
  tag_ = std::move(t);
  scene_->IndexTag(*this);
}

void GameObject::set_layer(int l) {
  if (l == layer_) return;
  layer_ = l;
  if (watched()) scene_->NoteChanged(*this);
}

void GameObject::Watch() {
  // Stopping at the first watched object is enough, because the ancestors of a watched object are
  // watched too; SetParent upholds this by watching the new parent.
  for (GameObject* o = this; o && !o->watched(); o = o->parent()) o->transform_.watched_ = true;
}

void GameObject::RefreshHierarchy() {
  // Reads the parent's cached flag, so parents must be refreshed before their children, as the
  // recursion below does.
  active_in_hierarchy_ = active_ && (!parent() || parent()->active_in_hierarchy_);
  for (auto& c : components_) c->RefreshRunnable();
  for (GameObject* child : children()) child->RefreshHierarchy();
}

namespace {
void StopRoutinesInSubtree(GameObject& o) {
  for (auto& c : o.components()) c->StopAllCoroutines();
  for (GameObject* child : o.children()) StopRoutinesInSubtree(*child);
}
void NotifyParentChanged(GameObject& o) {
  // Indexed, with the size read afresh each time, because a callback may add components or
  // children and so invalidate iterators.
  for (size_t i = 0; i < o.components().size(); ++i) o.components()[i]->OnTransformParentChanged();
  for (size_t i = 0; i < o.children().size(); ++i) NotifyParentChanged(*o.children()[i]);
}
}  // namespace

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  // Read before the refresh overwrites it: routines are stopped only if the object was really
  // active until now.
  const bool was_active = activeInHierarchy();
  active_ = active;
  RefreshHierarchy();
  if (watched()) scene_->NoteChanged(*this);
  if (was_active && !active) StopRoutinesInSubtree(*this);
}

void GameObject::SetParent(GameObject* parent, bool keep_world) {
  if (parent == transform_.parent_ || parent == this) return;
  for (const GameObject* p = parent; p; p = p->parent()) {
    if (p == this) return;  // would make a cycle
  }
  // Taken before the links change, since the same local values give another world pose under the
  // new parent.
  const Vec3 world_pos = transform_.position();
  const Quat world_rot = transform_.rotation();
  if (GameObject* old = transform_.parent_) std::erase(old->transform_.children_, this);
  transform_.parent_ = parent;
  if (parent) parent->transform_.children_.push_back(this);
  if (keep_world) {
    transform_.set_position(world_pos);
    transform_.set_rotation(world_rot);
  }
  // Marks the transform as changed even without keep_world, when neither setter above has run.
  transform_.version_ = ++Transform::last_version_;
  RefreshHierarchy();
  if (watched()) {
    if (parent) parent->Watch();
    scene_->NoteChanged(*this);
  }
  NotifyParentChanged(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  // Direct children are all checked before going deeper, so a direct child wins over a grandchild
  // of the same name.
  for (GameObject* c : children()) {
    if (c->name() == name) return c;
  }
  for (GameObject* c : children()) {
    if (GameObject* found = c->FindChild(name)) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const { return parent() ? parent()->Path() + "/" + name_ : name_; }

void GameObject::Attach(std::unique_ptr<Component> c, const char* type_name, bool updates,
                        bool fixed, bool late) {
  c->object_ = this;
  c->type_name_ = type_name;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Needs the owner set above; the scene hears of the component only once it is attached and its
  // flags are up to date.
  raw->RefreshRunnable();
  scene_->OnComponentAdded(raw, updates, fixed, late);
}

}  // namespace zv
