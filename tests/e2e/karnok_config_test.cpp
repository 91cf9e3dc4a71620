// Runs the game as a process to see what it does with the configuration file: read at start-up,
// written at a normal end, left alone after a fatal error.
#include <filesystem>
#include <fstream>
#include <string>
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

  ASSERT_EQ(RunAndClose(KARNOK_BINARY_DIR "/karnok", {"--windowed", "--qorlevel", "0", "--configdir", "cfg"}),
            0);
  const Bytes written = ReadFileBytes("cfg/config.kzt");
  ASSERT_EQ(written.size(), 728u);
  EXPECT_EQ(written[0] | written[1] << 8, 0xFEFA);
  EXPECT_EQ(written[473], 0) << "the joystick is written back off";
  EXPECT_EQ(written[720], 100);
  EXPECT_EQ(I32At(written, 712), 21);
  EXPECT_EQ(I32At(written, 724), 0);

  fs::remove("cfg/config.kzt");
  ASSERT_EQ(RunAndClose(KARNOK_BINARY_DIR "/karnok", {"--windowed", "--qorlevel", "0", "--configdir", "cfg"}),
            0);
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
