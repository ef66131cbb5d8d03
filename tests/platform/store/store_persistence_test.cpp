// What reaches the settings file, and when.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "platform/store/cached_store.h"
#include "platform/store/store.h"
#include "platform/store/store_test_support.h"

namespace zv {
namespace {

using testing::QuietLog;
using testing::TempDir;

// The directory and the log belong to the fixture, so a test can close its store and open the same
// file again, and both outlive the stores its body creates.
class StorePersistenceTest : public ::testing::Test {
 protected:
  std::unique_ptr<Store> OpenStore() {
    auto store = Store::Open(dir_.path(), quiet_.log);
    // An EXPECT, since ASSERT can only be used in functions that return void.
    EXPECT_NE(store, nullptr);
    return store;
  }
  std::filesystem::path file() const { return dir_.path() / "settings.db"; }
  std::filesystem::path wal() const { return dir_.path() / "settings.db-wal"; }

  // Rows as another connection sees them on disk: "key=type:value" in key order.
  std::vector<std::string> RowsOnDisk() const {
    // A separate read-only connection sees committed rows, including those still in the
    // write-ahead log, but nothing the store merely holds in memory.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // The type column is 0 for an integer, 1 for a float and 2 for a string, so an integer 1 under
    // "a" reads "a=0:1".
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT key || '=' || type || ':' || value FROM zv_settings "
                                 "ORDER BY key",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // Copied at once, because SQLite's text pointer is valid only until the next step or
      // finalize.
      rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  TempDir dir_;
  QuietLog quiet_;
};

enum class Commit { kFrame, kDurable };

TEST_F(StorePersistenceTest, AwkwardKeysAndExactValuesSurviveReopen) {
  // The values cover quoting, bytes outside ASCII, extreme numbers and the empty key. "a\0b" is
  // given its length of 3, since otherwise the string would end at the zero byte. "1e3" must come
  // back as a string, not as the number 1000.
  const std::vector<StoreEntry> entries = {
      {"it's", int32_t{-1}},
      {"100%", std::numeric_limits<int32_t>::min()},
      {"a;b", std::string("x'); DROP TABLE zv_settings; --")},
      {"\"quoted\"", std::string("a\0b", 3)},
      {"\xe5\x9f\x8e\xe5\xb8\x82 \xf0\x9f\x9a\x97", 0.1f},
      {"neg-zero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"string-number", std::string("1e3")},
      {"", std::string("")},
  };
  for (Commit commit : {Commit::kFrame, Commit::kDurable}) {
    SCOPED_TRACE(commit == Commit::kFrame ? "frame" : "durable");
    {
      auto store = OpenStore();
      // The second pass opens the file the first one filled. Without clearing it, the durable pass
      // could succeed on rows left by the frame pass.
      store->DeleteAll();
      for (const auto& e : entries) {
        // The setter is chosen by the type the entry holds. `if constexpr` drops the other calls
        // at compile time, so a string is never passed to SetInt.
        std::visit(
            [&](const auto& v) {
              using T = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<T, int32_t>) store->SetInt(e.key, v);
              if constexpr (std::is_same_v<T, float>) store->SetFloat(e.key, v);
              if constexpr (std::is_same_v<T, std::string>) store->SetString(e.key, v);
            },
            e.value);
      }
      if (commit == Commit::kFrame) {
        EXPECT_TRUE(store->CommitFrame());
      } else {
        store->CommitDurable();
      }
    }
    auto reopened = OpenStore();
    std::vector<StoreEntry> want = entries;
    // Dump is expected in key order. std::string compares bytes as unsigned, so the empty key
    // comes first and the non-ASCII one last.
    std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    const std::vector<StoreEntry> got = reopened->Dump();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, want[i].key);
      EXPECT_EQ(got[i].value, want[i].value) << want[i].key;
      // -0.0f == 0.0f is true, so the comparison above would not notice a lost sign; signbit does.
      if (const auto* f = std::get_if<float>(&want[i].value)) {
        EXPECT_EQ(std::signbit(std::get<float>(got[i].value)), std::signbit(*f)) << want[i].key;
      }
    }
  }
}

TEST_F(StorePersistenceTest, NanFloatsSurviveReopen) {
  {
    auto store = OpenStore();
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetInt("after", 1);  // the frame must not fail because of the NaN
    store->CommitFrame();
  }
  auto reopened = OpenStore();
  // The default is 1.0, so a NaN here can only come from the file and not from a missing key.
  EXPECT_TRUE(std::isnan(reopened->GetFloat("nan", 1.0f)));
  EXPECT_EQ(reopened->GetInt("after"), 1);
}

// Hand-edited values this game never writes: an integer past 32 bits reads clamped (one
// warning naming the key), a real past a float's range reads as an infinity, and neither is
// dropped or rewritten by the reading.
TEST_F(StorePersistenceTest, OutOfRangeHandEditsReadClampedWithOneWarning) {
  // The temporary store lives only for this statement: it creates the table and closes the file
  // before the rows are inserted by hand.
  OpenStore()->CommitDurable();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO zv_settings VALUES('big', 0, 3000000000), "
                         "('small', 0, -9000000000000), ('huge', 1, 1e300), ('ok', 0, 7)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // Attached before the store opens, so a warning is caught whether it is given on opening or on
  // reading.
  LogCapture capture(quiet_.log);
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("big"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetInt("small"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("ok"), 7);
  // 1e300 is far above the largest float, about 3.4e38. It becomes an infinity without a warning,
  // as the expected lines name only the two integers.
  EXPECT_EQ(store->GetFloat("huge"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{
                "store: big holds 3000000000, outside the 32-bit range; read as 2147483647",
                "store: small holds -9000000000000, outside the 32-bit range; read as "
                "-2147483648"}));
  store.reset();
  EXPECT_NE(std::find(RowsOnDisk().begin(), RowsOnDisk().end(), "big=0:3000000000"),
            RowsOnDisk().end());
}

TEST_F(StorePersistenceTest, WritesReachTheFileOnlyAtACommit) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  store->SetString("b", "two");
  // Both values are still only in memory, so another connection finds an empty table.
  EXPECT_TRUE(RowsOnDisk().empty());
  store->CommitFrame();
  EXPECT_EQ(RowsOnDisk(), (std::vector<std::string>{"a=0:1", "b=2:two"}));
  store->SetInt("a", 3);
  store->SetInt("c", 4);
  // The new 3 and the key "c" wait for the next commit; until then the disk shows the previous one
  // whole.
  EXPECT_EQ(RowsOnDisk(), (std::vector<std::string>{"a=0:1", "b=2:two"}));
  store->CommitDurable();
  EXPECT_EQ(RowsOnDisk(), (std::vector<std::string>{"a=0:3", "b=2:two", "c=0:4"}));
}

TEST_F(StorePersistenceTest, DestroyingTheStoreDropsUncommittedWritesWithOneWarning) {
  LogCapture capture(quiet_.log);
  {
    auto store = OpenStore();
    store->SetInt("kept", 1);
    store->CommitFrame();
    // One key is overwritten and one is new, so the test covers both falling back to the committed
    // value and never having existed. The two lost writes share a single warning.
    store->SetInt("kept", 2);
    store->SetInt("lost", 3);
  }
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("never committed"), std::string::npos);
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->GetInt("kept"), 1);
  EXPECT_FALSE(reopened->HasKey("lost"));
}

TEST_F(StorePersistenceTest, AFrameWithDeleteAllCommitsOnlyWhatFollowsIt) {
  auto store = OpenStore();
  store->SetInt("old", 1);
  store->SetInt("both", 1);
  store->CommitFrame();
  // This write comes before DeleteAll in the same frame and must vanish with the committed rows.
  // Only "both" and "new", set afterwards, may reach the file.
  store->SetInt("old", 2);
  store->DeleteAll();
  store->SetInt("both", 5);
  store->SetInt("new", 6);
  store->CommitFrame();
  EXPECT_EQ(RowsOnDisk(), (std::vector<std::string>{"both=0:5", "new=0:6"}));
}

// PRAGMA data_version, as seen by a second connection, changes whenever anyone commits.
int64_t DataVersion(sqlite3* db) {
  // The number is comparable only between calls on the same connection, so callers keep one
  // observer open. A failed read gives -1.
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr);
  int64_t version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return version;
}

TEST_F(StorePersistenceTest, CommitFrameWithNothingPendingWritesNothing) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  store->CommitFrame();
  sqlite3* observer = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file().c_str(), &observer, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const int64_t before = DataVersion(observer);
  // A second witness beside the version: appending to the log would make it grow.
  const auto wal_size = std::filesystem::file_size(wal());
  store->CommitFrame();
  store->CommitFrame();
  EXPECT_EQ(DataVersion(observer), before);
  EXPECT_EQ(std::filesystem::file_size(wal()), wal_size);
  store->SetInt("a", 2);
  store->CommitFrame();
  EXPECT_NE(DataVersion(observer), before);  // the observer can see commits at all
  sqlite3_close(observer);
}

TEST_F(StorePersistenceTest, CommitDurableEmptiesTheLog) {
  auto store = OpenStore();
  for (int frame = 0; frame < 50; ++frame) {
    store->SetInt("frame", frame);
    store->CommitFrame();
  }
  // Shows that the frame commits did leave something in the log, so the zero below means
  // something.
  EXPECT_GT(std::filesystem::file_size(wal()), 0u);
  store->CommitDurable();
  // The log is cut to length 0, not just marked for reuse, and the last of the 50 values, 49, is
  // in the main file.
  EXPECT_EQ(std::filesystem::file_size(wal()), 0u);
  EXPECT_EQ(RowsOnDisk(), (std::vector<std::string>{"frame=0:49"}));
}

TEST_F(StorePersistenceTest, TheLogStaysBoundedOverManyFrames) {
  auto store = OpenStore();
  // static_cast is not checked at run time: this relies on Store::Open giving a CachedStore. The
  // database pointer is asserted because it is used below.
  const auto* db = static_cast<CachedStore&>(*store).db();
  ASSERT_NE(db, nullptr);
  // Frames back to back, far faster than a game: the hardest case for keeping the log short.
  uintmax_t largest = 0;
  for (int frame = 0; frame < 20000; ++frame) {
    for (int k = 0; k < 9; ++k) store->SetInt(testing::NumberedKey("k", k), frame);
    store->CommitFrame();
    // Sampled every 100 frames, since a size taken only at the end would miss a log that grew
    // large and was cut back.
    if (frame % 100 == 0) largest = std::max(largest, std::filesystem::file_size(wal()));
  }
  EXPECT_GT(db->checkpointer()->completed(), 0);
  // Comfortably above the forced rewind point, far below 20000 frames of 4 KiB pages.
  const uintmax_t bound = 2 * SettingsDb::kHoldFrames * (4096 + 24);
  // The log stores each page behind a 24-byte frame header, hence 4096 + 24. With no rewinding,
  // 20000 frames of at least one page each would take 82,400,000 bytes or more.
  EXPECT_LT(largest, bound);
  EXPECT_LT(std::filesystem::file_size(wal()), bound);
  store->CommitDurable();
  EXPECT_EQ(OpenStore()->GetInt("k8"), 19999);
}

// Starting the log again from the top syncs its header: the checkpoint worker does that
// once it copied the whole log, so no frame commit pays for it. The log's header carries a
// number that changes with every new start.
TEST_F(StorePersistenceTest, TheCheckpointWorkerStartsTheCopiedLogAgainItself) {
  auto store = OpenStore();
  auto* db = static_cast<CachedStore&>(*store).db();
  ASSERT_NE(db, nullptr);
  // Twice the checkpoint threshold, so that the commits ask for at least one checkpoint.
  for (int frame = 0; frame < 2 * SettingsDb::kCheckpointFrames; ++frame) {
    store->SetInt("frame", frame);
    store->CommitFrame();
  }
  // Polls every millisecond, up to 2000 times, until the count passes `after`. The final
  // comparison turns a timeout into false instead of a hang.
  auto wait_for_checkpoint = [&](int after) {
    for (int i = 0; i < 2000 && db->checkpointer()->completed() <= after; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return db->checkpointer()->completed() > after;
  };
  ASSERT_TRUE(wait_for_checkpoint(0));
  // Until the worker is idle: the requests the commits made have all been served.
  for (int quiet = 0, seen = -1; quiet < 2;) {
    // `quiet` counts looks in a row that found no change. If the count stays at 3, the first look
    // differs from -1 and sets `seen` to 3, the next two raise `quiet` to 2 and the loop ends; any
    // new checkpoint sets it back to 0.
    quiet = db->checkpointer()->completed() == seen ? quiet + 1 : 0;
    seen = db->checkpointer()->completed();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Bytes 16 to 19 of the log's header hold its first salt, which SQLite changes at each restart.
  // The file is read anew on every call.
  auto log_start_number = [&] { return testing::ReadBytes(wal()).substr(16, 4); };
  // With no commit running, the next checkpoint copies everything: no frame commit follows.
  const std::string before = log_start_number();
  // The count is taken before the request; taken after it, a fast worker might already have
  // finished and the wait would time out.
  const int done = db->checkpointer()->completed();
  db->checkpointer()->Request();
  ASSERT_TRUE(wait_for_checkpoint(done));
  EXPECT_NE(log_start_number(), before);
  store->CommitDurable();
  EXPECT_EQ(OpenStore()->GetInt("frame"), 2 * SettingsDb::kCheckpointFrames - 1);
}

TEST_F(StorePersistenceTest, TheFileIsMarkedAsOursAndUsesTheWriteAheadLog) {
  OpenStore()->CommitDurable();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT a.application_id, v.user_version, j.journal_mode FROM "
                               "pragma_application_id a, pragma_user_version v, "
                               "pragma_journal_mode j",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The same number as the decimal 1515606868 used when databases are built by hand in the
  // damaged-file tests.
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 0x5A565354);
  EXPECT_EQ(sqlite3_column_int(stmt, 1), 1);
  // Write-ahead logging is recorded in the file itself, so a new connection that never asked for
  // it reports it too.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
}  // namespace zv
