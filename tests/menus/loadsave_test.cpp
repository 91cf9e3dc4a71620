// The load and save screens driven with scripted keys on the default data set: slot names, dates,
// levels and pictures, overwriting, escaping, the quick keys' direct save, the automatic save and
// the restart from the last save after a death.
#include "menus/loadsave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/bytes.h"
#include "input/in_input.h"
#include "menus/cpscreens.h"
#include "shell/gameloop.h"
#include "shell/level.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "support/panel_fixture.h"
#include "video/savethumb.h"
#include "video/textwin.h"
#include "world/actors.h"

namespace {

// Filled through RecordNotice, which is passed as a plain function and so cannot reach the
// fixture. It outlives each test, so SetUp empties it.
std::vector<std::string> notices;
void RecordNotice(const char* text) { notices.emplace_back(text); }

// Reads the whole file unformatted. A file that cannot be opened gives empty Bytes, so two failed
// reads would compare equal.
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class LoadSaveTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The process id keeps test processes running side by side out of each other's folder.
    // Removing the folder first clears leftovers from an earlier run with the same id.
    folder_ = std::filesystem::temp_directory_path() / ("karnok-slots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::snprintf(configdir, sizeof configdir, "%s", folder_.c_str());
    previousNotice_ = SetSaveNoticeHandler(RecordNotice);
    notices.clear();
    pickquick = false;
    lastsavedgame[0] = '\0';
    // Comes last because it scans for slot files, so configdir must already name the empty folder.
    SetupSaveGames();
  }
  void TearDown() override {
    SetSaveNoticeHandler(previousNotice_);
    VL_ReleaseSaveGameSurface();
    configdir[0] = '\0';
    std::filesystem::remove_all(folder_);
    PanelTest::TearDown();
  }
  // The map is set between NewGame and SetupGameLevel so that the level built is the one asked
  // for. Clearing loadedgame lets a later check prove that a load set it.
  static void Level(int episode, int map) {
    NewGame(2, episode);
    gamestate.mapnum = static_cast<std::int16_t>(map);
    startgame = loadedgame = false;
    SetupGameLevel();
  }
  // A captured view of one colour for the slot picture.
  static void CaptureView(Uint8 colour) {
    // With the whole screen in one colour, each pixel of the reduced picture has that colour too,
    // wherever a test samples it.
    SDL_FillRect(screenBuffer, nullptr, colour);
    VL_SetSaveGameSlot();
  }
  // Saves into slot 0 through the save screen, naming it "gate".
  void SaveGateInSlotZero() {
    // Keys are queued before the screen runs. This sequence suits an empty slot only: an occupied
    // one first asks about overwriting and needs its own answer.
    Keys({SDLK_RETURN, SDLK_g, SDLK_a, SDLK_t, SDLK_e, SDLK_RETURN});
    ASSERT_EQ(CP_SaveGame(0), 1);
  }
  std::filesystem::path Slot(const char* name) const { return folder_ / name; }

  std::filesystem::path folder_;
  SaveNoticeHandler previousNotice_ = nullptr;
};

TEST_F(LoadSaveTest, WithNoSlotFilesNineEmptySlotsAreListedAndPickingOneLoadsNothing) {
  EXPECT_EQ(LSItems.amount, 9);
  for (int slot = 0; slot < NUMSAVESLOTS; ++slot) EXPECT_FALSE(SaveGamesAvail[slot]);
  // Return on slot 0 and then on slot 1 leaves the screen open, and Escape ends it with 0.
  Keys({SDLK_RETURN, SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE});
  EXPECT_EQ(CP_LoadGame(0), 0);
  EXPECT_FALSE(loadedgame);
  EXPECT_FALSE(StartGame);
}

TEST_F(LoadSaveTest, ASavedSlotKeepsItsNameDateLevelAndPictureAcrossARestartAndLoadsBack) {
  Level(1, 3);
  CaptureView(77);
  SaveGateInSlotZero();
  EXPECT_TRUE(std::filesystem::exists(Slot("savegam0.kzt")));
  EXPECT_FALSE(std::filesystem::exists(Slot("savegam0.kzt.tmp")));
  EXPECT_STREQ(lastsavedgame, "savegam0.kzt");
  SDL_Surface* picture = SDL_LoadBMP(Slot("savegam0.svg").c_str());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, SAVEGAME_THUMB_WIDTH);
  EXPECT_EQ(picture->h, SAVEGAME_THUMB_HEIGHT);
  SDL_FreeSurface(picture);

  // A restart scans the slot again.
  std::memset(SaveGameNames, 0, sizeof SaveGameNames);
  SetupSaveGames();
  ASSERT_TRUE(SaveGamesAvail[0]);
  EXPECT_STREQ(SaveGameNames[0], "gate");
  // Ten maps to an episode, counted from 1: episode 1, map 3 gives 1 * 10 + 3 + 1 = 14.
  EXPECT_EQ(SaveGameLevel[0], 14);
  const std::size_t dateLength = std::strlen(SaveGameTime[0]);
  EXPECT_GT(dateLength, 0u);
  EXPECT_LE(dateLength, 19u);
  EXPECT_EQ(SaveGameTime[0][dateLength - 1], ' ');

  // The slot under the cursor shows its picture, magnified into the box.
  DrawLoadSaveScreen(0);
  TrackWhichGame(0);
  // Box coordinates are in 320 x 200 units and doubled for the window. These two checks take the
  // first and last pixel of the box from 184,70 to 311,149.
  EXPECT_EQ(PixelAt(2 * 184, 2 * 70), 77);
  EXPECT_EQ(PixelAt(2 * 311 + 1, 2 * 149 + 1), 77);
  TrackWhichGame(1);
  EXPECT_EQ(PixelAt(2 * 184, 2 * 70), 0) << "an empty slot leaves the box black";

  // Loading it through the screen from another level.
  Level(0, 0);
  // Emptied so that the name found after loading must come from the load, not from the earlier
  // save.
  lastsavedgame[0] = '\0';
  Keys({SDLK_RETURN});
  EXPECT_EQ(CP_LoadGame(0), 1);
  EXPECT_TRUE(loadedgame);
  EXPECT_TRUE(StartGame);
  EXPECT_EQ(+gamestate.episode, 1);
  EXPECT_EQ(+gamestate.mapnum, 3);
  EXPECT_STREQ(lastsavedgame, "savegam0.kzt");
  EXPECT_TRUE(notices.empty());
}

TEST_F(LoadSaveTest, DecliningTheOverwriteOrEscapingTheNameLeavesTheSlotAsItWas) {
  Level(0, 1);
  SaveGateInSlotZero();
  const Bytes before = ReadFile(Slot("savegam0.kzt"));
  // Makes the running game differ from the file, so an unwanted write would change its bytes.
  gamestate.score = 4242;

  Keys({SDLK_RETURN, SDLK_n, SDLK_ESCAPE}, 1500);
  EXPECT_EQ(CP_SaveGame(0), 0);
  EXPECT_EQ(ReadFile(Slot("savegam0.kzt")), before);

  // Here y accepts the overwrite and x edits the name. The first Escape drops the edit and the
  // second leaves the screen.
  Keys({SDLK_RETURN, SDLK_y, SDLK_x, SDLK_ESCAPE, SDLK_ESCAPE}, 1500);
  EXPECT_EQ(CP_SaveGame(0), 0);
  EXPECT_EQ(ReadFile(Slot("savegam0.kzt")), before);
  EXPECT_STREQ(SaveGameNames[0], "gate");

  // Accepting the overwrite with the old name writes the game anew.
  Keys({SDLK_RETURN, SDLK_y, SDLK_RETURN}, 1500);
  EXPECT_EQ(CP_SaveGame(0), 1);
  EXPECT_NE(ReadFile(Slot("savegam0.kzt")), before);
  EXPECT_STREQ(SaveGameNames[0], "gate");
}

TEST_F(LoadSaveTest, QuickSaveWritesThePickedSlotAtOnceAndOnlyAfterASlotWasPicked) {
  Level(0, 2);
  EXPECT_FALSE(QuickSaveIntoSlot()) << "no slot picked yet: the save screen opens";
  EXPECT_FALSE(QuickLoadFromSlot());
  SaveGateInSlotZero();
  pickquick = true;
  gamestate.score = 9100;
  ASSERT_TRUE(QuickSaveIntoSlot());
  const Bytes file = ReadFile(Slot("savegam0.kzt"));
  gametype saved;
  // The game state follows the header directly. It is copied out because the byte buffer need not
  // be aligned for gametype.
  std::memcpy(&saved, file.data() + SAVEHEADERBYTES, sizeof saved);
  EXPECT_EQ(+saved.score, 9100);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "gate") << "the name stays";

  gamestate.score = 0;
  // Answers the question the quick load asks. The score was zeroed above, so 9100 can only come
  // from the file.
  Keys({SDLK_y});
  ASSERT_TRUE(QuickLoadFromSlot());
  EXPECT_EQ(+gamestate.score, 9100);
  EXPECT_TRUE(loadedgame);
}

TEST_F(LoadSaveTest, DecliningF9sQuestionGoesBackToPlayAtOnceAndYesLoadsAndFadesOut) {
  Level(0, 2);
  SaveGateInSlotZero();
  pickquick = true;
  ingame = true;
  for (SDLKey answer : {SDLK_n, SDLK_y}) {
    SCOPED_TRACE(answer == SDLK_n ? "no" : "yes");
    const bool yes = answer == SDLK_y;
    screenfaded = false;
    lastmusicchunk = -1;
    playstate = ps_playing;
    Keys({answer});
    EXPECT_TRUE(CP_CheckQuick(SDLK_F9));
    EXPECT_EQ(screenfaded, yes) << "no fade-out after a no";
    EXPECT_EQ(loadedgame, yes);
    EXPECT_EQ(playstate, yes ? ps_abort : ps_playing);
    if (!yes) {
      EXPECT_EQ(lastmusicchunk, -1) << "the level's song is not started again";
    }
  }
  ingame = false;
}

TEST_F(LoadSaveTest, TheAutomaticSaveIsListedAndSavedIntoOnlyInTheRunThatMadeIt) {
  Level(2, 4);
  CaptureView(12);
  ASSERT_TRUE(AutoSave());
  EXPECT_TRUE(std::filesystem::exists(Slot("autosave.kzt")));
  EXPECT_TRUE(std::filesystem::exists(Slot("autosave.svg")));
  EXPECT_TRUE(autosaveAvailable);
  EXPECT_EQ(LSItems.amount, 10);
  EXPECT_TRUE(SaveGamesAvail[AUTOSAVESLOT]);
  EXPECT_EQ(SaveGameLevel[AUTOSAVESLOT], 25);
  EXPECT_STREQ(lastsavedgame, "autosave.kzt");
  EXPECT_EQ(ReadFile(Slot("autosave.kzt")).size(), SAVEHEADERBYTES + SaveGameBody(0, 0).size());

  // Once made, the automatic slot is saved into like any other: up from the first slot reaches it.
  gamestate.score = 7700;
  Hold(SDLK_UP, 300, 400);
  Keys({SDLK_RETURN, SDLK_y, SDLK_RETURN}, 1500);
  ASSERT_EQ(CP_SaveGame(0), 1);
  EXPECT_EQ(LSMenu[AUTOSAVESLOT].active, 1);
  gametype saved;
  std::memcpy(&saved, ReadFile(Slot("autosave.kzt")).data() + SAVEHEADERBYTES, sizeof saved);
  EXPECT_EQ(+saved.score, 7700);
  EXPECT_STREQ(lastsavedgame, "autosave.kzt");
  // And by F8 once it is the slot picked.
  pickquick = true;
  gamestate.score = 7800;
  ASSERT_TRUE(QuickSaveIntoSlot());
  std::memcpy(&saved, ReadFile(Slot("autosave.kzt")).data() + SAVEHEADERBYTES, sizeof saved);
  EXPECT_EQ(+saved.score, 7800);

  SetupSaveGames();
  EXPECT_FALSE(SaveGamesAvail[AUTOSAVESLOT]) << "never scanned from disk";
  EXPECT_EQ(LSItems.amount, 9);
  EXPECT_EQ(LSMenu[AUTOSAVESLOT].active, 0);
}

TEST_F(LoadSaveTest, RestartingFromTheLastSaveLoadsItAndKeepsTheLivesOfTheDeath) {
  Level(0, 5);
  SaveGateInSlotZero();
  const std::int32_t x = player->x;
  Level(0, 0);
  std::strcpy(lastsavedgame, "savegam0.kzt");  // a new game forgets it
  gamestate.lives = 3;
  // Differs from the 3 lives in gamestate, so the final count shows that lastlives wins over both
  // the running game and the save.
  lastlives = 1;
  LoadFromLastSave();
  EXPECT_TRUE(loadedgame);
  EXPECT_EQ(+gamestate.mapnum, 5);
  EXPECT_EQ(+player->x, x);
  EXPECT_EQ(+gamestate.lives, 1);

  // A save cut short is refused: the level restarts as it was entered.
  std::filesystem::resize_file(Slot("savegam0.kzt"), 5000);
  loadedgame = false;
  // A restarted level brings health back to 100, so 12 would reveal that nothing was reset.
  gamestate.health = 12;
  LoadFromLastSave();
  EXPECT_FALSE(loadedgame);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], SAVE_REFUSED_TEXT);
  EXPECT_EQ(+gamestate.health, 100);
}

// The after-death question as the screen showed it, answered no at the first wait that follows.
namespace asked {
std::vector<std::uint8_t> shown;
void AnswerNo(std::uint64_t) {
  const auto* pixels = static_cast<const std::uint8_t*>(screenBuffer->pixels);
  shown.assign(pixels, pixels + static_cast<std::size_t>(screenBuffer->pitch) * screenBuffer->h);
  script::PushKey(SDLK_n, true);
  script::PushKey(SDLK_n, false);
}
}  // namespace asked

TEST_F(LoadSaveTest, TheAfterDeathQuestionStandsWhereThePanelsQuestionsDoInAGameStartedStraightIntoALevel) {
  WindowX = WindowY = 0, WindowW = 320, WindowH = 160;  // the window the special keys open in play
  SetVirtualClockListener(asked::AnswerNo);
  Confirm("Start from last save point?");
  const std::vector<std::uint8_t> panels = asked::shown;
  SetVirtualClockListener(nullptr);

  Level(0, 0);
  WindowX = WindowY = WindowW = WindowH = 0;  // nothing opened a window: the level was started at once
  optionstate.afterdeath = AFTERDEATH_ASK;
  gamestate.lives = 3;
  SetVirtualClockListener(asked::AnswerNo);
  Died();  // the death's own waits are answered too, and end sooner
  SetVirtualClockListener(nullptr);
  EXPECT_EQ(+gamestate.lives, 2);
  EXPECT_TRUE(asked::shown == panels)
      << "the question is drawn as the panels draw theirs, not cut at the top";
}

// Presses the answer the first screen waits for at its moment, and Return once the display shows
// the expected screen at a reading of the mouse, which every wait for a key or button makes.
namespace watch {
std::vector<std::uint8_t> expected;
std::uint64_t answerAt;
SDLKey answer;
bool answered, seen;

bool Showing() {
  const auto* shown = static_cast<const std::uint8_t*>(screen->pixels);
  return std::equal(expected.begin(), expected.end(), shown);
}

void Tap(SDLKey key) {
  script::PushKey(key, true);
  script::PushKey(key, false);
}

// After the notice, Escape leaves a screen that is still open (the load screen's list).
void OnSleep(std::uint64_t nowMs) {
  if (!answered && nowMs >= answerAt) answered = true, Tap(answer);
  if (seen && nowMs >= answerAt + 5000) answerAt = nowMs, Tap(SDLK_ESCAPE);
}

Uint8 OnMouseRead(int* x, int* y) {
  if (answered && !seen && Showing()) seen = true, Tap(SDLK_RETURN);
  return script::ReadMouse(x, y);
}

// Ends the waits that the watch never ends (the notice never shown), with Escape every second
// after the first five.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          auto wait = std::chrono::seconds(5);
          while (!done_.wait_for(lock, wait, [this] { return stop_; })) {
            Tap(SDLK_ESCAPE);
            wait = std::chrono::seconds(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stop_ = false;
  std::thread thread_;
};
}  // namespace watch

TEST_F(LoadSaveTest, ARefusedOrDamagedSaveShowsItsNoticeWhileWaitingForAKeyThenTheGameGoesOn) {
  struct Case {
    const char* what;
    bool quick;      // F9's question answered yes, or the load screen
    bool truncated;  // cut short (refused), or a byte of the game state changed (damaged)
    const char* text;
  };
  const Case cases[] = {
      {"F9, truncated", true, true, SAVE_REFUSED_TEXT},
      {"the load screen, truncated", false, true, SAVE_REFUSED_TEXT},
      {"F9, damaged", true, false, SAVE_CORRUPTED_TEXT},
  };
  SetSaveNoticeHandler(nullptr);  // the game's own notice
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level(0, 5);
    ingame = true;
    SaveGateInSlotZero();
    const std::filesystem::path file = Slot("savegam0.kzt");
    if (c.truncated) {
      std::filesystem::resize_file(file, 5000);
    } else {
      Bytes bytes = ReadFile(file);
      bytes[SAVEHEADERBYTES + offsetof(gametype, health)] ^= 1;
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    pickquick = c.quick;
    LSItems.curpos = 0;
    Level(0, 2);
    const std::int32_t x = player->x;

    // What the notice looks like on this display.
    ClearMScreen();
    Message(c.text);
    VH_UpdateScreen();
    const auto* shown = static_cast<const std::uint8_t*>(screen->pixels);
    watch::expected.assign(shown, shown + screen->pitch * screen->h);
    ClearMScreen();
    VH_UpdateScreen();
    ASSERT_FALSE(watch::Showing());

    watch::answered = watch::seen = false;
    watch::answer = c.quick ? SDLK_y : SDLK_RETURN;
    watch::answerAt = GetMilliseconds() + 700;
    SetVirtualClockListener(watch::OnSleep);
    IN_SetMouseStateReader(watch::OnMouseRead);
    int loaded;
    {
      watch::Watchdog watchdog;
      loaded = c.quick ? (QuickLoadFromSlot(), loadedgame) : CP_LoadGame(0);
    }
    IN_SetMouseStateReader(script::ReadMouse);
    SetVirtualClockListener(nullptr);
    EXPECT_TRUE(watch::seen) << "the notice was on the screen while the game waited";
    if (c.truncated) {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(+gamestate.mapnum, 2) << "the game is left as it was";
      EXPECT_EQ(+player->x, x);
    } else {
      EXPECT_TRUE(loaded) << "a damaged file is loaded with its penalty";
      EXPECT_EQ(+gamestate.mapnum, 5);
      EXPECT_EQ(+gamestate.lives, 1);
    }
    ingame = false;
    loadedgame = false;
    std::filesystem::remove(file);
    SetupSaveGames();
  }
}

}  // namespace
