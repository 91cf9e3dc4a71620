#include "shell/gameloop.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audionames.h"
#include "data/png.h"
#include "input/frametics.h"
#include "menus/highscores.h"
#include "menus/levelstats.h"
#include "player/damage.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "support/default_data.h"
#include "support/fixtures.h"
#include "support/input_script.h"
#include "support/panel_fixture.h"
#include "support/video_fixture.h"
#include "video/primitives.h"
#include "video/savethumb.h"
#include "view/geometry.h"
#include "world/actors.h"

namespace {
// A scripted game: each level played ends the way the script says, and the map it was
// played on is recorded.
struct LevelEnd {
  playstatecode how;
  int livesBefore = -100;  // sets lives before the level ends, unless -100
};
std::vector<LevelEnd> script;
std::vector<int> mapsPlayed;
std::size_t nextEnd;

void EndLevelAsScripted() {
  mapsPlayed.push_back(gamestate.mapnum);
  if (nextEnd >= script.size()) {
    ADD_FAILURE() << "the game went on past its script";
    gamestate.lives = 0;
    playstate = ps_died;
    return;
  }
  const LevelEnd& end = script[nextEnd++];
  if (end.livesBefore != -100) gamestate.lives = static_cast<std::int16_t>(end.livesBefore);
  playstate = end.how;
}

// The screens between levels and at the end of a game wait for keys: Return is tapped twice a
// second throughout.
class GameLoopTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    script::AcknowledgeEvery(500, 20 * 60 * 1000);
    data_ = std::make_unique<DefaultDataSet>();
    previousHook_ = SetPlayLoopFrameHook(EndLevelAsScripted);
    mapsPlayed.clear();
    nextEnd = 0;
    optionstate = {0, AFTERDEATH_RESTART};
  }
  void TearDown() override {
    SetPlayLoopFrameHook(previousHook_);
    data_.reset();
    ResetHighScores();
    InputTest::TearDown();
  }
  PlayLoopFrameHook previousHook_ = nullptr;
  std::unique_ptr<DefaultDataSet> data_;  // the levels are set up from the default maps
};

TEST_F(GameLoopTest, SecretExitLeadsToTheSecretLevelAndBackAndDeathWithNoLivesEndsTheGame) {
  NewGame(1, 0);
  gamestate.mapnum = 1;
  script = {{ps_secretlevel}, {ps_completed}, {ps_completed}, {ps_warped}, {ps_died, 1}, {ps_died}};
  GameLoop();
  // Map 1's secret exit leads to 9, 9 back to 2, 2 on to 3; a warp replays the map it set;
  // with one life left a death replays map 3 with none left, and the next death ends the game.
  EXPECT_EQ(mapsPlayed, (std::vector<int>{1, 9, 2, 3, 3, 3}));
  EXPECT_EQ(+gamestate.lives, -1);
  EXPECT_FALSE(ingame);
  EXPECT_EQ(nextEnd, script.size());
}

TEST_F(GameLoopTest, DeathRestartsTheLevelWithTheStartingLoadoutAndTheLevelsStartScore) {
  NewGame(1, 2);
  gamestate.mapnum = 4;
  gamestate.startscore = 300;
  script = {{ps_died}, {ps_died, 0}};
  SetPlayLoopFrameHook([] {
    if (nextEnd == 0) {
      gamestate.score = 900;
      gamestate.weaponsowned = 511;
      gamestate.health = 0;
      gamestate.keys = 3;
    } else {
      EXPECT_EQ(+gamestate.score, 300);
      EXPECT_EQ(+gamestate.weaponsowned, 5);
      EXPECT_EQ(+gamestate.health, 100);
      EXPECT_EQ(+gamestate.keys, 0);
      EXPECT_EQ(+gamestate.lives, 2);
      EXPECT_TRUE(fizzlein);
    }
    EndLevelAsScripted();
  });
  GameLoop();
  EXPECT_EQ(mapsPlayed, (std::vector<int>{4, 4}));
  EXPECT_EQ(lastlives, -1);
}

TEST_F(GameLoopTest, WithTheLoadTheLastSaveModeADeathPlaysOnFromTheSaveAndStillCostsALife) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "karnok-afterdeath-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::snprintf(configdir, sizeof configdir, "%s", folder.c_str());
  // A save made on map 6 with a score of 4000.
  NewGame(1, 0);
  gamestate.mapnum = 6;
  SetupGameLevel();
  gamestate.score = 4000;
  ASSERT_TRUE(WriteSaveFile((folder / "savegam3.kzt").string(), "before the pit", "", 0, 0));

  NewGame(1, 0);
  gamestate.mapnum = 2;
  std::strcpy(lastsavedgame, "savegam3.kzt");
  optionstate = {0, AFTERDEATH_LOADSAVE};
  script = {{ps_died, 3}, {ps_died, 0}};
  static std::int32_t scoreAfterLoad;
  static int livesAfterLoad;
  SetPlayLoopFrameHook([] {
    if (nextEnd == 1) scoreAfterLoad = gamestate.score, livesAfterLoad = gamestate.lives;
    EndLevelAsScripted();
  });
  GameLoop();
  EXPECT_EQ(mapsPlayed, (std::vector<int>{2, 6})) << "the level of the save, not the one died on";
  EXPECT_EQ(scoreAfterLoad, 4000);
  EXPECT_EQ(livesAfterLoad, 2) << "the three lives of the death, less the one it cost";
  configdir[0] = '\0';
  std::filesystem::remove_all(folder);
}

TEST_F(GameLoopTest, CompletingALevelGivesItsBonusBanksTheScoreAndEndsPowerUps) {
  NewGame(1, 1);
  script = {{ps_completed}, {ps_died, 0}};
  SetPlayLoopFrameHook([] {
    if (nextEnd == 0) {
      EXPECT_EQ(+gamestate.leveltics, tics);  // one frame played
      gamestate.score = 4200;
      gamestate.keys = 5;
      gamestate.visor = 1;
      gamestate.visortics = 99;
    } else {
      // Played for a tic with nothing taken: the time bonus alone, for the whole par.
      EXPECT_EQ(+gamestate.startscore, 4200 + parTimes[10].seconds * TIMEBONUS);
      EXPECT_EQ(LevelRatios[0].time, 0);
      EXPECT_EQ(+gamestate.keys, 0);
      EXPECT_EQ(+gamestate.visor, 0);
      EXPECT_EQ(+gamestate.visortics, 0);
    }
    EndLevelAsScripted();
  });
  GameLoop();
  EXPECT_EQ(mapsPlayed, (std::vector<int>{0, 1}));
}

TEST_F(GameLoopTest, VictoryAndANormalExitFromTheSpecialLevelEndTheGame) {
  NewGame(1, 3);
  gamestate.mapnum = 5;
  script = {{ps_victorious}};
  GameLoop();
  EXPECT_EQ(mapsPlayed, (std::vector<int>{5}));

  NewGame(1, 3);
  gamestate.mapnum = SPECIALMAP;
  mapsPlayed.clear();
  nextEnd = 0;
  script = {{ps_completed}};
  GameLoop();
  EXPECT_EQ(mapsPlayed, (std::vector<int>{SPECIALMAP}));
}

TEST_F(GameLoopTest, AWonEpisodeRecordsItsLastLevelExceptInTheLastEpisodeAndEntersTheScore) {
  struct Case {
    int episode, mapnum;
    bool recorded;
  };
  for (const Case& c : {Case{0, 8, true}, Case{3, 8, false}}) {
    NewGame(1, c.episode);
    gamestate.mapnum = static_cast<std::int16_t>(c.mapnum);
    for (LRstruct& record : LevelRatios) record = {77, 77, 77, 77};
    mapsPlayed.clear();
    nextEnd = 0;
    script = {{ps_victorious}};
    SetPlayLoopFrameHook([] {
      gamestate.score = 123456;
      EndLevelAsScripted();
    });
    GameLoop();
    EXPECT_EQ(LevelRatios[static_cast<std::size_t>(c.mapnum)].kill, c.recorded ? 0 : 77) << c.episode;
    // The game made the table's first row, named with Return at once: the empty name.
    EXPECT_GE(std::int32_t{Scores[0].score}, 123456) << c.episode;
    EXPECT_EQ(int{Scores[0].completed}, c.mapnum + 1) << c.episode;
    EXPECT_EQ(int{Scores[0].episode}, c.episode);
    EXPECT_STREQ(Scores[0].name, "");
    ResetHighScores();
  }
}

TEST_F(GameLoopTest, StartingANewGameDuringPlayRestartsTheGameLoop) {
  NewGame(1, 0);
  gamestate.mapnum = 6;
  script = {{ps_playing}, {ps_died, 0}};
  SetPlayLoopFrameHook([] {
    const bool first = nextEnd == 0;
    EndLevelAsScripted();
    if (first) {
      NewGame(3, 1);  // what the control panel does
      gamestate.mapnum = 2;
    }
  });
  GameLoop();
  EXPECT_EQ(mapsPlayed, (std::vector<int>{6, 2}));
  EXPECT_FALSE(startgame);
}

class AutosaveTest : public GameLoopTest {
 protected:
  void SetUp() override {
    GameLoopTest::SetUp();
    screenWidth = 640;
    screenHeight = 400;
    screenBits = -1;
    VL_SetVGAPlaneMode();
  }
  void TearDown() override {
    SetPlayLoopFrameHook(nullptr);
    VL_Shutdown();
    screenfaded = false;
    GameLoopTest::TearDown();
  }
};

TEST_F(AutosaveTest, ScreenshotOnlyOnTheFirstFrameOfALevelReachedByAnExit) {
  FlatPages pages;
  optionstate = {1, AFTERDEATH_RESTART};
  mapsPlayed.clear();
  nextEnd = 0;
  script = {{ps_completed}, {ps_died, 1}, {ps_died, 0}};
  static int keptCorner;  // the kept screenshot's bottom-left pixel, seen on the exit-reached level
  keptCorner = -1;
  static std::string messageOnReachedLevel;
  messageOnReachedLevel.clear();
  // The automatic save goes to the configuration folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "karnok-autosave-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::snprintf(configdir, sizeof configdir, "%s", folder.c_str());
  VL_ReleaseSaveGameSurface();
  SetPlayLoopFrameHook([] {
    if (nextEnd == 0) {
      EXPECT_EQ(lastGameSurface, nullptr);  // the first level was not reached by an exit
    }
    if (nextEnd == 1 && lastGameSurface)
      keptCorner = static_cast<const Uint8*>(lastGameSurface->pixels)[79 * lastGameSurface->pitch];
    if (nextEnd == 1) messageOnReachedLevel = gamestate.message;
    VL_ClearScreen(static_cast<int>(10 + nextEnd));  // what this level's frame showed below the view
    EndLevelAsScripted();
  });
  NewGame(1, 0);
  playstate = ps_playing;
  GameLoop();
  // The second level was reached by an exit: its first frame was kept; the restart after the
  // death, whose frame would show the second level's colour below the view, kept nothing new.
  ASSERT_NE(lastGameSurface, nullptr);
  EXPECT_EQ(lastGameSurface->w, 128);
  EXPECT_EQ(lastGameSurface->h, 80);
  EXPECT_NE(keptCorner, -1);
  EXPECT_NE(keptCorner, 11);
  EXPECT_EQ(static_cast<const Uint8*>(lastGameSurface->pixels)[79 * lastGameSurface->pitch], keptCorner);
  EXPECT_EQ(mapsPlayed, (std::vector<int>{0, 1, 1}));
  // That first frame also saved the game automatically and said so.
  EXPECT_EQ(messageOnReachedLevel, "Game autosaved.");
  EXPECT_TRUE(std::filesystem::exists(folder / "autosave.kzt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "autosave.svg"));
  configdir[0] = '\0';
  std::filesystem::remove_all(folder);
}

// Frames of the screenshot scenario: a quick tap of Print Screen after the first frame, the
// frame counted, the level ended after the third.
int screenshotFrames;
std::string messageAfterShot;

TEST_F(AutosaveTest, PrintScreenWritesTheFrameIntoTheConfigurationFolderAndSaysSo) {
  ScratchDir dir;
  const std::filesystem::path cfg = dir.path() / "cfg";
  std::filesystem::create_directory(cfg);
  std::snprintf(configdir, sizeof configdir, "%s/", cfg.c_str());
  FlatPages pages;
  screenshotFrames = 0;
  SetPlayLoopFrameHook([] {
    ++screenshotFrames;
    if (screenshotFrames == 1) {
      script::PushKey(SDLK_PRINT, true);  // pressed and released within one poll
      script::PushKey(SDLK_PRINT, false);
    } else if (screenshotFrames == 3) {
      messageAfterShot = gamestate.message;
      playstate = ps_victorious;
    }
  });
  NewGame(1, 0);
  playstate = ps_playing;
  GameLoop();
  EXPECT_EQ(messageAfterShot, "Screenshot saved as karnok-0000.png.");
  const IndexedImage shot = ReadPng(cfg / "karnok-0000.png");
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 400);
  EXPECT_FALSE(std::filesystem::exists(cfg / "karnok-0001.png")) << "one tap, one file";
}

TEST(DeathSequence, TurnsTowardsTheKillerTheShorterWay) {
  constexpr std::int32_t TILE = 0x10000;
  struct Aim {
    std::int32_t kx, ky;
    int angle;
  };
  // The player stands at (10, 10); y grows southwards, angle 90 is north.
  const Aim aims[] = {
      {12 * TILE, 10 * TILE, 0},       {10 * TILE, 8 * TILE, 90}, {8 * TILE, 10 * TILE, 180},
      {10 * TILE, 12 * TILE, 270},     {12 * TILE, 8 * TILE, 45}, {12 * TILE, 12 * TILE, 315},
      {1000 * TILE, 10 * TILE + 1, 0},  // a hair south of east: not 360
  };
  for (const Aim& a : aims)
    EXPECT_EQ(AngleTowards(10 * TILE, 10 * TILE, a.kx, a.ky), a.angle) << a.kx << "," << a.ky;

  struct Turn {
    int angle, target, tics, next;
  };
  const Turn turns[] = {
      {0, 180, 3, 354},  // exactly behind: falling, since rising is only taken when strictly shorter
      {10, 20, 3, 16},  {10, 20, 8, 20}, {20, 10, 8, 10},  {350, 10, 4, 358},
      {358, 10, 4, 6},  {5, 350, 2, 1},  {1, 350, 2, 357}, {90, 90, 5, 90},
  };
  for (const Turn& t : turns)
    EXPECT_EQ(DeathTurnStep(t.angle, t.target, t.tics), t.next) << t.angle << " -> " << t.target;
}

TEST(DeathSequence, AfterDeathModeChoosesBetweenRestartAndLastSave) {
  EXPECT_FALSE(AfterDeathLoadsSave(AFTERDEATH_RESTART, true));
  EXPECT_FALSE(AfterDeathLoadsSave(AFTERDEATH_ASK, false));
  EXPECT_TRUE(AfterDeathLoadsSave(AFTERDEATH_ASK, true));
  EXPECT_TRUE(AfterDeathLoadsSave(AFTERDEATH_LOADSAVE, false));
}

class SaveGamePathTest : public EngineTest {};

TEST_F(SaveGamePathTest, JoinsTheConfigDirectoryWithASlash) {
  char path[300];
  EXPECT_TRUE(ConfigDirPath("savegam0.kzt", path, sizeof path));
  EXPECT_STREQ(path, "savegam0.kzt");
  std::strcpy(configdir, "saves/");
  EXPECT_TRUE(ConfigDirPath("savegam0.kzt", path, sizeof path));
  EXPECT_STREQ(path, "saves//savegam0.kzt");
}

TEST_F(SaveGamePathTest, DeathWithALostSaveFileRestartsTheLevel) {
  ScratchDir dir;
  NewGame(1, 0);
  std::strcpy(lastsavedgame, "savegam4.kzt");
  optionstate.afterdeath = AFTERDEATH_LOADSAVE;
  gamestate.health = 0;
  gamestate.weaponsowned = 511;
  Died();
  EXPECT_EQ(+gamestate.lives, 2);
  EXPECT_EQ(+gamestate.health, 100);
  EXPECT_EQ(+gamestate.weaponsowned, 5);
  EXPECT_FALSE(loadedgame);
}
}  // namespace

namespace {
class MusicAndDeathTest : public EngineTest {};

TEST_F(MusicAndDeathTest, LevelMusicFollowsTheSongsTable) {
  NewGame(1, 2);
  gamestate.mapnum = 7;
  StartMusic();
  EXPECT_EQ(lastmusicchunk, songs[27]);
  gamestate.episode = SPECIALEPISODE;
  gamestate.mapnum = SPECIALMAP;
  ContinueMusic(12345);  // the argument is not used
  EXPECT_EQ(lastmusicchunk, songs[40]);
}

TEST_F(MusicAndDeathTest, DeathTurnsTheViewCostsALifeAndDrawsNoWeapon) {
  NewGame(1, 0);
  optionstate = {0, AFTERDEATH_RESTART};
  InitActorList();
  ASSERT_NE(player, nullptr);
  player->angle = 30;
  Died();
  EXPECT_EQ(+player->angle, 210);
  EXPECT_EQ(+gamestate.lives, 2);
  EXPECT_EQ(lastlives, 2);
  EXPECT_EQ(+gamestate.weaponinhand, wp_pistol);  // the restart gave the pistol back

  // A known killer: the view turns towards it, here the shorter way down through east.
  objstruct* killer = objlist + 5;
  player->x = player->y = 10 * 0x10000;
  killer->x = 12 * 0x10000;
  killer->y = 8 * 0x10000;  // north-east
  killerobj = killer;
  player->angle = 100;
  Died();
  killerobj = nullptr;
  EXPECT_EQ(+player->angle, 45);

  gamestate.lives = 0;
  Died();
  EXPECT_EQ(+gamestate.lives, -1);
  EXPECT_EQ(+gamestate.weaponinhand, -1);  // game over: no restart
}
}  // namespace

namespace {
struct LevelStart {
  int episode, mapnum, difficulty;
  bool operator==(const LevelStart&) const = default;
};
std::vector<LevelStart> levelStarts;

class DirectStartTest : public GameLoopTest {};

TEST_F(DirectStartTest, QorlevelPlaysThatLevelAndEndsTheProgram) {
  struct Case {
    int qorlevel, difficulty;
    LevelStart start;
  };
  const Case cases[] = {{23, -1, {2, 3, 1}}, {0, 3, {0, 0, 3}}, {39, 0, {3, 9, 0}}, {40, 2, {3, 10, 2}}};
  ScratchDir configFolder;  // the normal end writes the configuration file there
  const std::filesystem::path configFile = configFolder.path() / "config.";
  for (const Case& c : cases) {
    ResetSettings();
    std::snprintf(configdir, sizeof configdir, "%s/", configFolder.path().c_str());
    std::filesystem::remove(configFile);
    param_qorlevel = c.qorlevel;
    if (c.difficulty >= 0) param_difficulty = c.difficulty;
    levelStarts.clear();
    SetPlayLoopFrameHook([] {
      levelStarts.push_back({gamestate.episode, gamestate.mapnum, gamestate.difficulty});
      gamestate.lives = 0;
      playstate = ps_died;
    });
    data_.reset();  // the end of the program closes the data files: each start opens them anew
    data_ = std::make_unique<DefaultDataSet>();
    EXPECT_QUITS_WITH(DemoLoop(), 0, "");
    EXPECT_TRUE(std::filesystem::exists(configFile));
    EXPECT_EQ(levelStarts, (std::vector<LevelStart>{c.start})) << c.qorlevel;
    EXPECT_TRUE(param_nowait);
  }
}

TEST_F(DirectStartTest, QorlevelOutsideTheLevelsIsRefused) {
  for (int level : {41, 100, -2}) {
    param_qorlevel = level;
    EXPECT_QUITS_WITH(DemoLoop(), 1, "The qorlevel option needs a level between 0 and 40!");
  }
}
}  // namespace

namespace {
class HandOverTest : public GameLoopTest {};

TEST_F(HandOverTest, TheSpecialExitLeadsToTheSpecialLevelAtTheStoredPlace) {
  NewGame(2, 3);
  gamestate.mapnum = 4;
  script = {{ps_completed}, {ps_died, 0}};
  SetPlayLoopFrameHook([] {
    if (nextEnd == 0) {
      // Taking the special-exit item.
      gamestate.score = 777;
      tolvarflag = true;
      tolvarx = 0x148000;  // (20.5, 30.5) tiles
      tolvary = 0x1e8000;
      tolvarangle = 135;
    } else {
      EXPECT_EQ(+gamestate.episode, SPECIALEPISODE);
      EXPECT_EQ(+gamestate.startscore, 777);
      EXPECT_EQ(+player->x, 0x148000);
      EXPECT_EQ(+player->y, 0x1e8000);
      EXPECT_EQ(+player->tilex, 20);
      EXPECT_EQ(+player->tiley, 30);
      EXPECT_EQ(+player->angle, 135);
      EXPECT_EQ(+gamestate.weaponsowned, 512);  // only the special level's weapon
      EXPECT_FALSE(tolvarflag);
    }
    EndLevelAsScripted();
  });
  GameLoop();
  EXPECT_EQ(mapsPlayed, (std::vector<int>{4, SPECIALMAP}));
  EXPECT_EQ(lastmusicchunk, songs[40]);
}
}  // namespace

namespace {
class DeathScreenTest : public VideoTest {};

TEST_F(DeathScreenTest, TheViewDissolvesToTheColourOfDeath) {
  OpenVideo(640, 400, 8);
  DefaultDataSet data;
  FlatPages pages;
  NewGame(1, 0);
  optionstate = {0, AFTERDEATH_RESTART};
  SetupGameLevel();
  NewViewSize(20);
  VL_ClearScreen(0);
  const std::uint32_t before = GetMilliseconds();
  Died();
  EXPECT_EQ(PixelAt(viewscreenx, viewscreeny), 183);
  EXPECT_EQ(PixelAt(viewscreenx + viewwidth - 1, viewscreeny + viewheight - 1), 183);
  EXPECT_NE(PixelAt(viewscreenx, viewscreeny + viewheight), 183);  // the status bar stays
  // 70 frames of dissolving, then up to 100 tics of waiting for a key: well over two seconds.
  EXPECT_GE(GetMilliseconds() - before, 2000u);
  EXPECT_EQ(+gamestate.lives, 2);
}
}  // namespace

namespace {
struct LeaveTitleLoop {};

class TitleLoopTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    pages_.emplace();
    levelStarts.clear();
    SetPlayLoopFrameHook([] {
      levelStarts.push_back({gamestate.episode, gamestate.mapnum, gamestate.difficulty});
      throw LeaveTitleLoop{};  // the title loop never returns
    });
  }
  void TearDown() override {
    SetPlayLoopFrameHook(nullptr);
    pages_.reset();
    PanelTest::TearDown();
  }
  std::optional<FlatPages> pages_;
};

TEST_F(TitleLoopTest, AKeyOnTheTitleOpensTheControlPanelWhereANewGameStarts) {
  // The opening notice and the title, then new game, the first episode and the difficulty the
  // cursor starts on.
  Keys({SDLK_SPACE, SDLK_SPACE, SDLK_RETURN, SDLK_RETURN, SDLK_RETURN});
  const std::uint32_t before = GetMilliseconds();
  EXPECT_THROW(DemoLoop(), LeaveTitleLoop);
  EXPECT_LT(GetMilliseconds() - before, 15000u);  // the title did not wait its 1050 tics
  EXPECT_EQ(levelStarts, (std::vector<LevelStart>{{0, 0, 2}}));
  EXPECT_TRUE(MainMenu[viewscores].routine == nullptr);  // the main menu now offers to end the game
}

TEST_F(TitleLoopTest, TitleCreditsAndScoresTakeTheirTurnsUntilAKey) {
  // The opening notice 490 tics (7 s), the title 1050 tics (15 s), credits and high scores 700
  // each (10 s): a key at 37 s falls on the scores, a key at 50 s on the second round's title.
  for (const std::uint32_t keyMs : {37000u, 50000u}) {
    levelStarts.clear();
    const std::uint32_t start = GetMilliseconds();
    script::TapAt(start + keyMs, SDLK_RETURN);
    script::TapAt(start + keyMs + 500, SDLK_RETURN);
    script::TapAt(start + keyMs + 1000, SDLK_RETURN);
    script::TapAt(start + keyMs + 1500, SDLK_RETURN);
    EXPECT_THROW(DemoLoop(), LeaveTitleLoop);
    EXPECT_GE(GetMilliseconds() - start, keyMs);
    EXPECT_LT(GetMilliseconds() - start, keyMs + 5000);
    EXPECT_EQ(levelStarts, (std::vector<LevelStart>{{0, 0, 2}}));
    ResetMenus();
    ingame = false;  // the game was left from inside its play loop
  }
}
}  // namespace
