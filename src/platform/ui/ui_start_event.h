// A call bound in the scene that runs on the first frame of its object: "when this part of
// the interface is up, do this" (the first advert request runs when the HUD first shows).
#pragma once

#include "platform/ui/ui_elements.h"

namespace zv {

class UiStartEvent : public Component {
 public:
  static constexpr const char* kTypeName = "UiStartEvent";
  UiBinding on_start;
  void Start() override { on_start.Invoke(); }
};

}  // namespace zv
