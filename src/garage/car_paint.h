// The two paints the tuning shares between the city car and the display car: the body paint
// and the window glass. A paint is shared by pointer, so every car body or window that holds
// it changes at once when the tuning recolours it. CarPaint sits on each car's body and is
// what the renderer reads for that body's and windows' colours.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv::game {

struct SharedPaint {
  std::string name;
  Color color{1, 1, 1, 1};
};
using SharedPaintPtr = std::shared_ptr<SharedPaint>;

inline SharedPaintPtr MakeSharedPaint(std::string name, Color color) {
  auto paint = std::make_shared<SharedPaint>();
  paint->name = std::move(name);
  paint->color = color;
  return paint;
}

class CarPaint : public Component {
 public:
  static constexpr const char* kTypeName = "CarPaint";
  SharedPaintPtr body;
  SharedPaintPtr glass;
};

}  // namespace zv::game
