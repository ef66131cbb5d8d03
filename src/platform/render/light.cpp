/*
 * Enters a light with the Graphics service on waking and removes it on destruction, if that
 * service exists.
 */
#include "platform/render/light.h"

#include "platform/engine/engine.h"
#include "platform/render/graphics.h"

namespace zv {

void Light::Awake() {
  if (auto* g = engine().service<Graphics>()) g->Register(this);
}

void Light::OnDestroy() {
  if (auto* g = engine().service<Graphics>()) g->Unregister(this);
}

}  // namespace zv
