// The boot logo's animation, drawn in code: the ZORVANE letters slide in one after another,
// a speed stripe shoots under them, the mark holds, then fades while it grows a little. Like
// an animation clip it calls events by name on the components of its own object at set
// times (the logo's LogotipLoad loads the menu and removes the logo).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv::scenes {

class LogoAnimation : public Component {
 public:
  static constexpr const char* kTypeName = "LogoAnimation";

  struct Event {
    float time;
    std::string operation;
    std::string argument;
  };

  std::vector<Ref<UiImage>> letters;  // left to right
  Ref<UiImage> stripe;
  std::vector<Event> events;  // in time order
  float length = 2.5f;        // seconds until the mark has faded out

  void Update() override;
  float clock() const { return clock_; }

 private:
  void Pose(float t);
  void FireEvents(float t);

  float clock_ = 0;
  size_t next_event_ = 0;
};

}  // namespace zv::scenes
