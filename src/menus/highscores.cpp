/*
 * Keeps the score table in memory, ranks new results and draws the rows. CheckHighScore leads: it
 * finds the row through HighScoreRank, inserts the entry with an empty name, calls DrawHighScores
 * and then has the name typed in place on the drawn screen. Scores must stay sorted from best to
 * worst, since ranking stops at the first row that is beaten. DrawViewScoreChunk, handed to the
 * line editor, learns the row through lastScorePosition.
 */
#include "menus/highscores.h"

#include <cstdio>
#include <cstring>

#include "data/grfile.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "shell/gamestate.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/gamepal.h"
#include "video/lineinput.h"
#include "video/palette.h"
#include "video/pictures.h"

const std::array<HighScore, MaxScores> BuiltInScores = {{
    {"Wardress Venn", 70000, 9, 0},
    {"Brother Cadoc", 60000, 8, 0},
    {"Maren Ashgate", 50000, 7, 0},
    {"Old Tobiah", 40000, 6, 0},
    {"Sergeant Roke", 30000, 5, 0},
    {"Nim Lamplight", 20000, 4, 0},
    {"A Vortheim Recruit", 10000, 3, 0},
}};

std::array<HighScore, MaxScores> Scores = BuiltInScores;
std::int32_t lastScorePosition;

void ResetHighScores() { Scores = BuiltInScores; }

namespace {
constexpr int PIC_TITLE = 72;
constexpr int PIC_LEVEL = 73;
constexpr int PIC_SCORE = 74;
constexpr int PIC_NAME = 75;
constexpr int FIRST_ROW_Y = 76;
constexpr int ROW_HEIGHT = 16;
constexpr int NAME_X = 32;
constexpr int NAME_FIELD_W = 124;  // the part of the row the name may take
constexpr int NAME_FIELD_H = 12;
constexpr int NAME_MAX_WIDTH = 100;
constexpr std::uint8_t TABLE_COLOR = 182;
constexpr std::uint8_t ENTRY_COLOR = 15;
constexpr std::uint8_t ENTRY_BACKCOLOR = 105;
constexpr unsigned SHOW_TICS = 500;

int RowY(int row) { return FIRST_ROW_Y + ROW_HEIGHT * row; }

void WriteNumber(int x, int y, long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", n);
  LSWrite(x, y, text);
}
}  // namespace

void DrawHighScores() {
  for (int chunk : {PIC_TITLE, STARTFONT, PIC_LEVEL, PIC_SCORE, PIC_NAME}) CA_CacheGrChunk(chunk);
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);

  ClearMScreen();
  VWB_DrawPic(76, 24, PIC_TITLE);
  VWB_DrawPic(28, 60, PIC_NAME);
  VWB_DrawPic(160, 60, PIC_LEVEL);
  VWB_DrawPic(224, 60, PIC_SCORE);

  fontnumber = 0;
  fontcolor = backcolor = TABLE_COLOR;
  for (int i = 0; i < MaxScores; ++i) {
    const HighScore& row = Scores[i];
    const int y = RowY(i);
    char name[MaxHighName + 1];
    std::memcpy(name, row.name, sizeof name);
    name[MaxHighName] = '\0';  // a table changed in memory must not run into the score
    LSWrite(NAME_X, y, name);
    LSWrite(164, y, "E");
    // Episodes are stored from 0 and shown from 1.
    WriteNumber(172, y, row.episode + 1L);
    LSWrite(180, y, "M");
    WriteNumber(188, y, row.completed);
    WriteNumber(226, y, row.score);
  }
  VH_UpdateScreen();

  for (int chunk : {PIC_TITLE, PIC_NAME, PIC_LEVEL, PIC_SCORE}) CA_UnCacheGrChunk(chunk);
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}

// Ties go below the row they equal. Against the built-in table, 50000 with 8 completed takes row
// 2, ahead of the row with 7, while 50000 with 7 takes row 3. A result that beats no row gives -1.
int HighScoreRank(std::int32_t score, std::uint16_t completed) {
  for (int n = 0; n < MaxScores; ++n) {
    if (score > Scores[n].score || (score == Scores[n].score && completed > Scores[n].completed)) return n;
  }
  return -1;
}

void CheckHighScore(std::int32_t score, std::uint16_t completed) {
  HighScore entry{};
  entry.score = score;
  entry.completed = completed;
  entry.episode = static_cast<std::uint16_t>(gamestate.episode);

  const int n = HighScoreRank(score, completed);
  if (n >= 0) {
    // Runs from the bottom up so that no row is overwritten before it is copied; the last one
    // drops out.
    for (int row = MaxScores - 1; row > n; --row) Scores[row] = Scores[row - 1];
    Scores[n] = entry;
  }

  DrawHighScores();
  VL_FadeIn(0, 255, gamepal.data(), 30);

  if (n >= 0) {
    // Must be set before US_LineInput, whose callback uses it to find the row.
    lastScorePosition = n;
    fontcolor = ENTRY_COLOR;
    backcolor = ENTRY_BACKCOLOR;
    // The editor writes into a buffer of its own size; the row's field is shorter.
    char typed[MaxString] = {};
    if (US_LineInput(NAME_X, RowY(n), typed, nullptr, true, MaxHighName, NAME_MAX_WIDTH,
                     DrawViewScoreChunk)) {
      // Reached only if the editor reports success; otherwise the entry keeps its empty name.
      std::memcpy(Scores[n].name, typed, MaxHighName);
      Scores[n].name[MaxHighName] = '\0';
    }
  } else {
    IN_ClearKeysDown();
    IN_UserInput(SHOW_TICS);
  }
}

void DrawViewScoreChunk(int) {
  // The field ends at 32 + 124 = 156, short of the level column at 164, and its 12 lines within a
  // 16-line row leave the neighbouring names alone.
  RestoreBackground(NAME_X, RowY(lastScorePosition) - 1, NAME_FIELD_W, NAME_FIELD_H);
}
