/*
 * Looks up a scene object by name, then prints its animator's state or changes one of its flags,
 * failing with a message on bad input.
 */
#include "platform/anim/anim_commands.h"

#include "platform/anim/animator.h"
#include "platform/engine/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zv {

namespace {

// The clip playing, else "walk" or "idle" by the walk's weight.
std::string StateName(const Animator& a) {
  if (const Clip* clip = a.states().playing()) return clip->name();
  return a.states().walk_weight() >= 0.5f ? "walk" : "idle";
}

void AnimCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 2 || a.size() > 4) return c.Fail("usage: anim OBJECT [FLAG [true|false]]");
  GameObject* o = c.engine().scene().Find(a.words[1]);
  if (!o) return c.Fail("no object named '" + a.words[1] + "'");
  auto* animator = o->GetComponent<Animator>();
  if (!animator) return c.Fail("'" + a.words[1] + "' has no animator");
  if (a.size() == 2) return c.Print(a.words[1], StateName(*animator));
  const std::string& flag = a.words[2];
  if (a.size() == 3) {
    // SetBool counts the raise, so a play-once swing starts even though the flag is down again
    // before the next LateUpdate. A flag that was already up gains no raise and simply ends up
    // false.
    animator->SetBool(flag, true);
    animator->SetBool(flag, false);
    return;
  }
  const std::string& value = a.words[3];
  // Checked explicitly so that a typing slip is reported instead of clearing the flag.
  if (value != "true" && value != "false")
    return c.Fail("anim needs true or false, got '" + value + "'");
  animator->SetBool(flag, value == "true");
}

}  // namespace

void RegisterAnimCommands(Console& console) {
  console.Register("anim", "anim OBJECT [FLAG [true|false]]", AnimCommand);
}

}  // namespace zv
