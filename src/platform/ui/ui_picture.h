// The interface on the GPU. World panels are drawn from their geometry every frame (they
// move with the camera). The screen's interface is kept as a picture (a texture the size of
// the screen, colours premultiplied by their coverage): a frame whose elements drew the same
// geometry as the last one uploads nothing and rasterises none of the interface's thousands
// of small, translucent, anti-aliased triangles; it lays the picture over the 3D view on the
// tiles the interface covers, one textured quad a run of tiles. Where elements changed (a
// speed readout, a pressed button) only that part of the picture is drawn again. Covers
// drawn last over the whole screen (a fade, a dimmer) change every pixel when they change,
// so they stay out of the picture: they are drawn straight over it each frame. The picture
// composes to the same pixels as drawing the geometry straight onto the view.
// Needs the window's GL context current; game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/ui_draw_spans.h"

struct ImDrawList;

namespace zv {

// A point in a draw list: the vertices and indices written before it.
struct UiListEnd {
  int vertices = 0, indices = 0;
};

class Log;

class UiPicture {
 public:
  explicit UiPicture(Log& log);
  ~UiPicture();
  UiPicture(const UiPicture&) = delete;
  UiPicture& operator=(const UiPicture&) = delete;

  // Draws `world` from its geometry, then the screen's interface `screen`, into the bound
  // framebuffer of `fb_w` x `fb_h` pixels (`scale` framebuffer pixels a layout pixel).
  // With `keep`, `screen` up to `on_top` is drawn through the picture: `changed` (layout
  // pixels) is drawn again into it first, and it is laid over `covered` (layout pixels); the
  // rest of `screen` is then drawn straight on top. Without, all of `screen` is drawn
  // straight, as every frame used to.
  void Present(const ImDrawList& world, const ImDrawList& screen, const UiListEnd& on_top,
               bool keep, const UiBox& changed, const std::vector<UiBox>& covered, int fb_w,
               int fb_h, float scale);
  // Forgets the picture: the next frame with `keep` must draw all of it.
  void Invalidate() { valid_ = false; }
  bool valid() const { return valid_; }

 private:
  struct Gpu;
  bool Ready();
  void Resize(int fb_w, int fb_h);

  Log& log_;
  std::unique_ptr<Gpu> gpu_;
  bool failed_ = false;
  bool valid_ = false;
  int w_ = 0, h_ = 0;
};

}  // namespace zv
