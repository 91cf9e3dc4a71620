// Runs karnok-bench as a process on the default data set: the frame timings, the view shot and the
// help pages.
#include <algorithm>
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
#include "video/gamepal.h"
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
                                   "--threads", "2", "--map", "0", "--data", DefaultDataDir().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  // The header, the threads, and per resolution its line, the same on one thread, presenting at 16
  // and 24 bits, and the map of the level; the summaries last.
  ASSERT_EQ(lines.size(), 12u) << run.output;
  EXPECT_EQ(lines[1].rfind("drawing threads: 2 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("320x200: frame ", 0), 0u) << lines[2];
  for (const char* part : {" fps), fill ", ", frame/fill ", "; walls ", "%, floors and ceilings ", "%, sky ",
                           "%, sprites and weapon ", "; floors and ceilings ", " ms, plain floor loop ",
                           "; fill32 ", ", present ", ", present/fill32 "})
    EXPECT_NE(lines[2].find(part), std::string::npos) << part << " in " << lines[2];
  EXPECT_EQ(lines[3].rfind("  on one thread: frame ", 0), 0u) << lines[3];
  EXPECT_NE(lines[4].find("present at 16 bits "), std::string::npos) << lines[4];
  EXPECT_NE(lines[4].find("present at 24 bits "), std::string::npos) << lines[4];
  EXPECT_EQ(lines[5].rfind("  map with the whole level seen: full ", 0), 0u) << lines[5];
  for (const char* part : {"% of the frame), over the view ", "%), turning ",
                           "; on one thread: map with the whole level seen: full "})
    EXPECT_NE(lines[5].find(part), std::string::npos) << part << " in " << lines[5];
  EXPECT_EQ(lines[6].rfind("1920x1200: frame ", 0), 0u) << lines[6];
  EXPECT_EQ(lines[10].rfind("map/frame at 1920x1200: full ", 0), 0u) << lines[10];
  EXPECT_EQ(lines[11].rfind("frame/fill at 1920x1200: ", 0), 0u) << lines[11];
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

  // The map of the level in place of the view: the start room seen turning round, the arrow in the
  // middle, and the black of what is not seen at the corners.
  ASSERT_EQ(Bench({"shot", "--map", "0", "--x", std::to_string(x), "--y", std::to_string(y), "--angle",
                   std::to_string(angle), "--res", "640x400", "--out", "map.png", "--automap", "full",
                   "--data", DefaultDataDir().string()})
                .exitCode,
            0);
  const IndexedImage mapped = ReadPng(dir.path() / "map.png");
  int arrow = 0;
  for (int column = 300; column < 340; ++column)
    for (int row = 180; row < 220; ++row) arrow += mapped.at(column, row) == kPalWhite;
  EXPECT_GT(arrow, 20);
  EXPECT_EQ(mapped.at(0, 399), kPalBlack);
  EXPECT_EQ(Bench({"shot", "--map", "0", "--x", "1", "--y", "1", "--angle", "0", "--res", "640x400", "--out",
                   "a.png", "--automap", "sideways"})
                .exitCode,
            2);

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
// Whether the automatic player finishes a level is the autoplay tests' matter; here a short run
// shows the command's line, its screenshots and its refusals.
TEST(BenchProcess, PlayPrintsALineForTheLevelAndWritesScreenshotsInTimeOrder) {
  ScratchDir dir;
  const ProcessResult run = Bench(
      {"play", "--map", "0", "--max-tics", "770", "--shots", "shots", "--data", DefaultDataDir().string()});
  ASSERT_EQ(run.exitCode, 3) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
  EXPECT_EQ(lines[0].rfind("map 0: not completed in 770 tics, kills ", 0), 0u) << lines[0];
  for (const char* part : {", items ", ", secrets ", ": out of time at ("})
    EXPECT_NE(lines[0].find(part), std::string::npos) << part << " in " << lines[0];

  // One picture every five seconds of game time: the level's first frame, 5 s and 10 s into it,
  // then the end of the game; named so that they sort by time.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "shots"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0].substr(names[0].size() - 10), "-map00.png");
  std::vector<unsigned long> times;
  for (const std::string& name : names) times.push_back(std::stoul(name));
  EXPECT_LT(times[0], 100u);
  EXPECT_GE(times[1] - times[0], 5000u);
  const IndexedImage first = ReadPng(dir.path() / "shots" / names[1]);
  EXPECT_EQ(first.width, 320);
  EXPECT_EQ(first.height, 200);
  std::set<int> colours(first.pixels.begin(), first.pixels.end());
  EXPECT_GT(colours.size(), 20u) << "the view and the status bar, not an empty screen";

  for (const std::vector<std::string>& bad : {std::vector<std::string>{"play", "--map", "41"},
                                              {"play", "--map", "-1"},
                                              {"play", "--episode", "4"},
                                              {"play", "--map", "3", "--episode", "0"},
                                              {"play"},
                                              {"play", "--map", "3", "--res", "9"},
                                              {"play", "--map", "3", "--save-checks", "--record", "d.kzt"}})
    EXPECT_EQ(Bench(bad).exitCode, 2) << bad.back();
}
