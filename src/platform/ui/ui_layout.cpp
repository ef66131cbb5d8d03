#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/small_stable_sort.h"
#include "platform/ui/ui_elements.h"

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
  return std::exp(0.5f * (std::log(w / kReferenceWidth) + std::log(h / kReferenceHeight)));
}

void UiLayout::Compute(const Scene& scene, float w, float h) {
  nodes_.clear();
  depth_ = 0;
  screen_h_ = h;
  const auto& objects = scene.objects();
  if (objects.size() != cached_count_ || (!objects.empty() && objects.front() != cached_first_) ||
      objects.empty()) {
    // Root canvases change only when objects come or go; finding them walks every object.
    cached_count_ = objects.size();
    cached_first_ = objects.empty() ? nullptr : objects.front();
    roots_.clear();
    for (GameObject* o : objects) {
      if (!o->destroy_pending() && o->GetComponent<UiRect>() && !HasRectAncestor(o)) {
        roots_.push_back(o);
      }
    }
    std::stable_sort(roots_.begin(), roots_.end(), [](const ObjectRef& a, const ObjectRef& b) {
      return Order(a.get()) < Order(b.get());
    });
  }
  const float s = CanvasScale(w, h);
  // The screen as the root canvas sees it, in canvas coordinates (origin bottom left).
  const UiNode screen{nullptr, nullptr, {0, 0}, {w / s, h / s}, s};
  for (const ObjectRef& ref : roots_) {
    GameObject* root = ref.get();
    if (root && root->activeInHierarchy()) Visit(root, screen, {1, 1});
  }
  // Convert canvas coordinates to screen pixels, top left origin.
  for (UiNode& n : nodes_) {
    const Vec2 lo = n.min * s, hi = n.max * s;
    n.min = {lo.x, h - hi.y};
    n.max = {hi.x, h - lo.y};
  }
}

void UiLayout::Visit(GameObject* o, const UiNode& parent, Vec2 parent_scale) {
  if (!o->activeSelf() || o->destroy_pending()) return;
  UiNode self = parent;
  Vec2 scale = parent_scale;
  if (auto* r = o->GetComponent<UiRect>()) {
    const Vec3 ls = o->transform().local_scale();
    const Vec3 lp = o->transform().local_position();
    scale = parent_scale * Vec2(ls.x, ls.y);
    if (parent.object == nullptr) {
      // A root canvas covers the screen whatever its own size says.
      self = {o, r, parent.min, parent.max, parent.scale};
    } else {
      const Vec2 psize = parent.max - parent.min;
      const Vec2 at =
          parent.min + r->anchor * psize + parent_scale * (r->position + Vec2(lp.x, lp.y));
      const Vec2 size = r->size * scale;
      const Vec2 lo = at - r->pivot * size;
      self = {o, r, lo, lo + size, parent.scale * std::abs(scale.y)};
    }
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
    Visit(child_scratch_[depth_ - 1][i], self, scale);
  }
  --depth_;
}

const UiNode* UiLayout::Find(const GameObject* object) const {
  for (const UiNode& n : nodes_) {
    if (n.object == object) return &n;
  }
  return nullptr;
}

}  // namespace zv
