// Damaged files are kept aside, never deleted; sound files the store cannot use, and places
// it cannot write, are left exactly as they are and the game runs without saving.
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <random>

#include "platform/store/store.h"
#include "platform/store/store_file_recovery.h"
#include "platform/store/store_test_support.h"

namespace zv {
namespace {

using testing::QuietLog;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t size) {
  std::mt19937 rng(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Builds a SQLite file at `file` by running `sql`.
void MakeDatabase(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates the file when it is missing. A failed ASSERT leaves only this helper, not
  // the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Lists the files set aside in `dir`, including -wal and -shm siblings, since they share the
// prefix. Directory order is unspecified, so the sort is what puts a main file ahead of its
// longer-named siblings.
std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// One way to spoil a settings file: `make` receives the path where the file is to be written.
struct BadFileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

// A real store holding "money" = 400, with `edit` applied to its bytes once it is closed.
void MakeStoreAndEdit(const std::filesystem::path& file,
                      const std::function<void(std::string&)>& edit) {
  {
    // The inner scope closes the store before its file is edited; otherwise the open connection
    // could still write to it.
    QuietLog quiet;
    auto store = Store::Open(file.parent_path(), quiet.log);
    // 200 values of 40 characters plus their keys come to about 9 kB, more than two 4 KiB pages
    // hold, so there is table data beyond the first page for the edits to hit.
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    store->SetInt("money", 400);
    // The durable commit moves everything from the log into the main file. Without it, removing
    // the log below could lose the rows.
    store->CommitDurable();
  }
  // A leftover log could supply intact pages over the edited ones and hide the damage. Removing a
  // file that does not exist is not an error here.
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
  std::string bytes = ReadBytes(file);
  edit(bytes);
  WriteBytes(file, bytes);
}

// Damage as SQLite reports it: not a database, corrupt pages, our mark on a broken layout.
const BadFileCase kDamagedCases[] = {
    {"random_bytes", [](const auto& file) { WriteBytes(file, RandomBytes(8192)); }},
    {"short_garbage", [](const auto& file) { WriteBytes(file, "not a database at all\n"); }},
    {"our_id_other_layout",
     [](const auto& file) {
       // 1515606868 is 0x5A565354, the application id a real store carries. The id and version are
       // right but the table has no type column, so the file claims to be ours and cannot be used.
       MakeDatabase(file,
                    "PRAGMA application_id = 1515606868; PRAGMA user_version = 1; "
                    "CREATE TABLE zv_settings(key TEXT PRIMARY KEY, value TEXT);");
     }},
    {"our_id_no_version",
     [](const auto& file) {
       // With user_version never set it stays at SQLite's default of 0, which does not go with our
       // id.
       MakeDatabase(file,
                    "PRAGMA application_id = 1515606868; "
                    "CREATE TABLE zv_settings(key TEXT PRIMARY KEY, value TEXT);");
     }},
    {"header_page_size_broken",
     [](const auto& file) {
       // Bytes 16 and 17 of a SQLite header hold the page size, high byte first. 3 and 0 make 768,
       // which is not a power of two, so SQLite rejects the file.
       MakeStoreAndEdit(file, [](std::string& b) { b[16] = 3, b[17] = 0; });
     }},
    {"table_pages_overwritten",
     [](const auto& file) {
       // Starting at 4096 spares the first page, so the header and our id still read well and the
       // damage shows only in later pages.
       MakeStoreAndEdit(file, [](std::string& b) {
         for (size_t i = 4096; i < b.size(); i += 97) b[i] = static_cast<char>(0xA5);
       });
     }},
    {"cut_short",
     [](const auto& file) { MakeStoreAndEdit(file, [](std::string& b) { b.resize(5000); }); }},
};

// Sound databases that are not ours to use: left alone, the game saves nothing.
const BadFileCase kForeignCases[] = {
    {"other_programs_tables",
     [](const auto& file) {
       // No application id is set, so nothing marks this file as ours.
       MakeDatabase(file,
                    "CREATE TABLE scores(name TEXT, points INT); "
                    "INSERT INTO scores VALUES('ann', 3);");
     }},
    {"our_table_name_other_columns",
     [](const auto& file) {
       // The same table as in the damaged case above, but without our id. The id decides: with it
       // the file counts as damaged, without it as someone else's.
       MakeDatabase(file,
                    "CREATE TABLE zv_settings(key TEXT PRIMARY KEY, value TEXT); "
                    "INSERT INTO zv_settings VALUES('money', '400');");
     }},
    {"a_newer_games_save",
     [](const auto& file) {
       // The table is again the unusable one, but version 7 is above our 1, so the file must be
       // judged by its version and left alone before its layout is held against it.
       MakeDatabase(file,
                    "PRAGMA application_id = 1515606868; PRAGMA user_version = 7; "
                    "CREATE TABLE zv_settings(key TEXT PRIMARY KEY, value TEXT);");
     }},
    {"another_programs_id",
     [](const auto& file) { MakeDatabase(file, "PRAGMA application_id = 42;"); }},
};

TEST(StoreBadFileTest, ADamagedFileIsKeptAsideWithOneWarningAndAFreshStoreIsMade) {
  for (const auto& c : kDamagedCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "settings.db";
    c.make(file);
    // Read before the store opens, to be compared with the copy set aside afterwards.
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());
    QuietLog quiet;
    LogCapture capture(quiet.log);

    auto store = Store::Open(dir.path(), quiet.log);

    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->saving());
    const auto kept = DamagedFiles(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), original);
    // An ASSERT, because the next check indexes the first line.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(kept[0].string()), std::string::npos) << capture.lines()[0];
    EXPECT_TRUE(store->Dump().empty());
    store->SetInt("after", 1);
    EXPECT_TRUE(store->CommitDurable());
    // The first store is closed before the file is opened again, and the capture is cleared so
    // that only the second opening's messages count.
    store.reset();
    capture.Clear();
    EXPECT_EQ(Store::Open(dir.path(), quiet.log)->GetInt("after"), 1);
    // The streamed text is evaluated only when the check fails, so an empty list is not indexed
    // here.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];  // the fresh file is ours
  }
}

TEST(StoreBadFileTest, AForeignDatabaseIsLeftAloneAndNothingIsSaved) {
  for (const auto& c : kForeignCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "settings.db";
    c.make(file);
    const std::string original = ReadBytes(file);
    QuietLog quiet;
    LogCapture capture(quiet.log);

    auto store = Store::Open(dir.path(), quiet.log);

    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->saving());
    EXPECT_NE(store->save_problem().find("will not be saved"), std::string::npos);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(file.string()), std::string::npos) << capture.lines()[0];
    // Setting a value is still allowed when nothing can be saved; it is the commit that reports
    // false.
    store->SetInt("after", 1);
    EXPECT_FALSE(store->CommitDurable());
    // Destroying the store first means the comparison also covers anything written while closing.
    store.reset();
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_TRUE(DamagedFiles(dir.path()).empty());
  }
}

// Flipped bytes anywhere in a real save: the store reads it (the bytes fell where nothing
// lives), keeps it aside as damaged and saves afresh, or, when the flips make it look like a
// newer game's save, leaves it exactly as it is and saves nothing. It never crashes.
TEST(StoreBadFileTest, RandomlyCorruptedSavesAreReadKeptAsideOrLeftAlone) {
  // A fixed seed makes all 40 rounds repeatable.
  std::mt19937 rng(77);
  int read = 0, kept = 0, left = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;
    const auto file = dir.path() / "settings.db";
    MakeStoreAndEdit(file, [&](std::string& b) {
      const int flips = 1 + static_cast<int>(rng() % 64);
      // The XOR value lies between 1 and 255, never 0, so each flip changes the byte it lands on.
      // Two flips on the same byte may still cancel out.
      for (int i = 0; i < flips; ++i) b[rng() % b.size()] ^= static_cast<char>(1 + rng() % 255);
    });
    const std::string corrupted = ReadBytes(file);
    QuietLog quiet;
    auto store = Store::Open(dir.path(), quiet.log);
    // The one accepted reason for not saving here is a version that reads as newer; any other
    // problem text fails the test.
    if (!store->saving()) {
      ++left;
      EXPECT_NE(store->save_problem().find("a newer game wrote it"), std::string::npos)
          << store->save_problem();
      store.reset();
      EXPECT_EQ(ReadBytes(file), corrupted);
      continue;
    }
    if (DamagedFiles(dir.path()).empty()) {
      ++read;
    } else {
      ++kept;
      // A file set aside is replaced by a fresh one, so none of the old keys may show through.
      EXPECT_TRUE(store->Dump().empty());
    }
    store->SetInt("after", 1);
    EXPECT_TRUE(store->CommitDurable());
  }
  // Only setting aside must happen at least once. How many rounds end as read or left depends on
  // where the flips fall, so neither count is required to be above zero.
  EXPECT_GT(kept, 0);
  EXPECT_EQ(read + kept + left, 40);
}

TEST(StoreBadFileTest, LogSiblingsOfAnUnusableFileMoveWithIt) {
  TempDir dir;
  const auto file = dir.path() / "settings.db";
  WriteBytes(file, RandomBytes(4096));
  WriteBytes(dir.path() / "settings.db-wal", "old log");
  WriteBytes(dir.path() / "settings.db-shm", "old index");
  QuietLog quiet;
  ASSERT_NE(Store::Open(dir.path(), quiet.log), nullptr);
  const auto kept = DamagedFiles(dir.path());
  ASSERT_EQ(kept.size(), 3u);  // the file and its two siblings, under one new name
  // The bare name sorts first, so kept[0] is the main file and its siblings are found by adding
  // their suffixes.
  EXPECT_EQ(ReadBytes(kept[0].string() + "-shm"), "old index");
  EXPECT_EQ(ReadBytes(kept[0].string() + "-wal"), "old log");
}

TEST(StoreBadFileTest, TheKeptNameGetsACounterWhenTaken) {
  TempDir dir;
  const auto file = dir.path() / "settings.db";
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and appears as 03 in the name.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 7;
  when.tm_min = 8;
  when.tm_sec = 9;
  // -1 lets mktime work out whether daylight saving applies. The fields are local time, so the
  // expected name holds in whatever time zone the test runs.
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const std::string base = file.string() + ".damaged-20240305-070809";
  EXPECT_EQ(DamagedFileName(file, t).string(), base);
  WriteBytes(base, "first");
  EXPECT_EQ(DamagedFileName(file, t).string(), base + "-2");
  // Only the -wal sibling exists, not the -2 file itself. The name must still be skipped, or
  // moving a log under it would collide with this one.
  WriteBytes(base + "-2-wal", "a sibling also takes the name");
  EXPECT_EQ(DamagedFileName(file, t).string(), base + "-3");
}

TEST(StoreBadFileTest, AnEmptyFileBecomesAFreshStoreSilently) {
  TempDir dir;
  // SQLite treats a file of zero length as a new, empty database, so there is nothing to keep
  // aside or warn about.
  WriteBytes(dir.path() / "settings.db", "");
  QuietLog quiet;
  LogCapture capture(quiet.log);
  auto store = Store::Open(dir.path(), quiet.log);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_TRUE(DamagedFiles(dir.path()).empty());
  store->SetString("name", "ann");
  store->CommitFrame();
  store.reset();
  EXPECT_EQ(Store::Open(dir.path(), quiet.log)->GetString("name"), "ann");
}

TEST(StoreBadFileTest, ASettingsPathThatIsADirectoryIsLeftAlone) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "settings.db");
  // A file inside makes the directory non-empty, and its content shows afterwards whether the
  // directory was touched.
  WriteBytes(dir.path() / "settings.db" / "inside", "keep me");
  QuietLog quiet;
  LogCapture capture(quiet.log);
  auto store = Store::Open(dir.path(), quiet.log);
  EXPECT_FALSE(store->saving());
  EXPECT_TRUE(DamagedFiles(dir.path()).empty());
  EXPECT_EQ(ReadBytes(dir.path() / "settings.db" / "inside"), "keep me");
  EXPECT_EQ(capture.lines().size(), 1u);
}

struct UnwritableCase {
  const char* name;
  // Returns the data directory to open, prepared inside `root`.
  std::function<std::filesystem::path(const std::filesystem::path& root)> make;
};

// Both cases put a plain file where a directory is needed. Unlike permission bits, which do not
// stop root, this fails for every user.
const UnwritableCase kUnwritableCases[] = {
    {"parent_is_a_file",
     [](const auto& root) {
       WriteBytes(root / "plain", "x");
       return root / "plain" / "zorvane";
     }},
    {"data_dir_is_a_file",
     [](const auto& root) {
       WriteBytes(root / "zorvane", "x");
       return root / "zorvane";
     }},
};

TEST(StoreUnwritableTest, ADirectoryThatCannotHoldTheFileGivesAStoreInMemoryAndOneError) {
  for (const auto& c : kUnwritableCases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const auto data_dir = c.make(root.path());
    QuietLog quiet;
    LogCapture capture(quiet.log);
    auto store = Store::Open(data_dir, quiet.log);
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->file_path(), std::filesystem::path());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(data_dir.string()), std::string::npos);
    // The log line and save_problem() must carry the same text, so what the game can show matches
    // what was logged.
    EXPECT_EQ(capture.lines()[0], "store: " + store->save_problem());
  }
}

}  // namespace
}  // namespace zv
