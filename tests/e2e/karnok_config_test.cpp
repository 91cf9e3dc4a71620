// Runs the game as a process to see what it does with the configuration file: read at start-up,
// written at a normal end, left alone after a fatal error.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/config.h"
#include "shell/config_support.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {
// Links the default data set into the current folder, so the game runs here and everything it
// writes stays here. The map header is copied instead, for a test to damage.
void LinkDefaultData() {
  for (const auto& entry : fs::directory_iterator(DefaultDataDir())) {
    const fs::path name = entry.path().filename();
    if (name == "maphead.kzt")
      fs::copy_file(entry.path(), name);
    else
      fs::create_symlink(entry.path(), name);
  }
}

// Whether the process has a handler for SIGTERM. SDL installs one when its video starts and turns
// the signal into a quit request, the same as the window's close button.
bool CatchesTerm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    return (caught >> (SIGTERM - 1)) & 1;
  }
  return false;
}

// Starts the game headless in the current folder, asks it to close, and returns its exit code (-1
// when it did not exit normally within the time). A request that arrives while start-up is still
// going may be discarded with the other pending events, so it is repeated while the game runs,
// each time only while the game still turns the signal into a request.
int RunAndClose(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "r", stdin);
    std::vector<char*> argv{const_cast<char*>("karnok")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KARNOK_BINARY_DIR "/karnok", argv.data());
    _exit(127);
  }
  if (pid < 0) return -1;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(50);
  auto nextAsk = Clock::now();
  int status = 0;
  while (Clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (Clock::now() >= nextAsk && CatchesTerm(pid)) {
      kill(pid, SIGTERM);
      nextAsk = Clock::now() + std::chrono::seconds(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(KarnokConfigProcess, ANormalEndWritesTheSettingsItReadAtStartUpCorrected) {
  ScratchDir dir;
  LinkDefaultData();
  fs::create_directory("cfg");
  Bytes stored = ConfigBytes();
  stored[473] = 1;  // the joystick on, on a machine without one
  stored[720] = 200;
  stored[712] = 21;
  stored[724] = 0;  // after a death: restart the level
  WriteFileBytes("cfg/config.kzt", stored);

  ASSERT_EQ(RunAndClose({"--windowed", "--qorlevel", "0", "--configdir", "cfg"}), 0);
  const Bytes written = ReadFileBytes("cfg/config.kzt");
  ASSERT_EQ(written.size(), 728u);
  EXPECT_EQ(written[0] | written[1] << 8, 0xFEFA);
  EXPECT_EQ(written[473], 0) << "the joystick is written back off";
  EXPECT_EQ(written[720], 100);
  EXPECT_EQ(I32At(written, 712), 21);
  EXPECT_EQ(I32At(written, 724), 0);

  fs::remove("cfg/config.kzt");
  ASSERT_EQ(RunAndClose({"--windowed", "--qorlevel", "0", "--configdir", "cfg"}), 0);
  const Bytes fresh = ReadFileBytes("cfg/config.kzt");
  ASSERT_EQ(fresh.size(), 728u);
  EXPECT_EQ(I32At(fresh, 712), 20) << "a first start writes the defaults";
  EXPECT_EQ(I32At(fresh, 724), 1);
}

TEST(KarnokConfigProcess, AFatalErrorLeavesTheFileAlone) {
  ScratchDir dir;
  LinkDefaultData();
  Bytes head = ReadFileBytes("maphead.kzt");
  for (int i = 2; i < 6; ++i) head.at(i) = 0xFF;  // map 0 absent
  WriteFileBytes("maphead.kzt", head);
  fs::create_directory("cfg");

  const ProcessResult run =
      RunProgram(KARNOK_BINARY_DIR "/karnok", {"--windowed", "--qorlevel", "0", "--configdir", "cfg"}, false,
                 "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "gamemaps.kzt: map 0 does not exist\n");
  EXPECT_TRUE(fs::is_empty("cfg"));
}
}  // namespace
