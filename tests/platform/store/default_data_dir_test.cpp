/*
 * Checks how the data directory is chosen from the environment: a non-empty XDG_DATA_HOME wins,
 * and an unset or empty one falls back to a path under HOME. Each table row sets the variables
 * through guard objects that put the former values back when their scope ends, so no case affects
 * the next.
 */
#include <stdlib.h>

#include <optional>

#include "platform/store/store.h"
#include "platform/store/store_test_support.h"

namespace zv {
namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because setenv may invalidate the pointer getenv gave. An empty
    // optional means the variable was unset, which differs from set but empty.
    if (const char* old = getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Held as a pointer, so the name must outlive the guard.
  const char* name_;
  std::optional<std::string> old_;
};

struct DataDirCase {
  const char* name;
  const char* xdg_data_home;  // null: unset
  const char* expected;
};

const DataDirCase kDataDirCases[] = {
    {"xdg_set", "/data/xdg", "/data/xdg/zorvane"},
    {"xdg_empty", "", "/home/driver/.local/share/zorvane"},
    {"xdg_unset", nullptr, "/home/driver/.local/share/zorvane"},
};

TEST(DefaultDataDirTest, PrefersXdgDataHomeThenHome) {
  ScopedEnv home("HOME", "/home/driver");
  for (const auto& c : kDataDirCases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace zv
