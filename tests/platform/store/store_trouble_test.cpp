// Trouble that is not damage (permissions, locks, a full disk) never moves, empties or
// rewrites a sound save: the store reads it if it can and says that nothing will be saved,
// or starts empty in memory, and leaves no new file behind.
#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "platform/store/store.h"
#include "platform/store/store_test_support.h"

namespace zv {
namespace {

using testing::ChildReport;
using testing::QuietLog;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;

// A save holding "money" = 400, closed as a quit leaves it (with its -wal and -shm).
void MakeSave(const std::filesystem::path& dir) {
  QuietLog quiet;
  auto store = Store::Open(dir, quiet.log);
  store->SetInt("money", 400);
  store->SetString("playername_save", "ann");
  // The commit has to succeed before the store closes, as the tests build on this save. A fatal
  // failure here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(store->CommitDurable());
}

// A set makes two listings comparable, since directory iteration has no fixed order.
std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// What the opened store should offer: the saved money of 400 without saving, or an empty store
// where money reads as 0.
enum class Expect { kReadOnly, kInMemory };

// Opens the store in `dir` and checks what a player would see: the save's money when it can
// be read, one clear line, no saving, and the file and the directory exactly as they were.
void ExpectLeftAlone(ChildReport& r, const std::filesystem::path& dir, Expect expect,
                     std::string_view reason_part) {
  const auto file = dir / "settings.db";
  // Taken before the store opens, so that changes made by opening count too. A file that cannot be
  // read gives an empty string both times; for that case the permission test checks the content by
  // reopening the save afterwards.
  const std::string before = ReadBytes(file);
  const std::set<std::string> names = Names(dir);
  QuietLog quiet;
  // Attached before the open, because the notice is expected to be logged during it.
  LogCapture capture(quiet.log);
  {
    auto store = Store::Open(dir, quiet.log);
    r.Expect(!store->saving(), "the store says it saves");
    const std::string& problem = store->save_problem();
    r.Expect(problem.find("will not be saved") != std::string::npos, "no notice: " + problem);
    r.Expect(problem.find(reason_part) != std::string::npos, "reason missing: " + problem);
    const bool read_only = expect == Expect::kReadOnly;
    // Compares two truths: "read-only" must appear in the notice for kReadOnly and must be missing
    // from it for kInMemory.
    r.Expect((problem.find("read-only") != std::string::npos) == read_only,
             "the notice names the wrong mode: " + problem);
    r.Expect(store->GetInt("money") == (read_only ? 400 : 0),
             "money reads as " + std::to_string(store->GetInt("money")));
    // The size is tested first, so lines()[0] is not reached when nothing was logged.
    r.Expect(capture.lines().size() == 1 && capture.lines()[0] == "store: " + problem,
             "expected one log line with the notice");
    // Gives the commit something to write. If it got through, the save would hold 999 and the byte
    // comparison below would fail.
    store->SetInt("money", 999);
    r.Expect(!store->CommitDurable(), "a commit claims to have saved");
  }
  // Compared after the store is destroyed, so whatever closing it writes, creates or removes is
  // caught as well.
  r.Expect(ReadBytes(file) == before, "the save's bytes changed");
  std::string now;
  for (const auto& n : Names(dir)) now += " " + n;
  r.Expect(Names(dir) == names, "files appeared or went in the data directory; now:" + now);
}

// One way to make the save hard to use, with the mode and the part of the reason that the notice
// must then show.
struct PermissionCase {
  const char* name;
  // Changes the save in `dir` (as root, before the drop).
  void (*make)(const std::filesystem::path& dir);
  Expect expect;
  const char* reason_part;
};

const PermissionCase kPermissionCases[] = {
    {"file_mode_444",
     [](const auto& dir) {
       // Without further options, permissions() replaces the whole mode, which gives 0444 here.
       std::filesystem::permissions(dir / "settings.db", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
     },
     Expect::kReadOnly, "cannot be written"},
    {"file_mode_000",
     [](const auto& dir) {
       std::filesystem::permissions(dir / "settings.db", std::filesystem::perms::none);
     },
     Expect::kInMemory, "settings.db"},
    {"files_of_another_owner",
     [](const auto& dir) {
       // Takes the files back from the unprivileged user after GiveToNobody, so the child meets
       // files it does not own in a directory it does own.
       for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
         ASSERT_EQ(lchown((dir / name).c_str(), 0, 0), 0);
       }
     },
     Expect::kReadOnly, "settings.db"},
    {"read_only_data_directory", [](const auto& dir) { ASSERT_EQ(chmod(dir.c_str(), 0555), 0); },
     Expect::kReadOnly, "cannot write to the data directory"},
    {"read_only_data_directory_without_log_and_index",
     [](const auto& dir) {
       // Removed before the directory loses its write permission. The store must then read the
       // save without a log and index, as it cannot create them in a directory of mode 0555.
       std::filesystem::remove(dir / "settings.db-wal");
       std::filesystem::remove(dir / "settings.db-shm");
       ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
     },
     Expect::kReadOnly, "cannot write to the data directory"},
};

TEST(StoreTroubleTest, PermissionsNeverMoveTheSaveAndItIsReadWhenReadable) {
  for (const auto& c : kPermissionCases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const auto dir = root.path() / "zorvane";
    MakeSave(dir);
    // Comes before c.make, which may set another owner that this call would undo. It starts at the
    // root because mkdtemp makes that directory accessible to its owner only, and the child must
    // pass through it.
    testing::GiveToNobody(root.path());
    c.make(dir);
    // Dropping root cannot be undone within a process, so it happens in a child. The parent keeps
    // its rights for the repair and the reopening below.
    RunInChild([&](ChildReport& r) {
      const std::string error = testing::DropPrivileges();
      if (!error.empty()) return void(r.text = "SKIP: " + error);
      ExpectLeftAlone(r, dir, c.expect, c.reason_part);
    });
    // Restores access for the reopening and for the removal of the directory; TempDir itself adds
    // permissions only to its top directory.
    chmod(dir.c_str(), 0755);
    std::filesystem::permissions(dir / "settings.db", std::filesystem::perms::owner_all);
    QuietLog quiet;
    // Neither the 999 that the child tried to save nor an empty store may show up here.
    EXPECT_EQ(Store::Open(dir, quiet.log)->GetInt("money"), 400);
  }
}

// Holds `dir`'s save open in a child until the returned write end is closed.
struct Holder {
  pid_t pid = -1;
  int release_fd = -1;
  ~Holder() {
    // Must come before waitpid: the child stays in its read until this end is closed, so waiting
    // first would never finish.
    close(release_fd);
    int status = 0;
    waitpid(pid, &status, 0);
  }
};

// `hold` runs in the child with the save open in its own way; it returns once set.
void StartHolder(Holder& h, const std::function<void()>& hold) {
  // "ready" carries one byte from the child once the save is held. "release" carries no data: its
  // closing tells the child to quit.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  h.pid = fork();
  ASSERT_GE(h.pid, 0);
  if (h.pid == 0) {
    close(ready[0]);
    // A pipe reports its end only when every write end is closed. With its own copy open, the
    // child would wait for itself forever.
    close(release[1]);
    hold();
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(3);
    while (read(release[0], &c, 1) > 0) {
    }
    // Runs no destructors, so what `hold` opened is not closed by code; its file locks go when the
    // process ends.
    _exit(0);
  }
  // With this end closed, a child that exits early makes the read below return 0 and fail the
  // assertion instead of blocking.
  close(ready[1]);
  close(release[0]);
  // Stored before the assertion, so that ~Holder can release the child even when the assertion
  // fails.
  h.release_fd = release[1];
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
}

TEST(StoreTroubleTest, ASecondCopyOfTheGameWaitsThenReadsTheSaveOnly) {
  TempDir root;
  const auto dir = root.path() / "zorvane";
  MakeSave(dir);
  {
    Holder first;
    // Only the child's copy is ever set, since the lambda runs after the fork; in this process the
    // pointer stays null.
    std::unique_ptr<Store> kept;
    QuietLog holder_log;
    StartHolder(first, [&] { kept = Store::Open(dir, holder_log.log); });
    ChildReport r;
    // Runs in this process, as no rights or mounts change; the report merely collects the
    // failures. The holder still has the save open at this point.
    ExpectLeftAlone(r, dir, Expect::kReadOnly, "another copy of the game");
    EXPECT_TRUE(r.text.empty()) << r.text;
  }
  QuietLog quiet;
  auto store = Store::Open(dir, quiet.log);  // the first copy has quit: saving again
  EXPECT_TRUE(store->saving());
  EXPECT_EQ(store->GetInt("money"), 400);
}

TEST(StoreTroubleTest, AnExclusiveLockOfAnotherProgramLeavesTheSaveAlone) {
  TempDir root;
  const auto dir = root.path() / "zorvane";
  MakeSave(dir);
  {
    Holder other;
    sqlite3* db = nullptr;
    StartHolder(other, [&] {
      // Exiting before the ready byte is sent makes StartHolder's read fail in the parent, so the
      // test does not go on without the lock.
      if (sqlite3_open((dir / "settings.db").c_str(), &db) != SQLITE_OK) _exit(4);
      // In WAL mode BEGIN EXCLUSIVE alone still admits readers; the exclusive locking mode is what
      // shuts them out. The transaction stays open until the holder process ends.
      if (sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                       nullptr) != SQLITE_OK) {
        _exit(5);
      }
    });
    ChildReport r;
    // Read-only is expected despite the lock, so the money must still read as 400.
    ExpectLeftAlone(r, dir, Expect::kReadOnly, "locked");
    EXPECT_TRUE(r.text.empty()) << r.text;
  }
  QuietLog quiet;
  auto store = Store::Open(dir, quiet.log);
  EXPECT_TRUE(store->saving());
  EXPECT_EQ(store->GetInt("money"), 400);
}

// In a child: a private mount namespace with a small tmpfs at `dir`. Empty on success.
std::string MountSmallDisk(const std::filesystem::path& dir) {
  if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  // A new namespace can inherit shared propagation. Making all mounts private first keeps the
  // tmpfs from appearing in the parent's namespace.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("private mounts: ") + std::strerror(errno);
  }
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0) {
    return std::string("mount tmpfs: ") + std::strerror(errno);
  }
  return {};
}

// Writes a filler file until the disk is full.
void FillDisk(const std::filesystem::path& filler) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  static const std::string chunk(4096, 'f');
  while (fd >= 0 && write(fd, chunk.data(), chunk.size()) > 0) {
  }
  // When a whole chunk no longer fits, smaller writes of 512, 256 and so on down to 1 byte use up
  // what is left. A partial write counts as progress and is followed by another try.
  for (size_t n = 512; fd >= 0 && n > 0; n /= 2) {
    while (write(fd, chunk.data(), n) > 0) {
    }
  }
  close(fd);
}

// The machine must allow a private tmpfs (root in a container that permits mounts).
void RunOnSmallDisk(const std::filesystem::path& disk,
                    const std::function<void(ChildReport&)>& body) {
  RunInChild([&](ChildReport& r) {
    const std::string error = MountSmallDisk(disk);
    if (!error.empty()) return void(r.text = "SKIP: no small disk to fill here (" + error + ")");
    body(r);
  });
}

TEST(StoreFullDiskTest, ACopiedSaveOnAFullDiskIsReadAndLeftAlone) {
  TempDir root;
  const auto disk = root.path() / "disk";
  // The mount point has to exist before the child mounts over it. Whatever lies in it beforehand
  // is hidden by the tmpfs, which is why the source save has a directory of its own.
  std::filesystem::create_directories(disk);
  TempDir source;
  MakeSave(source.path());
  RunOnSmallDisk(disk, [&](ChildReport& r) {
    const auto dir = disk / "zorvane";
    std::filesystem::create_directories(dir);
    // A copy or a restore brings the file alone, without its log and index.
    std::filesystem::copy_file(source.path() / "settings.db", dir / "settings.db");
    // Filled only after the copy, which needs the space itself.
    FillDisk(disk / "filler");
    ExpectLeftAlone(r, dir, Expect::kReadOnly, "settings.db");
    std::filesystem::remove(disk / "filler");
    QuietLog quiet;
    auto store = Store::Open(dir, quiet.log);
    r.Expect(store->saving(), "no saving once space is free: " + store->save_problem());
    r.Expect(store->GetInt("money") == 400, "the save was lost");
  });
}

TEST(StoreFullDiskTest, AFirstStartOnAFullDiskLeavesNoEmptyFile) {
  TempDir root;
  const auto disk = root.path() / "disk";
  std::filesystem::create_directories(disk);
  RunOnSmallDisk(disk, [&](ChildReport& r) {
    const auto dir = disk / "zorvane";
    std::filesystem::create_directories(dir);
    FillDisk(disk / "filler");
    QuietLog quiet;
    {
      auto store = Store::Open(dir, quiet.log);
      r.Expect(!store->saving(), "the store says it saves on a full disk");
      r.Expect(!store->save_problem().empty(), "no notice");
    }
    // Checked once the store is closed, so files left by the failed start or by closing both
    // count.
    r.Expect(Names(dir).empty(), "files were left in the data directory");
  });
}

TEST(StoreFullDiskTest, CommitsThatFailOnAFullDiskSaySoUntilTheyGoThroughAgain) {
  TempDir root;
  const auto disk = root.path() / "disk";
  std::filesystem::create_directories(disk);
  RunOnSmallDisk(disk, [&](ChildReport& r) {
    QuietLog quiet;
    LogCapture capture(quiet.log);
    auto store = Store::Open(disk, quiet.log);
    r.Expect(store->saving() && store->save_problem().empty(), "a fresh store does not save");
    store->SetInt("money", 400);
    r.Expect(store->CommitFrame(), "the first commit failed");
    FillDisk(disk / "filler");
    for (int frame = 0; frame < 30; ++frame) {
      // The letter changes with every frame, even from 'z' at frame 25 to 'a' at frame 26, and so
      // does the money. Each commit thus has new data to write, 8 KiB of it in the string.
      store->SetString("playername_save", std::string(8192, static_cast<char>('a' + frame % 26)));
      store->SetInt("money", 500 + frame);
      store->CommitFrame();
    }
    r.Expect(!store->save_problem().empty(), "no notice while commits fail");
    // Thirty frames run on the full disk, yet the failure may be logged only once. Code 13 is
    // SQLITE_FULL.
    r.Expect(capture.Count("store: cannot save settings to " + (disk / "settings.db").string() +
                           ": database or disk is full (code 13); will retry") == 1,
             "the failure was not logged exactly once");
    std::filesystem::remove(disk / "filler");
    // Differs from 500 to 529, the values set while the disk was full, so the last check can only
    // pass on the commit made after space was freed.
    store->SetInt("money", 600);
    r.Expect(store->CommitDurable(), "the quit commit failed with space free");
    r.Expect(store->save_problem().empty(), "the notice stayed: " + store->save_problem());
    // Closes the store first, so that the reopening below reads what reached the disk and does not
    // meet a store that is still open.
    store.reset();
    r.Expect(Store::Open(disk, quiet.log)->GetInt("money") == 600, "the last money was lost");
  });
}

}  // namespace
}  // namespace zv
