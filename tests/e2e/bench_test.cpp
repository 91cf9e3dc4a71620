// Runs karnok-bench as a process on the default data set: the frame timings and the view shot.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/png.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "support/default_data.h"
#include "support/fixtures.h"
#include "support/process.h"
#include "world/actors.h"

namespace {

ProcessResult Bench(const std::vector<std::string>& args) {
  return RunProgram(KARNOK_BINARY_DIR "/karnok-bench", args, false);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BenchProcess, FramesPrintsEveryResolutionAndTheSummaryLast) {
  const ProcessResult run = Bench({"frames", "--res", "320x200", "--res", "1920x1200", "--frames", "2",
                                   "--map", "0", "--data", DefaultDataDir().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 4u) << run.output;
  EXPECT_EQ(lines[1].rfind("320x200: frame ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(" fps), fill "), std::string::npos);
  EXPECT_NE(lines[1].find(", present "), std::string::npos);
  EXPECT_NE(lines[1].find(", frame/fill "), std::string::npos);
  EXPECT_NE(lines[1].find(", frame/present "), std::string::npos);
  EXPECT_EQ(lines[2].rfind("1920x1200: frame ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("frame/fill at 1920x1200: ", 0), 0u);
}

TEST(BenchProcess, ShotWritesTheViewFromThePlayersStart) {
  double x, y;
  int angle;
  {
    DefaultDataSet data;
    NewGame(2, 0);
    SetupGameLevel();
    x = player->x / 65536.0;
    y = player->y / 65536.0;
    angle = player->angle;
  }
  ScratchDir dir;
  const ProcessResult run = Bench({"shot", "--map", "0", "--x", std::to_string(x), "--y", std::to_string(y),
                                   "--angle", std::to_string(angle), "--res", "640x400", "--out", "view.png",
                                   "--data", DefaultDataDir().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const IndexedImage image = ReadPng(dir.path() / "view.png");
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // Walls stand in the middle rows; the rows at the top and the bottom are equally far off.
  int wallColumns = 0;
  for (int column = 0; column < 640; ++column) {
    EXPECT_EQ(image.at(column, 0), image.at(column, 399));
    if (image.at(column, 200) != image.at(column, 0)) ++wallColumns;
  }
  EXPECT_GT(wallColumns, 600);

  EXPECT_EQ(
      Bench({"shot", "--map", "0", "--x", "1", "--y", "1", "--angle", "0", "--res", "640x400"}).exitCode,
      2);  // no --out
  EXPECT_EQ(Bench({"shot", "--map", "41", "--x", "1", "--y", "1", "--angle", "0", "--res", "640x400", "--out",
                   "a.png"})
                .exitCode,
            2);
  EXPECT_EQ(Bench({"shot", "--map", "0", "--x", "1", "--y", "1", "--angle", "0", "--res", "10x10", "--out",
                   "a.png"})
                .exitCode,
            2);
}

}  // namespace
