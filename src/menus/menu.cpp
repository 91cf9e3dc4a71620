#include "menus/menu.h"

#include "audio/sound.h"
#include "data/grfile.h"
#include "video/display.h"
#include "video/pictures.h"
#include "video/primitives.h"

namespace {
constexpr std::array<std::uint16_t, 128> BuildAlpha() {
  std::array<std::uint16_t, 128> table{};
  for (int c = 33; c <= 95; ++c) table[c] = static_cast<std::uint16_t>(MENUFONT_FIRST + c - 33);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 32];
  table['`'] = table['\''];
  table['{'] = table['['];
  table['}'] = table[']'];
  table['|'] = MENUFONT_LAST;
  table['~'] = table['-'];
  return table;
}

constexpr std::array<std::uint8_t, 128> BuildAlphaLength() {
  std::array<std::uint8_t, 128> table{};
  // Space to the underscore, in code order.
  constexpr std::uint8_t punctuationAndDigits[] = {
      4, 4, 7, 7, 7, 9, 8, 4, 7, 7, 7, 5, 4, 6, 4, 7,  // space ! " # $ % & ' ( ) * + , - . /
      8, 5, 8, 8, 7, 7, 8, 8, 8, 8,                    // 0 to 9
      4, 4, 5, 5, 5, 8, 9,                             // : ; < = > ? @
  };
  for (int i = 0; i < static_cast<int>(sizeof punctuationAndDigits); ++i)
    table[32 + i] = punctuationAndDigits[i];
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = 8;
  table['I'] = 4;
  table['M'] = 9;
  table['S'] = 7;
  table['V'] = 7;
  table['W'] = 9;
  table['X'] = 9;
  table['Z'] = 7;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 32];
  table['['] = 5;
  table['\\'] = 7;
  table[']'] = 5;
  table['^'] = 7;
  table['_'] = 8;
  table['`'] = 8;
  table['{'] = 5;
  table['|'] = 4;
  table['}'] = 5;
  table['~'] = 6;
  return table;
}

// How far below the line the glyph sits.
int Drop(char c) {
  if (c == '+' || c == '-') return 2;
  if (c == ',' || c == '.' || c == '_') return 4;
  return 0;
}
}  // namespace

const std::array<std::uint16_t, 128> alpha = BuildAlpha();
const std::array<std::uint8_t, 128> alphaLength = BuildAlphaLength();

void LSWrite(int x, int y, const char* text) {
  int cx = x;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if (*c == '\n') {
      y += 8;
      cx = x;
      continue;
    }
    if (*c >= 128) continue;
    if (alpha[*c]) VWB_DrawPic(cx, y + Drop(static_cast<char>(*c)), alpha[*c]);
    cx += alphaLength[*c];
  }
}

int LSWrite_GetLength(const char* text) {
  int length = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    if (*c < 128) length += alphaLength[*c];
  return length;
}

void CacheLump(int first, int last) {
  for (int chunk = first; chunk <= last; ++chunk) CA_CacheGrChunk(chunk);
}

void UnCacheLump(int first, int last) {
  for (int chunk = first; chunk <= last; ++chunk) CA_UnCacheGrChunk(chunk);
}

void ClearMScreen() {
  CA_CacheGrChunk(MENU_BACKGROUND);
  VWB_DrawPic(0, 0, MENU_BACKGROUND);
}

void RestoreBackground(int x, int y, int w, int h) {
  CA_CacheGrChunk(MENU_BACKGROUND);
  int width, height;
  const unsigned char* picture = VWL_PictureData(MENU_BACKGROUND, &width, &height);
  if (!picture || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height) return;
  const int sf = static_cast<int>(scaleFactor);
  VL_MemToScreenScaledCoord(picture, width, height, x, y, x * sf, y * sf, w, h);
}

int lastmusic;

void StartCPMusic(int track) {
  lastmusic = track;
  SD_MusicOff();
  SD_StartMusic(track);
}
