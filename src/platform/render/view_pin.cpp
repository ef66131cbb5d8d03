/*
 * Registers a console command that stores a pose, and on each LateStep writes that pose over the
 * main camera's transform while one is set. The camera is looked up anew every time, so no Camera
 * pointer is kept between steps.
 */
#include "platform/render/view_pin.h"

#include <string>

#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"

namespace zv {

namespace {

constexpr double kMaxCoordinate = 1e6;

void ViewCommand(Console& c, const ConsoleArgs& a, ViewPin& pin) {
  if (a.size() == 2 && a.words[1] == "off") return pin.Release();
  if (a.size() < 6) return c.Fail("usage: view X Y Z PITCH YAW | view off");
  // All five numbers are read before Pin is called, so a bad one leaves an earlier pose as it was.
  std::optional<double> v[5];
  const double limits[5] = {kMaxCoordinate, kMaxCoordinate, kMaxCoordinate, 90, 360};
  for (int i = 0; i < 5; ++i) {
    v[i] = c.Real(a.words[1 + static_cast<size_t>(i)], -limits[i], limits[i], "view");
    if (!v[i]) return;
  }
  pin.Pin(Vec3(*v[0], *v[1], *v[2]), static_cast<float>(*v[3]), static_cast<float>(*v[4]));
}

}  // namespace

ViewPin::ViewPin(Engine& engine) {
  engine.console().Register("view", "view X Y Z PITCH YAW | view off",
                            [this](Console& c, const ConsoleArgs& a) { ViewCommand(c, a, *this); });
}

void ViewPin::Pin(Vec3 position, float pitch_degrees, float yaw_degrees) {
  // Pitch down is positive, as a camera tilts about its own x.
  pose_ = Pose{position, EulerToQuat({pitch_degrees, yaw_degrees, 0})};
}

void ViewPin::LateStep(Engine& engine) {
  if (!pose_) return;
  Graphics* g = engine.service<Graphics>();
  if (!g) return;
  Camera* main = nullptr;
  for (Camera* c : g->ActiveCameras()) {
    // The 0.99 leaves room for a viewport just short of full size; on equal depths the first
    // camera found stays.
    if (c->viewport.z >= 0.99f && c->viewport.w >= 0.99f && (!main || c->depth < main->depth)) {
      main = c;
    }
  }
  if (!main) return;
  main->gameObject()->transform().set_position(pose_->position);
  main->gameObject()->transform().set_rotation(pose_->rotation);
}

}  // namespace zv
