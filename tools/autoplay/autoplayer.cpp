#include "autoplay/autoplayer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "autoplay/brain.h"
#include "autoplay/savecheck.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "player/damage.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/gamepal.h"
#include "video/pngwrite.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

constexpr std::uint64_t kAcknowledgeMs = 500;  // Return is pressed this often on the screens between levels
constexpr std::uint64_t kEndGameMs = 20000;    // the menu's End Game has this long before the run ends itself

// A key press or release that reaches SDL's queue once the game's time has come to it.
struct TimedKey {
  std::uint64_t ms;
  int sym;
  bool down;
};

struct Run {
  AutoPlayOptions options;
  int maxLevels = 0;
  AutoPlayGameResult result;
  bool inLevel = false;
  bool ended = false;  // the run is over: the game is being ended
  bool secretLevelPlayed = false;
  std::uint64_t nextAcknowledge = 0, nextShot = 0;
  std::vector<TimedKey> keys;  // in order of time
  std::uint64_t endBy = 0;     // when the End Game keys have had their time
  int lastSaveTic = 0;         // when the level being played was last saved and loaded back
} run;

int MapNumber() { return gamestate.episode * MAPSPEREPISODE + gamestate.mapnum; }

AutoPlayResult& Current() { return run.result.levels.back(); }

void TakeStatistics(AutoPlayResult& level) {
  level.tics = gamestate.leveltics;
  level.kills = gamestate.kills, level.killstotal = gamestate.killstotal;
  level.items = gamestate.itemsfound, level.itemstotal = gamestate.itemstotal;
  level.secrets = gamestate.secretsfound, level.secretstotal = gamestate.secretstotal;
}

std::string Where() {
  return "(" + std::to_string(player->tilex) + ", " + std::to_string(player->tiley) + ")";
}

void Press(std::uint64_t at, int sym) {
  run.keys.push_back({at, sym, true});
  run.keys.push_back({at + 150, sym, false});
}

// Ends the game at the keyboard, as a player who gives up does: Escape opens the control panel, the
// cursor is moved from where the menu shows it to End Game, Return, then "y" to confirm. The death
// sequence, the high-score entry and the return from the game loop follow.
void EndRun() {
  autoplayer::ReleaseKeys();
  run.ended = true;
  run.inLevel = false;
  const std::uint64_t now = GetMilliseconds();
  Press(now, SDLK_ESCAPE);
  std::uint64_t at = now + 2000;  // the panel has opened and faded in
  const int from = MainItems.curpos < 0 ? 0 : MainItems.curpos;
  for (int step = from; step != viewscores; step += step < viewscores ? 1 : -1, at += 500)
    Press(at, step < viewscores ? KbdDefs.down : KbdDefs.up);
  Press(at, SDLK_RETURN);
  Press(at + 2000, SDLK_y);
  run.endBy = at + kEndGameMs;
}

// Should the menu not have ended the game in good time, the run ends as End Game would have ended
// it, so that a run can never hang.
void EndRunAnyway() {
  run.keys.clear();
  gamestate.lives = 0;
  playstate = ps_died;
  killerobj = nullptr;
  std::fprintf(stderr, "autoplay: the menu did not end the game; the run ends it\n");
}

// ---- saving anywhere, loading always ----------------------------------------------------------

constexpr int kSaveSpacingTics = 3 * TICRATE;   // at least this far apart
constexpr int kSaveWhileOnTics = 45 * TICRATE;  // one at least this often
constexpr int kAgainAfterTics = 20 * TICRATE;   // a push wall or a fight again after this long
constexpr long kFightSavesPerLevel = 4;
constexpr std::size_t kSavesPerLevel = 10;

bool FightUnderWay() {
  bool projectile = false, fighter = false;
  for (const objstruct* ob = player->next; ob; ob = ob->next) {
    switch (ob->objclass) {
      case oc_rocket:
      case oc_plasma:
      case oc_bossball:
      case oc_fatball:
      case oc_varkball:
      case oc_novaball:
      case oc_impball:
      case oc_gorgball:
      case oc_spiderplasma:
      case oc_pyrrfire:
      case oc_hellorb:
      case oc_missile:
        projectile = true;
        break;
      default:
        break;
    }
    if ((ob->flags & AF_SHOOTABLE) && (ob->flags & AF_ATTACKMODE) && AreaConnectedToPlayer(ob->area))
      fighter = true;
  }
  return fighter && (projectile || gamestate.attackstep > 0);
}

bool TwoDoorsJoinOnePairOfAreas() {
  for (int a = 0; a < NUMAREAS; ++a)
    for (int b = a; b < NUMAREAS; ++b)
      if (areaconnect[a][b] >= 2) return true;
  return false;
}

bool ADoorOpen() {
  for (int door = 0; door < doornum; ++door)
    if (doorobjlist[door].status == door_open) return true;
  return false;
}

// The moment of the level that is worth a save now, if any.
const char* SaveMoment() {
  const int now = gamestate.leveltics;
  const std::vector<std::string>& done = Current().saveMoments;
  if (done.size() >= kSavesPerLevel || now - run.lastSaveTic < kSaveSpacingTics) return nullptr;
  auto first = [&](const char* moment) { return std::find(done.begin(), done.end(), moment) == done.end(); };
  if (first("two doors open between the same areas") && TwoDoorsJoinOnePairOfAreas())
    return "two doors open between the same areas";
  if (first("a door open") && ADoorOpen()) return "a door open";
  if (pwallstate && (first("a push wall moving") || now - run.lastSaveTic > kAgainAfterTics))
    return "a push wall moving";
  const long fights = std::count(done.begin(), done.end(), std::string("a fight"));
  if (fights < kFightSavesPerLevel && FightUnderWay() && (!fights || now - run.lastSaveTic > kAgainAfterTics))
    return "a fight";
  if (now - run.lastSaveTic > kSaveWhileOnTics) return "a while on";
  return nullptr;
}

// Saves and loads back at a moment worth it; false, with the cause, when the game did not come back.
bool CheckSaveAndLoad(std::string& cause) {
  const char* moment = SaveMoment();
  if (!moment) return true;
  char path[300];
  if (!ConfigDirPath("savecheck.kzt", path, sizeof path)) {
    cause = "no folder to save the game into";
    return false;
  }
  const std::string why = SaveAndLoadBack(path);
  // The game is back in place: nothing for the game loop to set up anew, and the monsters are the
  // player's to recognise again in their new records.
  loadedgame = false;
  autoplayer::ActorsMoved();
  run.lastSaveTic = gamestate.leveltics;
  Current().saveMoments.push_back(moment);
  if (why.empty()) return true;
  cause = std::string("saved and loaded back at ") + Where() + " (" + moment + "): " + why;
  return false;
}

void BeginLevel() {
  if (run.maxLevels > 0 && static_cast<int>(run.result.levels.size()) >= run.maxLevels) {
    EndRun();
    return;
  }
  // One visit to the secret level per game: afterwards the normal exits lead on.
  if (run.secretLevelPlayed && gamestate.mapnum != SECRETMAP) run.options.secret = false;
  if (gamestate.mapnum == SECRETMAP) run.secretLevelPlayed = true;
  run.result.levels.push_back({});
  Current().map = MapNumber();
  run.inLevel = true;
  run.lastSaveTic = 0;
  if (run.options.godmode) gamestate.godmode = 1;  // allowed: not hurt, but every level still played
  autoplayer::StartLevel(run.options);
}

void FinishLevel() {
  run.inLevel = false;
  autoplayer::ReleaseKeys();
  AutoPlayResult& level = Current();
  TakeStatistics(level);
  run.result.tics += level.tics;
  switch (playstate) {
    case ps_completed:
      level.completed = true;
      level.exit = tolvarflag ? "gateway" : "exit";
      break;
    case ps_secretlevel:
      level.completed = true;
      level.exit = "secret exit";
      break;
    case ps_victorious:
      level.completed = true;
      level.exit = "victory";
      break;
    case ps_died:
      level.cause = "killed at " + Where();
      if (killerobj) level.cause += " by an actor of class " + std::to_string(+killerobj->objclass);
      break;
    default:
      level.cause = "the level ended otherwise";
      break;
  }
}

void GiveUp(const std::string& cause) {
  AutoPlayResult& level = Current();
  TakeStatistics(level);
  run.result.tics += level.tics;
  level.cause = cause.empty() ? "the player gave up at " + Where() : cause;
  EndRun();
}

// Called at the end of every frame of the play loop.
void PlayFrame() {
  if (run.ended) {
    if (GetMilliseconds() > run.endBy) EndRunAnyway();
    return;
  }
  if (!run.inLevel) {
    BeginLevel();
    if (!run.inLevel) return;
  }
  if (playstate != ps_playing) {
    FinishLevel();
    return;
  }
  if (gamestate.leveltics >= run.options.maxTics) {
    GiveUp("out of time at " + Where());
    return;
  }
  std::string cause;
  if (run.options.saveChecks && !CheckSaveAndLoad(cause)) {
    GiveUp(cause);
    return;
  }
  if (!autoplayer::Think(cause)) GiveUp(cause);
}

void TapReturn() {
  autoplayer::PushKey(SDLK_RETURN, true);
  autoplayer::PushKey(SDLK_RETURN, false);
}

// The screen as drawn, in the game's own colours (a fade or a flash does not darken the picture).
void WriteShot(std::uint64_t nowMs) {
  if (!screenBuffer) return;
  char name[64];
  std::snprintf(name, sizeof name, "%09llu-map%02d.png", static_cast<unsigned long long>(nowMs), MapNumber());
  const std::filesystem::path file = run.options.shots / name;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return;
  std::string error;
  if (const Uint8* pixels = VL_LockSurface(screenBuffer)) {
    const PalettedImage image{screenBuffer->w, screenBuffer->h, static_cast<std::size_t>(screenBuffer->pitch),
                              pixels,          gamepal.data(),  false};
    VL_WritePalettedPng(out, image, error);
    VL_UnlockSurface(screenBuffer);
  }
  std::fclose(out);
}

// The virtual clock moves whenever the game waits: in the play loop between frames, and on the
// screens between levels, whose waits for a key are answered here.
void OnClock(std::uint64_t nowMs) {
  auto due = run.keys.begin();
  for (; due != run.keys.end() && due->ms <= nowMs; ++due) autoplayer::PushKey(due->sym, due->down);
  run.keys.erase(run.keys.begin(), due);
  // While the menu is being worked, its keys alone are pressed.
  const bool menuKeys = run.ended && !run.keys.empty();
  if (!ingame && !menuKeys && nowMs >= run.nextAcknowledge) {
    TapReturn();
    run.nextAcknowledge = nowMs + kAcknowledgeMs;
  }
  if (!run.options.shots.empty() && nowMs >= run.nextShot) {
    WriteShot(nowMs);
    run.nextShot = nowMs + static_cast<std::uint64_t>(run.options.shotEveryMs);
  }
}

}  // namespace

AutoPlayGameResult AutoPlayGame(const AutoPlayOptions& options, int maxLevels) {
  const auto start = std::chrono::steady_clock::now();
  run = Run{};
  run.options = options;
  run.maxLevels = maxLevels;
  if (!options.shots.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.shots, error);
  }
  // A death restarts the level rather than asking about the last save; the player would answer
  // such a question at the keyboard, the automatic player does not.
  const optionstatetype previousOptions = optionstate;
  optionstate.afterdeath = AFTERDEATH_RESTART;
  const bool previousSmooth = smoothmotion;
  smoothmotion = options.smooth;
  EnableEndGameMenuItem();
  const PlayLoopFrameHook previousHook = SetPlayLoopFrameHook(PlayFrame);
  SetVirtualClockListener(OnClock);
  GameLoop();
  SetVirtualClockListener(nullptr);
  SetPlayLoopFrameHook(previousHook);
  optionstate.afterdeath = previousOptions.afterdeath;
  smoothmotion = previousSmooth;
  autoplayer::ReleaseKeys();
  IN_ClearKeysDown();

  AutoPlayGameResult result = run.result;
  // The game is won by a victory, or by leaving the special level, which has no next map.
  if (!result.levels.empty()) {
    const AutoPlayResult& last = result.levels.back();
    result.won = last.completed &&
                 (last.exit == "victory" || last.map == SPECIALEPISODE * MAPSPEREPISODE + SPECIALMAP);
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::string DescribeLevel(const AutoPlayResult& level) {
  char line[256];
  std::snprintf(line, sizeof line, "map %d: %s in %d tics, kills %d/%d, items %d/%d, secrets %d/%d",
                level.map, level.completed ? ("completed (" + level.exit + ")").c_str() : "not completed",
                level.tics, level.kills, level.killstotal, level.items, level.itemstotal, level.secrets,
                level.secretstotal);
  std::string text = line;
  if (!level.completed) text += ": " + level.cause;
  if (!level.saveMoments.empty()) {
    text += "; saved and loaded back " + std::to_string(level.saveMoments.size()) + " times (";
    for (std::size_t i = 0; i < level.saveMoments.size(); ++i) text += (i ? ", " : "") + level.saveMoments[i];
    text += ")";
  }
  return text;
}
