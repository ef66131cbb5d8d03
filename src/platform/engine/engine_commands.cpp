// The console commands the engine itself answers.
#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace zv {

namespace {

std::optional<double> ParseNumber(const std::string& s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string FormatValue(const StoreValue& v, bool with_type) {
  if (auto* i = std::get_if<int32_t>(&v))
    return with_type ? fmt::format("int {}", *i) : fmt::format("{}", *i);
  if (auto* f = std::get_if<float>(&v))
    return with_type ? fmt::format("float {}", *f) : fmt::format("{}", *f);
  const auto& s = std::get<std::string>(v);
  return with_type ? "string " + s : s;
}

GameObject* FindOrFail(Console& c, const std::string& name) {
  GameObject* o = c.engine().scene().Find(name);
  if (!o)
    c.Fail("no object named '" + name + "' in scene " +
           std::to_string(c.engine().scene().number()));
  return o;
}

bool NeedArgs(Console& c, const ConsoleArgs& a, size_t n, const char* usage) {
  if (a.size() >= n) return true;
  c.Fail(std::string("usage: ") + usage);
  return false;
}

void SceneCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "scene N")) return;
  auto n = ParseNumber(a.words[1]);
  if (!n || !c.engine().LoadScene(static_cast<int>(*n))) c.Fail("no scene '" + a.words[1] + "'");
}

void WaitCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "wait SECONDS")) return;
  auto s = ParseNumber(a.words[1]);
  if (!s || *s < 0) return c.Fail("wait needs a number of seconds, got '" + a.words[1] + "'");
  c.WaitSeconds(*s);
}

void TeleportCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 5, "teleport OBJECT X Y Z [YAW]")) return;
  GameObject* o = FindOrFail(c, a.words[1]);
  if (!o) return;
  auto x = ParseNumber(a.words[2]), y = ParseNumber(a.words[3]), z = ParseNumber(a.words[4]);
  if (!x || !y || !z) return c.Fail("teleport needs numbers for X Y Z");
  o->transform().set_position(Vec3(*x, *y, *z));
  if (a.size() >= 6) {
    auto yaw = ParseNumber(a.words[5]);
    if (!yaw) return c.Fail("teleport needs a number for YAW");
    o->transform().set_rotation(EulerToQuat({0, static_cast<float>(*yaw), 0}));
  }
}

void ActiveCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "active OBJECT")) return;
  if (GameObject* o = FindOrFail(c, a.words[1])) {
    c.Print(a.words[1], o->activeInHierarchy() ? "true" : "false");
  }
}

void PosCommand(Console& c, const ConsoleArgs& a) {
  if (!NeedArgs(c, a, 2, "pos OBJECT")) return;
  if (GameObject* o = FindOrFail(c, a.words[1])) {
    const Vec3 p = o->transform().position();
    const float yaw = o->transform().euler_angles().y;
    c.Print(a.words[1], fmt::format("{:.3f} {:.3f} {:.3f} yaw {:.2f}", p.x, p.y, p.z, yaw));
  }
}

void StoreCommand(Console& c, const ConsoleArgs& a) {
  Store& store = c.engine().store();
  const std::string verb = a.size() >= 2 ? a.words[1] : "";
  if (verb == "get" && a.size() >= 3) {
    for (const auto& e : store.Dump()) {
      if (e.key == a.words[2]) return c.Print(e.key, FormatValue(e.value, false));
    }
    return c.Print(a.words[2], "(absent)");
  }
  if (verb == "has" && a.size() >= 3)
    return c.Print(a.words[2], store.HasKey(a.words[2]) ? "true" : "false");
  if (verb == "set" && a.size() >= 5) {
    const std::string& type = a.words[3];
    const std::string value = a.Rest(4);
    if (type == "string") return store.SetString(a.words[2], value);
    auto n = ParseNumber(value);
    if (!n) return c.Fail("store set " + type + " needs a number, got '" + value + "'");
    if (type == "int") return store.SetInt(a.words[2], static_cast<int32_t>(*n));
    if (type == "float") return store.SetFloat(a.words[2], static_cast<float>(*n));
    return c.Fail("store set: type must be int, float or string");
  }
  if (verb == "dump") {
    for (const auto& e : store.Dump()) c.Print(e.key, FormatValue(e.value, true));
    return;
  }
  if (verb == "clear") return store.DeleteAll();
  c.Fail("usage: store get KEY | has KEY | set KEY int|float|string VALUE | dump | clear");
}

}  // namespace

void RegisterEngineCommands(Console& console) {
  console.Register("scene", "scene N", SceneCommand);
  console.Register("wait", "wait SECONDS", WaitCommand);
  console.Register("teleport", "teleport OBJECT X Y Z [YAW]", TeleportCommand);
  console.Register("active", "active OBJECT", ActiveCommand);
  console.Register("pos", "pos OBJECT", PosCommand);
  console.Register("store", "store get|has|set|dump|clear ...", StoreCommand);
  console.Register("echo", "echo TEXT",
                   [](Console& c, const ConsoleArgs& a) { c.PrintLine(a.Rest(1)); });
  console.Register("quit", "quit",
                   [](Console& c, const ConsoleArgs&) { c.engine().RequestQuit(0); });
  console.Register("help", "help", [](Console& c, const ConsoleArgs&) {
    for (const auto& u : c.Usages()) c.PrintLine(u);
  });
}

}  // namespace zv
