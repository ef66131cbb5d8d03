/*
 * Polls the lanes for the signal of one approach group and paints three lamps to match. Start
 * paints at once and then leaves a coroutine repeating Show every quarter second. Show remembers
 * the last signal in `shown`, so the materials are touched only when the signal changes.
 */
#include "platform/carkit/traffic_lights.h"

#include "platform/carkit/traffic_lanes.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"
#include "platform/render/mesh_renderer.h"

namespace zv {

namespace {

void Lamp(MeshRenderer* r, bool lit, Color colour) {
  if (!r) return;
  Material& m = r->material();
  // An unlit lamp keeps its hue at 18% strength, so a red channel of 1.0 drops to 0.18, and it
  // emits nothing.
  m.color = lit ? colour : Color{colour.r * 0.18f, colour.g * 0.18f, colour.b * 0.18f, 1};
  m.emission = lit ? 1.0f : 0.0f;
}

}  // namespace

void TrafficLightHead::Start() {
  Show();
  StartCoroutine(Watch(), "Watch");
}

Routine TrafficLightHead::Watch() {
  while (true) {
    co_await WaitSeconds{kPeriod};
    Show();
  }
}

void TrafficLightHead::Show() {
  // A head without lanes or a junction leaves its lamps and `shown` as they are.
  if (!lanes || junction < 0) return;
  const int now = static_cast<int>(lanes->SignalAt(junction, group, time().now));
  if (now == shown) return;
  shown = now;
  Lamp(red.get(), now == static_cast<int>(TrafficSignal::kRed), {1.0f, 0.12f, 0.1f, 1});
  Lamp(amber.get(), now == static_cast<int>(TrafficSignal::kAmber), {1.0f, 0.7f, 0.1f, 1});
  Lamp(green.get(), now == static_cast<int>(TrafficSignal::kGreen), {0.2f, 1.0f, 0.4f, 1});
}

const FieldTable* TrafficLightHead::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(TrafficLightHead, junction),
      ZV_FIELD(TrafficLightHead, group),
      ZV_FIELD(TrafficLightHead, shown),
  };
  return &kFields;
}

}  // namespace zv
