#include "autoplay/autoplayer.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "autoplay/brain.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "player/damage.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/gamepal.h"
#include "video/pngwrite.h"
#include "world/actors.h"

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
  EnableEndGameMenuItem();
  const PlayLoopFrameHook previousHook = SetPlayLoopFrameHook(PlayFrame);
  SetVirtualClockListener(OnClock);
  GameLoop();
  SetVirtualClockListener(nullptr);
  SetPlayLoopFrameHook(previousHook);
  optionstate.afterdeath = previousOptions.afterdeath;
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
  return text;
}
