// Game-prefs semantics, the same for the in-memory store and the file-backed one.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "platform/store/store.h"
#include "platform/store/store_test_support.h"

namespace zv {
namespace {

using testing::QuietLog;
using testing::TempDir;

// Selects the store that the fixture opens. The instantiation at the end runs each TEST_P once per
// value, so an expectation written here has to hold for both stores.
enum class Backend { kMemory, kFile };

class StoreSemanticsTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    store_ = GetParam() == Backend::kMemory ? Store::OpenInMemory(quiet_.log)
                                            : Store::Open(dir_.path(), quiet_.log);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use store_
    // without checking it.
    ASSERT_NE(store_, nullptr);
  }

  // Members are destroyed in reverse order: the store closes first, while its log and directory
  // still exist, and the directory is removed last. Keep store_ below the other two.
  TempDir dir_;
  QuietLog quiet_;
  std::unique_ptr<Store> store_;
};

// One row: what the key holds and which getters must then give the fallback. A stored value turns
// off just the flag of its own type.
struct AbsentOrOtherTypeCase {
  const char* name;
  std::optional<StoreValue> stored;  // what "key" holds before the reads; none: absent
  bool int_is_default;
  bool float_is_default;
  bool string_is_default;
};

// No row expects a conversion: the string "7" does not read as the int 7, nor the int 7 as a float
// or a string. The stored values are repeated in the else branches of the test, so change both
// together.
const AbsentOrOtherTypeCase kAbsentOrOtherTypeCases[] = {
    {"absent", std::nullopt, true, true, true},
    {"int", StoreValue{int32_t{7}}, false, true, true},
    {"float", StoreValue{2.5f}, true, false, true},
    {"string", StoreValue{std::string("7")}, true, true, false},
};

// Picks the setter from the type the variant holds. The last line takes what is left to be a
// string; std::get would throw for a further alternative.
void Put(Store& store, std::string_view key, const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return store.SetInt(key, *i);
  if (const auto* f = std::get_if<float>(&value)) return store.SetFloat(key, *f);
  store.SetString(key, std::get<std::string>(value));
}

TEST_P(StoreSemanticsTest, AbsentOrOtherTypedKeysReadAsTheFallback) {
  for (const auto& c : kAbsentOrOtherTypeCases) {
    SCOPED_TRACE(c.name);
    // The rows share one store. Clearing it keeps them independent of their order, so an absent
    // row would also work after one that stored something.
    store_->DeleteAll();
    if (c.stored) Put(*store_, "key", *c.stored);
    EXPECT_EQ(store_->HasKey("key"), c.stored.has_value());
    if (c.int_is_default) {
      EXPECT_EQ(store_->GetInt("key"), 0);
      // A fallback other than zero shows that the argument is returned and not just the type's
      // default.
      EXPECT_EQ(store_->GetInt("key", -3), -3);
    } else {
      EXPECT_EQ(store_->GetInt("key", -3), 7);
    }
    if (c.float_is_default) {
      EXPECT_EQ(store_->GetFloat("key"), 0.0f);
      EXPECT_EQ(store_->GetFloat("key", 1.5f), 1.5f);
    } else {
      EXPECT_EQ(store_->GetFloat("key", 1.5f), 2.5f);
    }
    if (c.string_is_default) {
      EXPECT_EQ(store_->GetString("key"), "");
      EXPECT_EQ(store_->GetString("key", "none"), "none");
    } else {
      EXPECT_EQ(store_->GetString("key", "none"), "7");
    }
  }
}

TEST_P(StoreSemanticsTest, AWriteReplacesValueAndType) {
  store_->SetInt("money", 400);
  store_->SetString("money", "lots");
  EXPECT_EQ(store_->GetInt("money", -1), -1);
  EXPECT_EQ(store_->GetString("money"), "lots");
  store_->SetFloat("money", 0.25f);
  EXPECT_EQ(store_->GetString("money", "gone"), "gone");
  EXPECT_EQ(store_->GetFloat("money"), 0.25f);
  // One key holds one value whatever its type, so three writes leave a single entry. The assertion
  // is fatal because the next line indexes the dump.
  ASSERT_EQ(store_->Dump().size(), 1u);
  EXPECT_EQ(store_->Dump()[0].value, StoreValue{0.25f});
}

TEST_P(StoreSemanticsTest, DeleteAllRemovesEveryKeyAndTheStoreStaysUsable) {
  store_->SetInt("a", 1);
  store_->SetFloat("b", 2.0f);
  store_->SetString("c", "3");
  store_->CommitFrame();
  // Written after the commit, so the delete has to cover keys set on both sides of a commit.
  store_->SetInt("d", 4);
  store_->DeleteAll();
  EXPECT_TRUE(store_->Dump().empty());
  for (const char* key : {"a", "b", "c", "d"}) EXPECT_FALSE(store_->HasKey(key)) << key;
  store_->SetInt("a", 5);
  EXPECT_EQ(store_->GetInt("a"), 5);
}

TEST_P(StoreSemanticsTest, DumpListsEveryKeyOrderedByKey) {
  for (const char* key : {"b", "a0", "B", "\xc3\xa4", "a", ""}) store_->SetString(key, key);
  store_->SetInt("a", 9);  // rewriting keeps one entry
  std::vector<std::string> keys;
  for (const auto& entry : store_->Dump()) keys.push_back(entry.key);
  // The order is by unsigned byte: the empty key, then "B" (0x42), "a" (0x61), "a0", "b" and 0xC3.
  // Comparing as signed chars would put 0xC3 before "B".
  EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "a0", "b", "\xc3\xa4"}));
  EXPECT_EQ(store_->Dump()[2].value, StoreValue{int32_t{9}});
}

TEST_P(StoreSemanticsTest, KeysAreCaseSensitive) {
  store_->SetInt("Speed", 1);
  store_->SetInt("speed", 2);
  EXPECT_EQ(store_->GetInt("Speed"), 1);
  EXPECT_EQ(store_->GetInt("speed"), 2);
  EXPECT_FALSE(store_->HasKey("SPEED"));
}

TEST_P(StoreSemanticsTest, ExtremeValuesReadBackExactly) {
  // Each value catches a different loss: 0.1f a short decimal form, -0.0f a dropped sign, the
  // denormal a flush to zero. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is
  // already 16777216.
  const float floats[] = {0.1f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          16777217.0f};
  for (size_t i = 0; i < std::size(floats); ++i)
    store_->SetFloat(testing::NumberedKey("f", i), floats[i]);
  store_->SetInt("min", std::numeric_limits<int32_t>::min());
  store_->SetInt("max", std::numeric_limits<int32_t>::max());
  // The explicit length keeps the zero byte and the "b" after it; built from the literal alone,
  // the string would end at "a".
  store_->SetString("nul", std::string("a\0b", 3));
  for (size_t i = 0; i < std::size(floats); ++i) {
    const float read = store_->GetFloat(testing::NumberedKey("f", i), 42.0f);
    // -0.0f compares equal to 0.0f, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
    EXPECT_EQ(read, floats[i]) << i;
  }
  EXPECT_EQ(store_->GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store_->GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store_->GetString("nul"), std::string("a\0b", 3));
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreSemanticsTest,
                         ::testing::Values(Backend::kMemory, Backend::kFile), [](const auto& info) {
                           // The returned text becomes the suffix of the test name, so it must be
                           // unique and made of characters GoogleTest accepts.
                           return info.param == Backend::kMemory ? "Memory" : "File";
                         });

}  // namespace
}  // namespace zv
