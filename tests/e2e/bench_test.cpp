// Runs karnok-bench as a process on the default data set: the frame timings, the view shot and the
// help pages.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/pictures.h"
#include "data/graphics.h"
#include "data/grfile.h"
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
  for (const char* part : {" fps), fill ", ", frame/fill ", "; walls ", "%, floors and ceilings ", "%, sky ",
                           "%, sprites and weapon ", "; floors and ceilings ", " ms, plain floor loop ",
                           "; fill32 ", ", present ", ", present/fill32 "})
    EXPECT_NE(lines[1].find(part), std::string::npos) << part << " in " << lines[1];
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
                                   "--no-weapon", "--data", DefaultDataDir().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const IndexedImage image = ReadPng(dir.path() / "view.png");
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // Walls stand in the middle rows; the sky above the courtyard of the start and the ground below
  // it are textured.
  int wallColumns = 0;
  std::set<int> top, bottom;
  for (int column = 0; column < 640; ++column) {
    top.insert(image.at(column, 0));
    bottom.insert(image.at(column, 399));
    if (image.at(column, 200) != image.at(column, 0)) ++wallColumns;
  }
  EXPECT_GT(wallColumns, 600);
  EXPECT_GT(top.size(), 4u);
  EXPECT_GT(bottom.size(), 4u);

  // Without sprites, the scenery alone: no different here, where the start faces none but the weapon.
  ASSERT_EQ(Bench({"shot", "--map", "0", "--x", std::to_string(x), "--y", std::to_string(y), "--angle",
                   std::to_string(angle), "--res", "640x400", "--out", "scenery.png", "--no-sprites",
                   "--data", DefaultDataDir().string()})
                .exitCode,
            0);
  const IndexedImage scenery = ReadPng(dir.path() / "scenery.png");
  int sceneryChanged = 0;
  for (int column = 0; column < 640; ++column)
    for (int row = 0; row < 200; ++row) sceneryChanged += scenery.at(column, row) != image.at(column, row);
  EXPECT_EQ(sceneryChanged, 0);

  // With the weapon in hand, it covers the bottom of the view's middle and nothing else changes.
  ASSERT_EQ(Bench({"shot", "--map", "0", "--x", std::to_string(x), "--y", std::to_string(y), "--angle",
                   std::to_string(angle), "--res", "640x400", "--out", "armed.png", "--data",
                   DefaultDataDir().string()})
                .exitCode,
            0);
  const IndexedImage armed = ReadPng(dir.path() / "armed.png");
  int changedAtBottom = 0, changedAtTop = 0;
  for (int column = 0; column < 640; ++column) {
    changedAtBottom += armed.at(column, 390) != image.at(column, 390);
    for (int row = 0; row < 200; ++row) changedAtTop += armed.at(column, row) != image.at(column, row);
  }
  EXPECT_GT(changedAtBottom, 20);
  EXPECT_EQ(changedAtTop, 0);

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

TEST(BenchProcess, HelpWritesEveryPageOrTheRefusal) {
  ScratchDir dir;
  const ProcessResult run = Bench({"help", "--out", "pages", "--data", DefaultDataDir().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string article = content::HelpArticle();
  int pages = 0;
  for (std::size_t at = article.find("^P"); at != std::string::npos; at = article.find("^P", at + 1)) ++pages;
  EXPECT_EQ(Lines(run.output).size(), static_cast<std::size_t>(pages));
  IndexedImage previous;
  for (int page = 1; page <= pages; ++page) {
    const IndexedImage image = ReadPng(dir.path() / "pages" / ("help-page-" + std::to_string(page) + ".png"));
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    EXPECT_NE(image, previous) << page;
    previous = image;
  }
  EXPECT_FALSE(
      std::filesystem::exists(dir.path() / "pages" / ("help-page-" + std::to_string(pages + 1) + ".png")));

  // The default graphics with an article that has no end.
  std::array<std::optional<Bytes>, NUMCHUNKS> chunks;
  {
    DefaultDataSet data;
    for (int chunk = 0; chunk < NUMCHUNKS; ++chunk) {
      CA_CacheGrChunk(chunk);
      if (grsegs[chunk]) chunks[chunk] = Bytes(grsegs[chunk], grsegs[chunk] + grsegsizes[chunk]);
    }
  }
  const std::string broken = "^P\nno end";
  chunks[README_LUMP_START] = Bytes(broken.begin(), broken.end());
  const GraphicsFiles files = CAL_WriteGraphicsFiles(chunks);
  std::filesystem::create_directory(dir.path() / "mod");
  for (const auto& [name, bytes] :
       {std::pair{"vgadict.kzt", &files.vgadict}, std::pair{"vgahead.kzt", &files.vgahead},
        std::pair{"vgagraph.kzt", &files.vgagraph}})
    std::ofstream(dir.path() / "mod" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  const ProcessResult refused = Bench({"help", "--out", "broken", "--data", (dir.path() / "mod").string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("CacheLayoutGraphics: No ^E to terminate file!"), std::string::npos)
      << refused.output;

  EXPECT_EQ(Bench({"help"}).exitCode, 2);  // no --out
}

}  // namespace

// The automatic player takes the first level to its exit through the play loop, holding keys only.
TEST(BenchProcess, PlayCompletesTheFirstLevelAndRefusesABadMap) {
  const ProcessResult run = Bench({"play", "--map", "0", "--data", DefaultDataDir().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
  EXPECT_EQ(lines[0].rfind("map 0: completed (exit) in ", 0), 0u) << lines[0];
  for (const char* part : {" tics, kills ", ", items ", ", secrets "})
    EXPECT_NE(lines[0].find(part), std::string::npos) << part << " in " << lines[0];

  for (const char* map : {"41", "-1"}) EXPECT_EQ(Bench({"play", "--map", map}).exitCode, 2) << map;
}
