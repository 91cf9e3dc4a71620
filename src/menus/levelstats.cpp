#include "menus/levelstats.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "audio/audionames.h"
#include "audio/sound.h"
#include "data/grfile.h"
#include "data/partimes.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "player/items.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/pictures.h"
#include "video/primitives.h"
#include "video/textwin.h"

namespace {
constexpr int PIC_COLON = 56;
constexpr int PIC_DIGIT0 = 57;
constexpr int PIC_PERCENT = 67;
constexpr int PIC_FIRST_TITLE = 143;
constexpr int PIC_HEADING = 183;
constexpr int PIC_BACKGROUND = MENU_BACKGROUND;
constexpr int PIC_FIRST_LABEL = 186;
constexpr int PIC_LAST_LABEL = 194;
constexpr int PIC_TIME = 187;
constexpr int PIC_PAR = 188;
constexpr int PIC_KILLS = 189;
constexpr int PIC_ITEMS = 190;
constexpr int PIC_SECRETS = 191;
constexpr int PIC_BONUS = 192;

constexpr int KILL_Y = 50, ITEM_Y = 68, SECRET_Y = 86, BONUS_Y = 104;
constexpr int TIME_Y = 168, TOTAL_Y = 184;
constexpr int RIGHT_EDGE = 268;  // right-aligned numbers end here
constexpr int FADE_STEPS = 30;
constexpr std::uint32_t TICK_MS = 80;
constexpr std::uint32_t PAUSE_MS = 240;

void Sleep(std::uint32_t ms) { DelayMilliseconds(ms); }

void WriteRight(int y, long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", n);
  Write(RIGHT_EDGE - 11 * static_cast<int>(std::strlen(text)), y, text);
}

void WipeBonus() { RestoreBackground(196, BONUS_Y, 72, 12); }
void WipePercent(int y) { RestoreBackground(232, y, 36, 12); }

void ShowBonus(long bonus) {
  WipeBonus();
  WriteRight(BONUS_Y, bonus);
}

// A time as two digits of minutes, a colon and two digits of seconds.
void DrawTime(int y, int minutes, int seconds) {
  VWB_DrawPic(95, y, PIC_DIGIT0 + minutes / 10);
  VWB_DrawPic(106, y, PIC_DIGIT0 + minutes % 10);
  Write(117, y, ":");
  VWB_DrawPic(122, y, PIC_DIGIT0 + seconds / 10);
  VWB_DrawPic(133, y, PIC_DIGIT0 + seconds % 10);
}

// The level's title picture; 0 for the special level, whose number would name the heading.
int TitlePicture() {
  const int title = PIC_FIRST_TITLE + gamestate.episode * MAPSPEREPISODE + gamestate.mapnum;
  return title >= PIC_FIRST_TITLE && title < PIC_HEADING ? title : 0;
}

void DrawScreen(int title, const ParTime& par) {
  VWB_DrawPic(0, 0, PIC_BACKGROUND);
  int width, height;
  if (title) CA_CacheGrChunk(title);
  if (title && VWL_PictureData(title, &width, &height)) VWB_DrawPic((320 - width) / 2, 6, title);
  VWB_DrawPic(114, 20, PIC_HEADING);
  VWB_DrawPic(50, KILL_Y, PIC_KILLS);
  VWB_DrawPic(50, ITEM_Y, PIC_ITEMS);
  VWB_DrawPic(50, SECRET_Y, PIC_SECRETS);
  for (int y : {KILL_Y, ITEM_Y, SECRET_Y}) VWB_DrawPic(270, y, PIC_PERCENT);
  VWB_DrawPic(50, BONUS_Y, PIC_BONUS);
  VWB_DrawPic(176, TIME_Y, PIC_PAR);
  VWB_DrawPic(16, TIME_Y, PIC_TIME);
  Write(255, TIME_Y, par.text);
}

// Counts one percentage row up from 0, ticking every fourth step; a row at 100 percent or more
// adds its bonus to the bonus row. False when a key stopped the count.
bool CountRow(int y, int percentage, long& bonus) {
  for (int i = 0; i <= percentage; ++i) {
    WipePercent(y);
    WriteRight(y, i);
    if (i % 4 == 0) {
      SD_PlaySound(SND_PISTOL);
      Sleep(TICK_MS);
    }
    if (!usedoublebuffering || i % 2 == 0) VH_UpdateScreen();
    if (IN_CheckAck()) return false;
  }
  if (percentage >= 100) {
    Sleep(PAUSE_MS);
    SD_StopSound();
    bonus += PERCENTBONUS;
    ShowBonus(bonus);
    VH_UpdateScreen();
    SD_PlaySound(SND_BARREL_EXPLODE);
  } else if (percentage == 0) {
    Sleep(PAUSE_MS);
    SD_StopSound();
    SD_PlaySound(SND_BARREL_EXPLODE);
  } else {
    SD_PlaySound(SND_BARREL_EXPLODE);
  }
  VH_UpdateScreen();
  return true;
}

// The counting of the bonus and the three rows; false when a key stopped it.
bool Count(const LevelResult& result) {
  long bonus = static_cast<long>(result.timeleft) * TIMEBONUS;
  if (bonus != 0) {
    for (int i = 0; i <= result.timeleft; ++i) {
      ShowBonus(static_cast<long>(i) * TIMEBONUS);
      if (i % 10 == 0) {
        SD_PlaySound(SND_PISTOL);
        Sleep(TICK_MS);
      }
      if (!usedoublebuffering || i % 10 == 0) VH_UpdateScreen();
      if (IN_CheckAck()) return false;
    }
    VH_UpdateScreen();
    SD_PlaySound(SND_BARREL_EXPLODE);
  }
  Sleep(PAUSE_MS);
  return CountRow(KILL_Y, result.kill, bonus) && CountRow(ITEM_Y, result.item, bonus) &&
         CountRow(SECRET_Y, result.secret, bonus);
}
}  // namespace

// Par times of the default maps, by map number: three times the walk along the shortest way
// from the start to the end, rounded up to a quarter minute (the content generator works them
// out; a test keeps the two the same). The last episode's final battle and the special level
// keep no par.
// clang-format off
const std::array<ParTime, NUMPARTIMES> parTimes = {{
    // episode 0
    {"2:45", 165}, {"1:30", 90}, {"2:00", 120}, {"2:15", 135}, {"1:30", 90},
    {"2:00", 120}, {"2:00", 120}, {"3:00", 180}, {"1:30", 90}, {"2:15", 135},
    // episode 1
    {"1:30", 90}, {"2:30", 150}, {"1:15", 75}, {"1:30", 90}, {"2:45", 165},
    {"2:30", 150}, {"2:45", 165}, {"2:15", 135}, {"1:45", 105}, {"2:15", 135},
    // episode 2
    {"2:00", 120}, {"2:30", 150}, {"2:15", 135}, {"3:15", 195}, {"3:15", 195},
    {"2:15", 135}, {"3:00", 180}, {"2:45", 165}, {"2:00", 120}, {"2:30", 150},
    // episode 3
    {"3:30", 210}, {"2:15", 135}, {"3:15", 195}, {"2:15", 135}, {"2:00", 120},
    {"2:00", 120}, {"2:15", 135}, {"3:00", 180}, {"??:??", 0}, {"2:15", 135},
    // the special level
    {"??:??", 0},
}};
// clang-format on

ParTime ParTimeOfLevel(int level) {
  if (const MapPar* own = CA_ParOfMap(level)) return {own->text.c_str(), own->seconds};
  return parTimes[static_cast<std::size_t>(level >= 0 && level < NUMPARTIMES ? level : NUMPARTIMES - 1)];
}

int Percentage(int count, int total) { return total == 0 ? 0 : count * 100 / total; }

LevelResult LevelResultOf(const gametype& state, int parSeconds) {
  LevelResult r{};
  r.secs = state.leveltics / TICRATE;
  if (r.secs > MAXLEVELSECONDS) r.secs = MAXLEVELSECONDS;
  // The comparison is made in tics, the difference in whole seconds.
  r.timeleft = static_cast<long long>(parSeconds) * TICRATE > state.leveltics ? parSeconds - r.secs : 0;
  if (r.timeleft < 0) r.timeleft = 0;
  r.kill = Percentage(state.kills, state.killstotal);
  r.secret = Percentage(state.secretsfound, state.secretstotal);
  r.item = Percentage(state.itemsfound, state.itemstotal);
  r.bonus = r.timeleft * TIMEBONUS;
  for (int percentage : {r.kill, r.secret, r.item})
    if (percentage >= 100) r.bonus += PERCENTBONUS;
  return r;
}

void StoreLevelRatios(int mapnum, const LevelResult& result) {
  if (mapnum < 0 || mapnum >= MAPSPEREPISODE) return;
  LevelRatios[static_cast<std::size_t>(mapnum)] = {result.kill, result.secret, result.item, result.secs};
}

void Write(int x, int y, const char* text) {
  for (const char* c = text; *c; ++c) {
    switch (*c) {
      case '\n':
        y += 12;
        break;
      case '%':
        VWB_DrawPic(x, y, PIC_PERCENT);
        x += 24;
        break;
      case ':':
        VWB_DrawPic(x, y + 1, PIC_COLON);
        x += 5;
        break;
      default:
        if (*c >= '0' && *c <= '9') VWB_DrawPic(x, y, PIC_DIGIT0 + (*c - '0'));
        x += 11;
        break;
    }
  }
}

void ClearSplitVWB() {
  WindowX = 0;
  WindowY = 0;
  WindowW = 320;
  WindowH = 160;
}

void QV_Breathe() { Sleep(5); }

void WaitForAck() {
  IN_StartAck();
  while (!IN_CheckAck()) QV_Breathe();
}

void LevelCompleted() {
  CacheLump(PIC_COLON, PIC_PERCENT);
  CacheLump(PIC_FIRST_LABEL, PIC_LAST_LABEL);
  CA_CacheGrChunk(PIC_HEADING);
  CA_CacheGrChunk(PIC_BACKGROUND);
  ClearSplitVWB();
  VWB_Bar(0, 0, 320, 168, 0);
  StartCPMusic(MUS_MENU);

  const int level = gamestate.episode * MAPSPEREPISODE + gamestate.mapnum;
  const ParTime par = ParTimeOfLevel(level);
  const int title = TitlePicture();
  DrawScreen(title, par);
  IN_ClearKeysDown();
  IN_StartAck();

  const LevelResult result = LevelResultOf(gamestate, par.seconds);
  DrawTime(TIME_Y, result.secs / 60, result.secs % 60);
  // The records may come from a saved game: added in 64 bits, so that no file overflows the sum,
  // and kept to what two digits of minutes show (a longer episode shows the most they hold).
  std::int64_t total = result.secs;
  for (const LRstruct& record : LevelRatios) total += record.time;
  total = std::clamp<std::int64_t>(total, 0, 99 * 60 + 59);
  DrawTime(TOTAL_Y, static_cast<int>(total / 60), static_cast<int>(total % 60));
  VH_UpdateScreen();
  VL_FadeIn(0, 255, gamepal.data(), FADE_STEPS);

  Count(result);

  // The final values, also at once when a key stopped the counting.
  for (int y : {KILL_Y, ITEM_Y, SECRET_Y}) WipePercent(y);
  WriteRight(KILL_Y, result.kill);
  WriteRight(ITEM_Y, result.item);
  WriteRight(SECRET_Y, result.secret);
  GivePoints(result.bonus);
  ShowBonus(result.bonus);
  StoreLevelRatios(gamestate.mapnum, result);

  VH_UpdateScreen();
  WaitForAck();

  VL_FadeOut(0, 255, 0, 0, 0, FADE_STEPS);
  SD_PlaySound(SND_WEAPON_UP);
  UnCacheLump(PIC_COLON, PIC_PERCENT);
  UnCacheLump(PIC_FIRST_LABEL, PIC_LAST_LABEL);
  CA_UnCacheGrChunk(PIC_BACKGROUND);
  if (title) CA_UnCacheGrChunk(title);
}
