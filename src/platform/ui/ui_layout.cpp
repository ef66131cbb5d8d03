#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/small_stable_sort.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_world.h"

namespace zv {

namespace {

bool HasRectAncestor(const GameObject* o) {
  for (const GameObject* p = o->parent(); p; p = p->parent()) {
    if (p->GetComponent<UiRect>()) return true;
  }
  return false;
}

int Order(const GameObject* o) {
  const auto* r = o->GetComponent<UiRect>();
  return r ? r->order : 0;
}

}  // namespace

float UiLayout::CanvasScale(float w, float h) {
  if (w <= 0 || h <= 0) return 1;
  return std::min(w / kReferenceWidth, h / kReferenceHeight);
}

void UiLayout::Compute(const Scene& scene, float w, float h, SafeArea safe, const WorldView* view) {
  nodes_.clear();
  world_panels_.clear();
  depth_ = 0;
  modal_ = -1;
  if (!seeded_) {
    seeded_ = true;
    for (GameObject* o : scene.objects()) {
      if (o->GetComponent<UiRect>()) NoteRect(*o);
    }
    roots_dirty_ = true;
  }
  if (roots_dirty_) RefreshRoots();
  // A safe area that would leave less than half the screen is a mistake: ignore it.
  const float left = std::clamp(safe.left, 0.0f, w * 0.25f);
  const float right = std::clamp(safe.right, 0.0f, w * 0.25f);
  const float top = std::clamp(safe.top, 0.0f, h * 0.25f);
  const float bottom = std::clamp(safe.bottom, 0.0f, h * 0.25f);
  const float s = CanvasScale(w - left - right, h - top - bottom);
  // In canvas coordinates: reference units, origin bottom left.
  screen_ = {nullptr, nullptr, {0, 0}, {w / s, h / s}, s};
  safe_rect_ = {nullptr, nullptr, {left / s, bottom / s}, {(w - right) / s, (h - top) / s}, s};
  for (const ObjectRef& ref : roots_) {
    GameObject* root = ref.get();
    if (root && root->activeInHierarchy() && !root->GetComponent<UiWorldPanel>()) {
      Visit(root, -1, {1, 1});
    }
  }
  // Convert canvas coordinates to screen pixels, top left origin.
  for (UiNode& n : nodes_) {
    const Vec2 lo = n.min * s, hi = n.max * s;
    n.min = {lo.x, h - hi.y};
    n.max = {hi.x, h - lo.y};
  }
  BlockUnderModal();
  if (view) {
    for (const ObjectRef& ref : roots_) {
      GameObject* root = ref.get();
      if (root && root->activeInHierarchy() && root->GetComponent<UiWorldPanel>()) {
        PlaceWorldPanel(root, *view, w, h);
      }
    }
  }
}

void UiLayout::PlaceWorldPanel(GameObject* root, const WorldView& view, float w, float h) {
  const auto* panel = root->GetComponent<UiWorldPanel>();
  const auto* rect = root->GetComponent<UiRect>();
  const Transform& t = root->transform();
  const Vec3 at = t.position();
  const float distance = glm::length(at - view.eye);
  if (distance > panel->max_distance || rect->size.x <= 0 || rect->size.y <= 0) return;
  Vec3 right = view.right, up = view.up;
  if (!panel->face_camera) {
    right = t.right();
    up = t.up();
    // The face looks along the object's back; from behind there is nothing to read, unless
    // the back carries the same panel, which reads left to right from there.
    if (glm::dot(view.eye - at, -t.forward()) <= 0) {
      if (!panel->two_sided) return;
      right = -right;
    }
  }
  const Vec3 ls = t.lossy_scale();
  const Vec2 half = rect->size * panel->metres_per_unit * 0.5f * Vec2(ls.x, ls.y);
  const Vec2 off = (Vec2(0.5f) - rect->pivot) * half * 2.0f;
  const Vec3 centre = at + right * off.x + up * off.y;
  // A wall or a building between the camera and the panel hides it.
  if (view.sight_blocked && view.sight_blocked(view.eye, centre)) return;
  const Vec2 corners[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  WorldPanelView pv{static_cast<int>(nodes_.size()), {}, {}, distance};
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = centre + right * (corners[i].x * half.x) + up * (corners[i].y * half.y);
    const Vec4 clip = view.clip * Vec4(p, 1);
    if (clip.w <= 0.05f) return;  // at or behind the camera
    pv.quad[i] = {(clip.x / clip.w * 0.5f + 0.5f) * w, (0.5f - clip.y / clip.w * 0.5f) * h};
  }
  // Laid out flat at about the pixels it covers, so its texts come out at their seen size.
  const float seen = std::max(glm::length(pv.quad[3] - pv.quad[0]), 1.0f);
  const float k = seen / rect->size.y;
  pv.size = rect->size * k;
  if (pv.size.x > 8192 || pv.size.y > 8192) return;  // the camera is right against it
  const UiNode saved_safe = safe_rect_;
  safe_rect_ = {nullptr, nullptr, {0, 0}, rect->size, k};
  const size_t first = nodes_.size();
  Visit(root, -1, {1, 1});
  safe_rect_ = saved_safe;
  for (size_t i = first; i < nodes_.size(); ++i) {
    UiNode& n = nodes_[i];
    const Vec2 lo = n.min * k, hi = n.max * k;
    n.min = {lo.x, pv.size.y - hi.y};
    n.max = {hi.x, pv.size.y - lo.y};
    n.world = static_cast<int>(world_panels_.size());
  }
  world_panels_.push_back(pv);
}

void UiLayout::RefreshRoots() {
  // The candidates are the roots known so far and the rects noted since: few, whatever the
  // number of objects in the scene.
  roots_dirty_ = false;
  std::erase_if(roots_, [](const ObjectRef& r) {
    const GameObject* o = r.get();
    return !o || o->destroy_pending() || !o->GetComponent<UiRect>() || HasRectAncestor(o);
  });
  // Drawing order, then scene order; a rect noted twice sits next to itself and goes.
  std::sort(roots_.begin(), roots_.end(), [](const ObjectRef& a, const ObjectRef& b) {
    const int oa = Order(a.get()), ob = Order(b.get());
    return oa != ob ? oa < ob : a->serial() < b->serial();
  });
  roots_.erase(std::unique(roots_.begin(), roots_.end()), roots_.end());
}

void UiLayout::Visit(GameObject* o, int parent, Vec2 parent_scale) {
  if (!o->activeSelf() || o->destroy_pending()) return;
  int self_index = parent;
  Vec2 scale = parent_scale;
  if (auto* r = o->GetComponent<UiRect>()) {
    const Vec3 ls = o->transform().local_scale();
    const Vec3 lp = o->transform().local_position();
    scale = parent_scale * Vec2(ls.x, ls.y);
    UiNode self{};
    if (r->full_screen) {
      self = {o, r, screen_.min, screen_.max, screen_.scale};
    } else if (parent < 0) {
      // A root canvas covers the safe area whatever its own size says.
      self = {o, r, safe_rect_.min, safe_rect_.max, safe_rect_.scale};
    } else {
      const UiNode& p = nodes_[static_cast<size_t>(parent)];
      const Vec2 psize = p.max - p.min;
      const Vec2 at = p.min + r->anchor * psize + parent_scale * (r->position + Vec2(lp.x, lp.y));
      Vec2 size = r->size * scale;
      if (r->stretch_width) size.x = psize.x + r->size.x * scale.x;
      if (r->stretch_height) size.y = psize.y + r->size.y * scale.y;
      const Vec2 lo = at - r->pivot * size;
      // Local scales are already gathered in `scale`: the root's own scale times them.
      self = {o, r, lo, lo + size, safe_rect_.scale * std::abs(scale.y)};
    }
    self.parent = parent;
    self_index = static_cast<int>(nodes_.size());
    nodes_.push_back(self);
  }
  const auto& kids = o->children();
  if (kids.empty()) return;
  if (child_scratch_.size() <= depth_) child_scratch_.resize(depth_ + 1);
  auto& sorted = child_scratch_[depth_];
  sorted.assign(kids.begin(), kids.end());
  SmallStableSort(sorted.begin(), sorted.end(),
                  [](const GameObject* a, const GameObject* b) { return Order(a) < Order(b); });
  ++depth_;
  for (size_t i = 0; i < child_scratch_[depth_ - 1].size(); ++i) {
    Visit(child_scratch_[depth_ - 1][i], self_index, scale);
  }
  --depth_;
}

bool UiLayout::IsWithin(int i, int ancestor) const {
  for (int k = i; k >= 0; k = nodes_[static_cast<size_t>(k)].parent) {
    if (k == ancestor) return true;
  }
  return false;
}

void UiLayout::BlockUnderModal() {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    if (nodes_[static_cast<size_t>(i)].world >= 0) continue;
    if (nodes_[static_cast<size_t>(i)].rect->modal) {
      modal_ = i;
      break;
    }
  }
  // Everything drawn before the modal panel lies under it (its own parts are drawn after it).
  for (int i = 0; i < modal_; ++i) nodes_[static_cast<size_t>(i)].blocked = true;
}

const UiNode* UiLayout::Find(const GameObject* object) const {
  for (const UiNode& n : nodes_) {
    if (n.object == object) return &n;
  }
  return nullptr;
}

}  // namespace zv
