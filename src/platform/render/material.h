// A surface's look: colour with alpha, and how it is lit. Materials are shared by pointer:
// every renderer holding the same material changes when it changes. A renderer asked for
// its own material gets a private copy first (see MeshRenderer::material()).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.h"

namespace zv {

struct Material {
  enum class Blend { kOpaque, kTransparent, kAdditive };

  std::string name;
  Color color{1, 1, 1, 1};
  Blend blend = Blend::kOpaque;
  float emission = 0;  // 0 lit normally, 1 shows its colour at full brightness (lamps, icons)

  bool transparent() const { return blend != Blend::kOpaque || color.a < 0.999f; }
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, Color color,
                                Material::Blend blend = Material::Blend::kOpaque,
                                float emission = 0) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->blend = blend;
  m->emission = emission;
  return m;
}

}  // namespace zv
