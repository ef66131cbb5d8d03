// The game binary driven as acceptance scripts drive it: console commands, exit statuses,
// the saved game across runs, and the quit save on signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zv_cli_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game headless in the city with `commands`; stdout captured, stderr to a file.
  RunResult Run(const std::string& commands, const std::string& extra = "") {
    return RunFromStart(commands, "--scene 2 " + extra);
  }
  // Runs the game as a normal start does: the boot logo first.
  RunResult RunFromStart(const std::string& commands, const std::string& extra = "") {
    const std::string cmd = std::string(ZV_GAME_BINARY) + " --headless --seed 3 --data-dir '" +
                            dir_.string() + "' " + extra + " -c '" + commands + "' 2>'" +
                            (dir_ / "stderr.txt").string() + "'";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
  }
  std::string Stderr() {
    std::ifstream in(dir_ / "stderr.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
};

TEST_F(CliTest, FirstStartPlacesPlayerAndCarAtTheDefaults) {
  const RunResult r =
      Run("pos main_game_car; pos main_character_man; active button_find_teleport_car; quit");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "main_game_car = 774.400 20.650 1015.800 yaw 45.00\n"
            "main_character_man = 761.100 20.800 1031.700 yaw 135.00\n"
            "button_find_teleport_car = false\n");
}

TEST_F(CliTest, ProgressSurvivesARestart) {
  ASSERT_EQ(Run("teleport main_character_man 700 20 1000 90; wait 2.6; quit").status, 0);
  const RunResult r = Run("pos main_character_man; store get player_incar");
  EXPECT_EQ(r.status, 0);
  float x = 0, y = 0, z = 0, yaw = 0;
  int incar = -1;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "main_character_man = %f %f %f yaw %f\nplayer_incar = %d",
                        &x, &y, &z, &yaw, &incar),
            5)
      << r.out;
  EXPECT_FLOAT_EQ(x, 700);
  EXPECT_FLOAT_EQ(z, 1000);
  EXPECT_FLOAT_EQ(yaw, 90);
  // The stored height (where the player stood, on the ground at 20) comes back 1 m higher
  // (0.5 on read, 0.5 on placing); the character may settle a little in the first frame.
  EXPECT_NEAR(y, 21.0f, 0.05f);
  EXPECT_EQ(incar, 0);
}

// A script that ends on a wait runs the whole wait: the position pass every 2.5 s (the only
// writer of "player_incar") has run by the end of a 3 s wait.
TEST_F(CliTest, BenchFramesInAHeadlessRunPrintTheirFigures) {
  const RunResult r = Run("hold accel_forward; wait 100", "--bench-frames 30");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("bench_frames = 30\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("frame_ms_median = "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("frame_ms_p95 = "), std::string::npos) << r.out;
  // A script that ends first still reports the frames it ran.
  const RunResult shorter = Run("wait 0.5", "--bench-frames 1000");
  EXPECT_EQ(shorter.status, 0);
  int frames = 0;
  const size_t at = shorter.out.find("bench_frames = ");
  ASSERT_NE(at, std::string::npos) << shorter.out;
  ASSERT_EQ(std::sscanf(shorter.out.c_str() + at, "bench_frames = %d", &frames), 1);
  EXPECT_GE(frames, 25);
  EXPECT_LT(frames, 1000);
  EXPECT_NE(shorter.out.find("frame_ms_median = "), std::string::npos) << shorter.out;
}

TEST_F(CliTest, AScriptEndingOnAWaitRunsTheWholeWait) {
  ASSERT_EQ(Run("scene 2; wait 3").status, 0);
  const RunResult r = Run("scene 2; store get player_incar; quit");
  EXPECT_EQ(r.out, "player_incar = 0\n");
}

// Component fields read through the console, as acceptance checks read them.
TEST_F(CliTest, ComponentFieldsAreReadable) {
  const RunResult r =
      Run("store set moneys_save int 1234; scene 2; wait 0.1; "
          "get Garage_controller Garage_controller.moneys; get GameControl GameControl.driving; "
          "get Game_controller Game_controller.player_position; quit");
  EXPECT_EQ(r.status, 0) << Stderr();
  EXPECT_EQ(r.out,
            "Garage_controller.moneys = 1234\n"
            "GameControl.driving = false\n"
            "Game_controller.player_position = 761.100 20.800 1031.700\n");
}

// The streets fill with people around the player; the console counts them and names the
// nearest of a kind, so that `pos` and `get` reach it.
TEST_F(CliTest, SpawnerAndTaggedCountThePeopleAndCars) {
  const RunResult r =
      Run("scene 2; spawner; wait 8; spawner; tagged Vehicle; tagged Nobody; "
          "tagged Human; traffic; quit");
  ASSERT_EQ(r.status, 0) << Stderr();
  EXPECT_NE(r.out.find("spawner = 0/24 0/30\n"), std::string::npos) << r.out;
  // Full, less any who walked or drove out of reach since the last top-up.
  const size_t full = r.out.find("spawner = ", r.out.find("spawner = ") + 1);
  ASSERT_NE(full, std::string::npos) << r.out;
  int people = 0, max_people = 0, cars = 0, max_cars = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str() + full, "spawner = %d/%d %d/%d", &people, &max_people, &cars,
                        &max_cars),
            4)
      << r.out;
  EXPECT_GE(people, 20) << r.out;
  EXPECT_EQ(max_people, 24);
  EXPECT_GE(cars, 24) << r.out;  // half of what is missing a round, at free lane points out of view
  EXPECT_EQ(max_cars, 30);
  // The player's car and the traffic; the player's car is the nearest to the player.
  const size_t vehicles = r.out.find("Vehicle = ");
  ASSERT_NE(vehicles, std::string::npos) << r.out;
  EXPECT_EQ(std::stoi(r.out.substr(vehicles + 10)), cars + 1) << r.out;
  EXPECT_NE(r.out.find(" main_game_car\n", vehicles), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("traffic = " + std::to_string(cars) + " moving "), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Nobody = 0 -\n"), std::string::npos) << r.out;
  const size_t at = r.out.find("Human = ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string human = r.out.substr(at + 8, r.out.find('\n', at) - at - 8);
  const std::string nearest = human.substr(human.find(' ') + 1);
  EXPECT_GE(std::stoi(human), 24) << human;
  ASSERT_NE(nearest, "-");
  const RunResult p = Run("scene 2; wait 8; pos " + nearest + "; quit");
  EXPECT_EQ(p.out.rfind("no object", 0), std::string::npos) << p.out;
}

// `get` reads a pedestrian's behaviour and its agent: the one nearest the player, by its name.
TEST_F(CliTest, GetReadsAPedestriansBehaviourAndItsAgent) {
  const RunResult t = Run("scene 2; wait 8; tagged Human; quit");
  ASSERT_EQ(t.status, 0) << Stderr();
  const size_t at = t.out.find("Human = ");
  ASSERT_NE(at, std::string::npos) << t.out;
  const std::string line = t.out.substr(at, t.out.find('\n', at) - at);
  const std::string name = line.substr(line.rfind(' ') + 1);
  ASSERT_NE(name, "-") << line;
  const RunResult r = Run("scene 2; wait 8; get " + name + "; quit");
  ASSERT_EQ(r.status, 0) << Stderr();
  for (const char* field : {"near_car", "action_timer", "fear", "weakness", "talk_mode",
                            "talk_timer", "human_action"}) {
    EXPECT_NE(r.out.find(std::string("AICharacterControl.") + field + " = "), std::string::npos)
        << field << "\n"
        << r.out;
  }
  const size_t stopped = r.out.find("AICharacterControl.agent.isStopped = ");
  ASSERT_NE(stopped, std::string::npos) << r.out;
  const std::string flag = r.out.substr(stopped + 37, r.out.find('\n', stopped) - stopped - 37);
  EXPECT_TRUE(flag == "true" || flag == "false") << flag;
  float speed = 0;
  const size_t sp = r.out.find("AICharacterControl.agent.speed = ");
  ASSERT_NE(sp, std::string::npos) << r.out;
  ASSERT_EQ(std::sscanf(r.out.c_str() + sp, "AICharacterControl.agent.speed = %f", &speed), 1);
  EXPECT_GT(speed, 0.5f) << "a walking pace";
  EXPECT_LE(speed, 5.0f);
  const RunResult one = Run("scene 2; wait 8; get " + name + " AICharacterControl.fear; quit");
  EXPECT_EQ(one.out, "AICharacterControl.fear = false\n") << one.out;
}

// `anim` says what a figure is doing, and a pulse of a flag plays that clip through.
TEST_F(CliTest, AnimShowsAFiguresStateAndAPulsedFlagPlaysItsClip) {
  const RunResult who = Run("wait 1; tagged Human; quit");
  const size_t at = who.out.find("Human = ");
  ASSERT_NE(at, std::string::npos) << who.out;
  const std::string line = who.out.substr(at, who.out.find('\n', at) - at);
  const std::string name = line.substr(line.rfind(' ') + 1);
  const RunResult r = Run("wait 1; anim " + name + "; anim " + name + " padenie; wait 0.5; anim " +
                          name + "; wait 3; anim " + name + "; quit");
  ASSERT_EQ(r.status, 0) << r.out << Stderr();
  std::vector<std::string> states;
  for (size_t p = r.out.find(name + " = "); p != std::string::npos;
       p = r.out.find(name + " = ", p + 1)) {
    states.push_back(r.out.substr(p + name.size() + 3, r.out.find('\n', p) - p - name.size() - 3));
  }
  ASSERT_EQ(states.size(), 3u) << r.out;
  EXPECT_NE(states[0], "fall");
  EXPECT_EQ(states[1], "fall");
  EXPECT_NE(states[2], "fall") << "the fall is over after three seconds";
  for (const char* bad : {"anim main_game_car", "anim $NAME padenie maybe"}) {
    std::string command = bad;
    if (const size_t d = command.find("$NAME"); d != std::string::npos) command.replace(d, 5, name);
    const RunResult e = Run("wait 1; " + command + "; quit");
    EXPECT_EQ(e.status, 1) << command;
    EXPECT_NE(Stderr().find("error: "), std::string::npos) << command;
  }
}

TEST_F(CliTest, SpawnerMaximaCanBeSetAndBadOnesAreRefused) {
  const RunResult r = Run("scene 2; spawner 6 3; wait 6; spawner; quit");
  ASSERT_EQ(r.status, 0) << Stderr();
  EXPECT_NE(r.out.find("spawner = 0/6 0/3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("spawner = 6/6 3/3\n"), std::string::npos) << r.out;
  for (const char* bad : {"spawner 6", "spawner -1 3", "spawner 6 201", "spawner 6 x"}) {
    const RunResult refused = Run(std::string("scene 2; ") + bad + "; quit");
    EXPECT_EQ(refused.status, 1) << bad;
  }
}

TEST_F(CliTest, ButtonsNameTheirOperations) {
  const RunResult r = Run("buttons");
  // A touch control names the control it holds and the value it holds it at.
  EXPECT_NE(r.out.find("button_horn = holds horn 1"), std::string::npos) << r.out;
  // The find-car button is hidden near the car, so it is not listed.
  EXPECT_EQ(r.out.find("button_find_teleport_car"), std::string::npos) << r.out;
}

TEST_F(CliTest, ErrorsGiveAClearMessageAndAFailingStatus) {
  for (const char* bad : {"nonsense", "pos nobody", "click button_find_teleport_car", "scene 77"}) {
    const RunResult r = Run(std::string(bad) + "; echo not reached");
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_EQ(r.out.find("not reached"), std::string::npos) << bad;
    EXPECT_NE(Stderr().find("error: "), std::string::npos) << bad;
  }
  EXPECT_EQ(Run("", "--bogus").status, 2);
}

TEST_F(CliTest, LanguageFollowsTheDeviceOnFirstStart) {
  EXPECT_EQ(Run("store get language; text text_near_road1", "--system-language uk").out,
            "language = 1\ntext_near_road1 = Не удалось найти машину\n");
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  EXPECT_EQ(Run("store get language", "--system-language de").out, "language = 0\n");
}

TEST_F(CliTest, DamagedStoreIsKeptAsideAndTheGameStartsClean) {
  const std::string junk = "this is not a database, but it is the player's file\n";
  {
    std::ofstream f(dir_ / "settings.db", std::ios::binary);
    f << junk;
  }
  const RunResult r = Run("store dump; quit");
  EXPECT_EQ(r.status, 0);
  int kept = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    if (e.path().filename().string().rfind("settings.db.damaged-", 0) != 0) continue;
    std::ifstream in(e.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
    ++kept;
  }
  EXPECT_EQ(kept, 1);
}

TEST_F(CliTest, UnwritableDataDirectoryIsAnErrorNotACrash) {
  const fs::path file = dir_ / "plain_file";
  std::ofstream(file) << "x";
  const std::string cmd = std::string(ZV_GAME_BINARY) + " --headless --scene 2 --data-dir '" +
                          (file / "sub").string() + "' -c 'pos main_game_car' >/dev/null 2>'" +
                          (dir_ / "stderr.txt").string() + "'";
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);  // a scripted run whose game was not saved
  EXPECT_NE(Stderr().find("progress will not be saved"), std::string::npos);
  EXPECT_NE(Stderr().find("quitting: could not save: "), std::string::npos) << Stderr();
  EXPECT_EQ(Stderr().find("the game is saved"), std::string::npos) << Stderr();
}

// `out` starts with the player's place, within a step of (x, z).
void ExpectPlayerNear(const std::string& out, float x, float z) {
  float px = 0, py = 0, pz = 0;
  ASSERT_EQ(std::sscanf(out.c_str(), "main_character_man = %f %f %f", &px, &py, &pz), 3) << out;
  EXPECT_NEAR(px, x, 0.5f) << out;
  EXPECT_NEAR(pz, z, 0.5f) << out;
}

// A read-only data directory with a good save: the player plays on from it for the session,
// is told nothing will be saved, and the quit says it could not save (status 2).
TEST_F(CliTest, AReadOnlySaveIsPlayedButNotSavedAndTheQuitSaysSo) {
  ASSERT_EQ(Run("teleport main_character_man 700 20 980 90; wait 2.6; quit", "--scene 2").status,
            0);
  EXPECT_NE(Stderr().find("quitting: the game is saved"), std::string::npos);
  if (geteuid() == 0) {
    ASSERT_EQ(std::system(("chown -R 65534:65534 '" + dir_.string() + "'").c_str()), 0);
  }
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  // Permission bits mean nothing to root: the run drops to an unprivileged user.
  const std::string as_user =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  // Outside the read-only directory, and one file per run, so parallel runs never share it.
  const fs::path err_file =
      fs::temp_directory_path() / ("zv_cli_ro_stderr_" + std::to_string(getpid()) + ".txt");
  const std::string cmd = as_user + ZV_GAME_BINARY + " --headless --seed 3 --scene 2 --data-dir '" +
                          dir_.string() +
                          "' -c 'pos main_character_man; teleport "
                          "main_character_man 600 20 900; wait 2.6' 2>'" +
                          err_file.string() + "'";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int raw = pclose(p);
  chmod(dir_.c_str(), 0755);
  std::ifstream in(err_file);
  const std::string err{std::istreambuf_iterator<char>(in), {}};
  fs::remove(err_file);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2) << err;
  ExpectPlayerNear(r.out, 700, 980);  // the session played from the save
  EXPECT_NE(err.find("the saved game is open read-only"), std::string::npos) << err;
  EXPECT_NE(err.find("quitting: could not save: "), std::string::npos) << err;
  const RunResult after = Run("pos main_character_man", "--scene 2");
  ExpectPlayerNear(after.out, 700, 980);  // and the save is as it was
}

// A SIGTERM that comes while the game is still starting (here: sent at once, and held back by
// the launcher's signal mask until the game listens) still takes the quit path with its save.
TEST_F(CliTest, ASignalDuringStartUpStillSaves) {
  sigset_t term, old;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ASSERT_EQ(sigprocmask(SIG_BLOCK, &term, &old), 0);
  int out_pipe[2];
  ASSERT_EQ(pipe(out_pipe), 0);
  const std::string err_path = (dir_ / "stderr.txt").string();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out_pipe[1], STDOUT_FILENO);
    close(out_pipe[0]);
    if (!freopen(err_path.c_str(), "w", stderr)) _exit(126);
    execl(ZV_GAME_BINARY, ZV_GAME_BINARY, "--headless", "--scene", "2", "--data-dir", dir_.c_str(),
          "-c", "echo started; wait 20", static_cast<char*>(nullptr));
    _exit(127);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  close(out_pipe[1]);
  kill(pid, SIGTERM);
  std::string out;
  char buf[256];
  ssize_t n = 0;
  while ((n = read(out_pipe[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(out_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(out, "");  // it quit before the script began
  EXPECT_NE(Stderr().find("quitting: the game is saved"), std::string::npos) << Stderr();
  zv::Log log;
  log.SilenceStderr();
  EXPECT_TRUE(zv::Store::Open(dir_, log)->HasKey("player_posX"));
}

// SIGTERM and SIGINT both take the quit path: the quit save lands in the store.
TEST_F(CliTest, SignalsRunTheQuitSave) {
  for (int sig : {SIGTERM, SIGINT}) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    int out_pipe[2];
    ASSERT_EQ(pipe(out_pipe), 0);
    const std::string err_path = (dir_ / "stderr.txt").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(out_pipe[1], STDOUT_FILENO);
      close(out_pipe[0]);
      if (!freopen(err_path.c_str(), "w", stderr)) _exit(126);
      execl(ZV_GAME_BINARY, ZV_GAME_BINARY, "--headless", "--scene", "2", "--data-dir",
            dir_.c_str(), "-c", "echo ready; wait 100000000", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out_pipe[1]);
    char buf[6] = {};
    ASSERT_EQ(read(out_pipe[0], buf, 5), 5);  // the scene is up and the script running
    EXPECT_STREQ(buf, "ready");
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out_pipe[0]);
    EXPECT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0) << sig;
    EXPECT_NE(Stderr().find("quitting: the game is saved"), std::string::npos) << sig;
    zv::Log log;
    log.SilenceStderr();
    auto store = zv::Store::Open(dir_, log);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->HasKey("maincar_posX")) << sig;
    EXPECT_TRUE(store->HasKey("player_posX")) << sig;
  }
}

TEST_F(CliTest, ANormalStartShowsTheLogoThenTheMenu) {
  const RunResult r = RunFromStart(
      "active text_load; active logo; wait 2.7; active UI_main_start; text text_game_name; quit");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "text_load = true\nlogo = true\nUI_main_start = true\ntext_game_name = ZORVANE\n");
}

// New game, the woman, a Cyrillic name, select: the city greets her by that name; the next
// start continues the same game.
TEST_F(CliTest, AWholeNewGameLandsInTheCityGreetingThePlayerByName) {
  const RunResult r = RunFromStart(
      "wait 2.7; click button_newgame; wait 0.1; click button_choose_woman; wait 1; "
      "type name_field \"Зоя Ш\"; click button_name_select; wait 0.2; "
      "text ui_house_agent/UI_dealer_dialog/text_dialog; store get playername_save; quit",
      "--system-language ru");
  EXPECT_EQ(r.status, 0) << Stderr();
  EXPECT_NE(r.out.find("text_dialog = Привет красавица Зоя Ш! Я тебя раньше тут не видел, ты "
                       "недавно переехала?"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("playername_save = Зоя Ш\n"), std::string::npos) << r.out;

  const RunResult again = RunFromStart(
      "wait 2.7; click button_continue; wait 0.2; text "
      "ui_house_agent/UI_dealer_dialog/text_dialog; "
      "quit");
  EXPECT_EQ(again.status, 0) << Stderr();
  EXPECT_NE(again.out.find("Привет красавица Зоя Ш!"), std::string::npos) << again.out;
}

}  // namespace
