// Files the store cannot use are kept aside, never deleted; unwritable places fail cleanly.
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

std::string RandomBytes(size_t size) {
  std::mt19937 rng(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Builds a SQLite file at `file` by running `sql`.
void MakeDatabase(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

struct BadFileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

const BadFileCase kBadFileCases[] = {
    {"random_bytes", [](const auto& file) { WriteBytes(file, RandomBytes(8192)); }},
    {"short_garbage", [](const auto& file) { WriteBytes(file, "not a database at all\n"); }},
    {"other_programs_tables",
     [](const auto& file) {
       MakeDatabase(file,
                    "CREATE TABLE scores(name TEXT, points INT); "
                    "INSERT INTO scores VALUES('ann', 3);");
     }},
    {"our_table_name_other_columns",
     [](const auto& file) {
       MakeDatabase(file,
                    "CREATE TABLE zv_settings(key TEXT PRIMARY KEY, value TEXT); "
                    "INSERT INTO zv_settings VALUES('money', '400');");
     }},
    {"our_id_other_layout",
     [](const auto& file) {
       MakeDatabase(file,
                    "PRAGMA application_id = 1515606868; PRAGMA user_version = 1; "
                    "CREATE TABLE zv_settings(key TEXT PRIMARY KEY, value TEXT);");
     }},
    {"our_id_newer_version",
     [](const auto& file) {
       MakeDatabase(file,
                    "PRAGMA application_id = 1515606868; PRAGMA user_version = 7; "
                    "CREATE TABLE zv_settings(key TEXT PRIMARY KEY, value TEXT);");
     }},
    {"another_programs_id",
     [](const auto& file) { MakeDatabase(file, "PRAGMA application_id = 42;"); }},
};

TEST(StoreBadFileTest, AnUnusableFileIsKeptAsideWithOneWarningAndAFreshStoreIsMade) {
  for (const auto& c : kBadFileCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "settings.db";
    c.make(file);
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());
    QuietLog quiet;
    LogCapture capture(quiet.log);

    auto store = Store::Open(dir.path(), quiet.log);

    ASSERT_NE(store, nullptr);
    const auto kept = DamagedFiles(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), original);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(kept[0].string()), std::string::npos) << capture.lines()[0];
    EXPECT_TRUE(store->Dump().empty());
    store->SetInt("after", 1);
    store->CommitDurable();
    store.reset();
    capture.Clear();
    EXPECT_EQ(Store::Open(dir.path(), quiet.log)->GetInt("after"), 1);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];  // the fresh file is ours
  }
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
  EXPECT_EQ(ReadBytes(kept[0].string() + "-shm"), "old index");
  EXPECT_EQ(ReadBytes(kept[0].string() + "-wal"), "old log");
}

TEST(StoreBadFileTest, TheKeptNameGetsACounterWhenTaken) {
  TempDir dir;
  const auto file = dir.path() / "settings.db";
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 7;
  when.tm_min = 8;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const std::string base = file.string() + ".damaged-20240305-070809";
  EXPECT_EQ(DamagedFileName(file, t).string(), base);
  WriteBytes(base, "first");
  EXPECT_EQ(DamagedFileName(file, t).string(), base + "-2");
  WriteBytes(base + "-2-wal", "a sibling also takes the name");
  EXPECT_EQ(DamagedFileName(file, t).string(), base + "-3");
}

TEST(StoreBadFileTest, AnEmptyFileBecomesAFreshStoreSilently) {
  TempDir dir;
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

TEST(StoreBadFileTest, ASettingsPathThatIsADirectoryIsKeptAside) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "settings.db");
  WriteBytes(dir.path() / "settings.db" / "inside", "keep me");
  QuietLog quiet;
  LogCapture capture(quiet.log);
  ASSERT_NE(Store::Open(dir.path(), quiet.log), nullptr);
  const auto kept = DamagedFiles(dir.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0] / "inside"), "keep me");
  EXPECT_EQ(capture.lines().size(), 1u);
}

struct UnwritableCase {
  const char* name;
  // Returns the data directory to open, prepared inside `root`.
  std::function<std::filesystem::path(const std::filesystem::path& root)> make;
};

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

TEST(StoreUnwritableTest, OpenReturnsNullWithOneErrorWhenTheDirectoryCannotHoldTheFile) {
  for (const auto& c : kUnwritableCases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const auto data_dir = c.make(root.path());
    QuietLog quiet;
    LogCapture capture(quiet.log);
    EXPECT_EQ(Store::Open(data_dir, quiet.log), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(data_dir.string()), std::string::npos);
  }
}

TEST(StoreUnwritableTest, AReadOnlyDataDirectoryReturnsNullAndKeepsItsFile) {
  TempDir root;
  const auto data_dir = root.path() / "zorvane";
  QuietLog quiet;
  {
    auto store = Store::Open(data_dir, quiet.log);
    store->SetInt("money", 400);
    store->CommitDurable();
  }
  const std::string before = ReadBytes(data_dir / "settings.db");
  ASSERT_EQ(chmod(data_dir.c_str(), 0555), 0);
  WriteBytes(data_dir / "probe", "x");
  if (std::filesystem::exists(data_dir / "probe")) {
    std::filesystem::remove(data_dir / "probe");
    GTEST_SKIP() << "running with privileges that ignore directory permissions";
  }
  LogCapture capture(quiet.log);
  EXPECT_EQ(Store::Open(data_dir, quiet.log), nullptr);
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(ReadBytes(data_dir / "settings.db"), before);
  EXPECT_TRUE(DamagedFiles(data_dir).empty());
}

}  // namespace
}  // namespace zv
