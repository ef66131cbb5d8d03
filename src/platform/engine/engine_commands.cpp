// The console commands the engine itself answers.
#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/store/store.h"

namespace zv {

namespace {

// Far past the city on every side, yet well inside what a float position and the physics
// keep precise; a teleport beyond is a typing slip.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxYaw = 36000;  // a hundred turns
// Roughly 31 years of game time.
constexpr double kMaxWaitSeconds = 1e9;
// The limits are held as int64_t to suit Console::Whole; a value that passes them fits the later
// cast to 32 bits unchanged.
constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMinInt32 = std::numeric_limits<int32_t>::min();
// Converting a double beyond the float range is undefined behaviour, so the range is checked
// before the cast.
constexpr double kMaxFloat = std::numeric_limits<float>::max();

// With the type, 5 reads `int 5`, as `store dump` prints it; without, just `5`, as `store get`
// does. The last branch assumes a string, since int and float have been ruled out by then.
std::string FormatValue(const StoreValue& v, bool with_type) {
  if (auto* i = std::get_if<int32_t>(&v))
    return with_type ? fmt::format("int {}", *i) : fmt::format("{}", *i);
  if (auto* f = std::get_if<float>(&v))
    return with_type ? fmt::format("float {}", *f) : fmt::format("{}", *f);
  // A stored text is escaped: a newline in a name must not print a second KEY = VALUE line.
  const std::string s = Printable(std::get<std::string>(v));
  return with_type ? "string " + s : s;
}

// On null the error is already reported, and in a script the run is already ending, so callers
// just return without a message of their own.
GameObject* FindOrFail(Console& c, const std::string& name) {
  GameObject* o = c.engine().scene().Find(name);
  if (!o)
    c.Fail("no object named '" + name + "' in scene " +
           std::to_string(c.engine().scene().number()));
  return o;
}

// The count includes the command word itself: `teleport OBJECT X Y Z` needs 5. Extra words pass
// unnoticed.
bool NeedArgs(Console& c, const ConsoleArgs& a, size_t n, const char* usage) {
  if (a.size() >= n) return true;
  c.Fail(std::string("usage: ") + usage);
  return false;
}

void SceneCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "scene N")) return;
  auto n = c.Whole(a.words[1], 0, kMaxInt32, "scene");
  if (!n) return;
  if (!c.engine().LoadScene(static_cast<int>(*n))) return c.Fail("no scene '" + a.words[1] + "'");
  // Reached only once the load is accepted. The load itself happens at step 7, so without this
  // hold the next command would still act on the old scene.
  c.HoldUntilSceneStarted();
}

void WaitCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "wait SECONDS")) return;
  // The new resume time stops Pump's loop as soon as this handler returns; `wait 0` lets the
  // script go on in the same frame.
  if (auto s = c.Real(a.words[1], 0, kMaxWaitSeconds, "wait")) c.WaitSeconds(*s);
}

void TeleportCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 5, "teleport OBJECT X Y Z [YAW]")) return;
  GameObject* o = FindOrFail(c, a.words[1]);
  if (!o) return;
  // All the numbers are read before the transform is touched, so one bad word leaves the object
  // where it was.
  std::optional<double> xyz[3];
  for (int i = 0; i < 3; ++i) {
    xyz[i] = c.Real(a.words[2 + i], -kMaxCoordinate, kMaxCoordinate, "teleport");
    if (!xyz[i]) return;
  }
  std::optional<double> yaw;
  // A missing yaw is fine and keeps the present rotation; a yaw that is given but bad has already
  // failed inside Real, so the command stops.
  if (a.size() >= 6 && !(yaw = c.Real(a.words[5], -kMaxYaw, kMaxYaw, "teleport YAW"))) return;
  o->transform().set_position(Vec3(*xyz[0], *xyz[1], *xyz[2]));
  // Replaces the whole rotation, so any pitch or roll the object had is lost.
  if (yaw) o->transform().set_rotation(EulerToQuat({0, static_cast<float>(*yaw), 0}));
}

void ActiveCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "active OBJECT")) return;
  if (GameObject* o = FindOrFail(c, a.words[1])) {
    // Reports the effective state: an object whose own flag is on prints false while an ancestor
    // is inactive.
    c.Print(a.words[1], o->activeInHierarchy() ? "true" : "false");
  }
}

void PosCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "pos OBJECT")) return;
  if (GameObject* o = FindOrFail(c, a.words[1])) {
    const Vec3 p = o->transform().position();
    const float yaw = o->transform().euler_angles().y;
    // A line reads like `Box = 1.000 0.500 -2.000 yaw 90.00`.
    c.Print(a.words[1], fmt::format("{:.3f} {:.3f} {:.3f} yaw {:.2f}", p.x, p.y, p.z, yaw));
  }
}

void StoreCommand(Console& c, const ConsoleArgs& a) {
  Store& store = c.engine().store();
  const std::string verb = a.size() >= 2 ? a.words[1] : "";
  if (verb == "get" && a.size() >= 3) {
    // Dump carries each value with its type, so the lookup works without the caller naming int,
    // float or string.
    for (const auto& e : store.Dump()) {
      if (e.key == a.words[2]) return c.Print(Printable(e.key), FormatValue(e.value, false));
    }
    // An absent key is an answer, not a failure, so a script can ask for it and carry on.
    return c.Print(Printable(a.words[2]), "(absent)");
  }
  if (verb == "has" && a.size() >= 3)
    return c.Print(Printable(a.words[2]), store.HasKey(a.words[2]) ? "true" : "false");
  if (verb == "set" && a.size() >= 5) {
    const std::string& type = a.words[3];
    // Taken from the raw line, not from the words, so spaces within an unquoted text survive:
    // `store set KEY string a  b` stores both spaces.
    const std::string value = a.Rest(4);
    if (type == "string") return store.SetString(a.words[2], value);
    if (type == "int") {
      if (auto n = c.Whole(value, kMinInt32, kMaxInt32, "store set int")) {
        store.SetInt(a.words[2], static_cast<int32_t>(*n));
      }
      return;
    }
    if (type == "float") {
      if (auto n = c.Real(value, -kMaxFloat, kMaxFloat, "store set float")) {
        store.SetFloat(a.words[2], static_cast<float>(*n));
      }
      return;
    }
    return c.Fail("store set: type must be int, float or string");
  }
  if (verb == "dump") {
    for (const auto& e : store.Dump()) c.Print(Printable(e.key), FormatValue(e.value, true));
    return;
  }
  if (verb == "clear") return store.DeleteAll();
  // Known verbs with too few words also end up here, such as `store get` without a key.
  c.Fail("usage: store get KEY | has KEY | set KEY int|float|string VALUE | dump | clear");
}

// `get OBJECT` prints every readable field of the object's components; `get OBJECT
// Component.field` prints one. Each line is `Component.field = VALUE`.
void GetCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "get OBJECT [Component.field]")) return;
  GameObject* o = FindOrFail(c, a.words[1]);
  if (!o) return;
  if (a.size() == 2) {
    bool any = false;
    for (const auto& comp : o->components()) {
      const FieldTable* table = comp->readable_fields();
      if (!table) continue;
      for (const ReadableField& f : table->all()) {
        c.Print(fmt::format("{}.{}", comp->type_name(), f.name), f.read(*comp));
        any = true;
      }
    }
    if (!any) c.Print(a.words[1], "(no readable fields)");
    return;
  }
  const std::string& path = a.words[2];
  // The first dot splits the path: `A.b.c` asks component `A` for the field `b.c`.
  const size_t dot = path.find('.');
  if (dot == std::string::npos) return c.Fail("get: name the field as Component.field");
  const std::string_view type = std::string_view(path).substr(0, dot);
  const std::string_view field = std::string_view(path).substr(dot + 1);
  for (const auto& comp : o->components()) {
    // The first component of the named type decides the result, even if it lacks the field; the
    // listing form above prints the fields of later ones of that type too.
    if (type != comp->type_name()) continue;
    const FieldTable* table = comp->readable_fields();
    const ReadableField* f = table ? table->Find(field) : nullptr;
    if (!f) {
      return c.Fail(
          fmt::format("{} has no readable field '{}' (see 'get {}')", type, field, a.words[1]));
    }
    return c.Print(path, f->read(*comp));
  }
  c.Fail(fmt::format("'{}' has no component {}", a.words[1], type));
}

}  // namespace

// `help` prints the usages in the order of these calls.
void RegisterEngineCommands(Console& console) {
  console.Register("scene", "scene N", SceneCommand);
  console.Register("wait", "wait SECONDS", WaitCommand);
  console.Register("teleport", "teleport OBJECT X Y Z [YAW]", TeleportCommand);
  console.Register("active", "active OBJECT", ActiveCommand);
  console.Register("pos", "pos OBJECT", PosCommand);
  console.Register("store", "store get|has|set|dump|clear ...", StoreCommand);
  console.Register("get", "get OBJECT [Component.field]", GetCommand);
  console.Register("echo", "echo TEXT",
                   [](Console& c, const ConsoleArgs& a) { c.PrintLine(a.Rest(1)); });
  // Pump stops once a quit is requested, so script lines after `quit` do not run.
  console.Register("quit", "quit",
                   [](Console& c, const ConsoleArgs&) { c.engine().RequestQuit(0); });
  console.Register("help", "help", [](Console& c, const ConsoleArgs&) {
    for (const auto& u : c.Usages()) c.PrintLine(u);
  });
}

}  // namespace zv
