/*
 * Puts up the pages shown outside play and types out the stories. A page starts with its picture
 * drawn and the palette faded in, and ends with a fade to black. Victory takes its figures from
 * SummaryOf, which reads LevelRatios without changing it. EndScrollText looks up each character in
 * a glyph table built at compile time, which says what to draw, how far to move the pen and
 * whether to pause. Both choose their episode by gamestate.episode.
 */
#include "menus/endtexts.h"

#include <cstdio>
#include <cstring>

#include "audio/audionames.h"
#include "data/grfile.h"
#include "input/in_input.h"
#include "menus/levelstats.h"
#include "menus/menu.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/pictures.h"
#include "video/primitives.h"

// Indexed by episode number, so the order has to follow the episodes. EndScrollText breaks lines
// at newlines and does not wrap, so each line must fit between x = 4 and the right edge at 320:
// about 39 characters of 8 pixels.
const std::array<const char*, NUMEPISODES> endTexts = {
    // Iron Depot
    "The last gate of the Iron Depot falls\n"
    "silent. Steam hisses from broken pipes\n"
    "and the furnaces go cold, one by one.\n"
    "You have cleared the yards and vaults,\n"
    "but the thing that broke through here\n"
    "did not die with its servants.\n"
    "Its tracks lead east, to a fortress\n"
    "built of ash and old bones.\n"
    "The soldiers of Vortheim call it a\n"
    "myth. You know better. You reload,\n"
    "and you walk on.",
    // Ashen Fortress
    "The towers of the Ashen Fortress crack\n"
    "and topple into the smoke behind you.\n"
    "Its warlord lies broken on his throne,\n"
    "and the chapel bells ring for no one.\n"
    "Yet the ash still falls like snow, and\n"
    "under it the ground is warm.\n"
    "Far below the keep a stair of bone\n"
    "winds down to a sanctum of white\n"
    "stone, where something is singing.\n"
    "\"Come down,\" it calls. \"We waited.\"",
    // Marble Sanctum
    "The mirrors of the Marble Sanctum\n"
    "shatter, and the singing stops.\n"
    "In the silence you hear a heartbeat,\n"
    "slow and vast, rising through the floor.\n"
    "It is not yours.\n"
    "The sanctum was never a temple. It was\n"
    "a lid, and you have pried it open.\n"
    "Under the pale reliquary the rock turns\n"
    "to flesh, and the flesh turns to you.\n"
    "Vortheim's heart is awake. So are you.",
    // Vortheim's Heart
    "The heart of Karnok gives one last beat\n"
    "and bursts in a storm of black fire.\n"
    "The pits grow cold. The sinew walls\n"
    "sag and tear, and daylight, real\n"
    "daylight, pours down through the wound.\n"
    "You climb for what feels like days.\n"
    "At the top the wind smells of rain.\n"
    "Behind you the mountain sighs and folds\n"
    "in on itself, and the fires go out.\n"
    "Somewhere in Vortheim a bell rings.\n"
    "Who is it ringing for? This time,\n"
    "for you.",
};

namespace {
constexpr int PIC_NOTICE = 68;
constexpr int PIC_COLON = 56;
constexpr int PIC_DIGIT0 = 57;
constexpr int PIC_PERCENT = 67;
constexpr int PIC_FIRST_LABEL = 186;
constexpr int PIC_LAST_LABEL = 194;
constexpr int PIC_KILLS = 189;
constexpr int PIC_ITEMS = 190;
constexpr int PIC_SECRETS = 191;
constexpr int PIC_ELAPSED = 193;
constexpr int PIC_HEADING = 194;
constexpr int FADE_STEPS = 30;
constexpr unsigned NOTICE_TICS = 490;
constexpr int PEN_START = 4;
constexpr int LINE_HEIGHT = 8;
constexpr std::uint32_t LETTER_MS = 80;
constexpr std::uint32_t LAST_PAUSE_MS = 2800;

void FadeIn() { VL_FadeIn(0, 255, gamepal.data(), FADE_STEPS); }
void FadeOut() { VL_FadeOut(0, 255, 0, 0, 0, FADE_STEPS); }

// Later assignments replace earlier ones, so the order counts: the blank default first, then the
// regular capitals, then the narrow and wide ones, and the lower case last, because it copies
// finished capitals. Thus 'm' ends up like 'M': chunk 238 + 12 = 250, advance 9, no step.
constexpr std::array<StoryGlyph, 128> BuildStoryGlyphs() {
  std::array<StoryGlyph, 128> table{};
  for (auto& g : table) g = {0, 0, 8, true};  // characters without a picture
  table[' '] = {0, 0, 4, true};
  auto picture = [&](char c, int pic, int advance, int drop = 0) {
    table[static_cast<unsigned char>(c)] = {pic, drop, advance, false};
  };
  picture('!', 206, 4);
  picture('"', 207, 8);
  picture('#', 208, 8);
  picture('$', 209, 8);
  picture('%', 210, 9);
  picture('&', 211, 8);
  picture('\'', 217, 4);
  picture('`', 217, 4);
  picture('(', 213, 8);
  picture(')', 214, 8);
  picture('*', 215, 8);
  picture('+', 216, 5);
  picture(',', 212, 4, 4);
  picture('-', 218, 8, 2);
  picture('.', 219, 4, 4);
  picture('/', 220, 8);
  picture('1', 222, 5);
  picture(':', 231, 4);
  picture(';', 232, 4);
  for (char c = '<'; c <= '?'; ++c) picture(c, 233 + (c - '<'), 8);
  picture('@', 237, 9);
  picture('[', 264, 5);
  picture(']', 266, 5);
  picture('\\', 265, 8);
  picture('^', 267, 8);
  picture('_', 268, 8, 4);
  picture('|', 269, 4);
  for (char d = '0'; d <= '9'; ++d)
    if (d != '1') table[static_cast<unsigned char>(d)] = {221 + (d - '0'), 0, 8, true};
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = {238 + (c - 'A'), 0, 8, true};
  // Narrow and wide letters draw without a step of their own.
  picture('I', 246, 4);
  for (char c : {'M', 'W', 'X'}) picture(c, 238 + (c - 'A'), 9);
  for (char c : {'S', 'V', 'Z'}) picture(c, 238 + (c - 'A'), 7);
  for (char c = 'a'; c <= 'z'; ++c)
    table[static_cast<unsigned char>(c)] = table[static_cast<unsigned char>(c - 32)];
  return table;
}
constexpr std::array<StoryGlyph, 128> storyGlyphs = BuildStoryGlyphs();

// Draws a number with the digit pictures, its right edge at x, a digit being 12 wide for this.
void WriteRightOf(int x, int y, int n) {
  char text[24];
  std::snprintf(text, sizeof text, "%d", n);
  // A 100 with its right edge at 224 starts at 224 - 3 * 12 = 188.
  Write(x - 12 * static_cast<int>(std::strlen(text)), y, text);
}
}  // namespace

StoryGlyph StoryGlyphOf(char c) {
  // Where char is signed, a byte above 127 would be a negative index; as unsigned it fails the
  // size test and gets the blank 8-pixel step.
  const auto code = static_cast<unsigned char>(c);
  return code < storyGlyphs.size() ? storyGlyphs[code] : StoryGlyph{0, 0, 8, true};
}

EpisodeSummary SummaryOf(const std::array<LRstruct, MAPSPEREPISODE>& ratios, int episode) {
  long long seconds = 0, kill = 0, secret = 0, item = 0;
  for (const LRstruct& r : ratios) {
    seconds += r.time;
    kill += r.kill;
    secret += r.secret;
    item += r.item;
  }
  // The sums run over the whole array even for the last episode; only the divisor drops. Integer
  // division cuts the fraction, so kill ratios adding up to 855 give 85 over ten maps and 95 over
  // nine.
  const int maps = episode == NUMEPISODES - 1 ? MAPSPEREPISODE - 1 : MAPSPEREPISODE;
  EpisodeSummary s{};
  s.kill = static_cast<int>(kill / maps);
  s.secret = static_cast<int>(secret / maps);
  s.item = static_cast<int>(item / maps);
  s.minutes = static_cast<int>(seconds / 60);
  s.seconds = static_cast<int>(seconds % 60);
  // Victory turns minutes / 10 straight into a digit picture, so 100 minutes would select chunk 57
  // + 10, the percent sign. 3725 seconds stay 62:05, while 6000 seconds become 99:99.
  if (s.minutes > 99) s.minutes = s.seconds = 99;
  return s;
}

void PG13() {
  FadeOut();
  VWB_Bar(0, 0, 320, 200, 0);
  CA_CacheGrChunk(PIC_NOTICE);
  VWB_DrawPic(96, 67, PIC_NOTICE);
  VH_UpdateScreen();
  CA_UnCacheGrChunk(PIC_NOTICE);
  FadeIn();
  IN_UserInput(NOTICE_TICS);
  FadeOut();
}

void Victory() {
  StartCPMusic(MUS_VICTORY);
  ClearSplitVWB();
  CA_CacheGrChunk(MENU_BACKGROUND);
  VWB_DrawPic(0, 0, MENU_BACKGROUND);
  CacheLump(PIC_COLON, PIC_PERCENT);
  CacheLump(PIC_FIRST_LABEL, PIC_LAST_LABEL);
  CA_CacheGrChunk(STARTFONT);

  const EpisodeSummary s = SummaryOf(LevelRatios, gamestate.episode);
  VWB_DrawPic(112, 32, PIC_HEADING);
  VWB_DrawPic(72, 72, PIC_ELAPSED);
  VWB_DrawPic(184, 72, PIC_DIGIT0 + s.minutes / 10);
  VWB_DrawPic(196, 72, PIC_DIGIT0 + s.minutes % 10);
  Write(208, 72, ":");
  VWB_DrawPic(214, 72, PIC_DIGIT0 + s.seconds / 10);
  VWB_DrawPic(226, 72, PIC_DIGIT0 + s.seconds % 10);
  VH_UpdateScreen();

  const struct {
    int y, value, label;
  } rows[] = {{112, s.kill, PIC_KILLS}, {126, s.secret, PIC_SECRETS}, {140, s.item, PIC_ITEMS}};
  for (const auto& row : rows) {
    // The number ends where the percent sign begins, so values of one to three digits line up.
    WriteRightOf(224, row.y, row.value);
    VWB_DrawPic(64, row.y, row.label);
    Write(224, row.y, "%");
  }

  fontnumber = 1;
  VH_UpdateScreen();
  FadeIn();
  WaitForAck();
  FadeOut();
  if (screenHeight % 200 != 0) VL_ClearScreen(0);

  CA_UnCacheGrChunk(MENU_BACKGROUND);
  UnCacheLump(PIC_COLON, PIC_PERCENT);
  UnCacheLump(PIC_FIRST_LABEL, PIC_LAST_LABEL);
}

void EndScrollText() {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  CA_CacheGrChunk(MENU_BACKGROUND);
  VWB_DrawPic(0, 0, MENU_BACKGROUND);
  FadeIn();

  // An episode number outside the table falls back to the first story instead of reading past the
  // array.
  const int episode = gamestate.episode >= 0 && gamestate.episode < NUMEPISODES ? gamestate.episode : 0;
  int x = PEN_START, y = PEN_START;
  bool skip = false;
  IN_StartAck();
  for (const char* c = endTexts[static_cast<std::size_t>(episode)]; *c; ++c) {
    bool step = true;
    if (*c == '\n') {
      x = PEN_START;
      y += LINE_HEIGHT;
    } else {
      const StoryGlyph g = StoryGlyphOf(*c);
      if (g.picture) VWB_DrawPic(x, y + g.drop, g.picture);
      x += g.advance;
      step = g.step;
    }
    // Without a step the character waits in the buffer and appears with the next stepped one: the
    // full stop of "silent." shows together with the space after it.
    if (!step) continue;
    VH_UpdateScreen();
    // Once set, skip stays set to the end of the story. The letters still appear in turn, but keys
    // are no longer polled and no delay is made; the final pause after the loop is kept.
    if (!skip) {
      if (IN_CheckAck()) skip = true;
      DelayMilliseconds(LETTER_MS);
    }
  }

  DelayMilliseconds(LAST_PAUSE_MS);
  FadeOut();
  CA_UnCacheGrChunk(MENU_BACKGROUND);
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}
