// Pictures of the control panel: titles and entries, the cursor, switches, sliders, the slot bar
// and disk, the menu background and the menu font's glyphs.
#include <algorithm>
#include <cmath>

#include "content/manifest.h"
#include "content/pictures.h"
#include "content/pixel_font.h"

namespace content {

namespace {

struct Label {
  int picture;
  const char* text;
};

// Every menu entry and title is lettering; the screens draw them at fixed places.
constexpr Label kMenuLabels[] = {
    {4, "NEW GAME"},
    {5, "OPTIONS"},
    {6, "LOAD GAME"},
    {7, "SAVE GAME"},
    {9, "END GAME"},
    {10, "VIEW SCORES"},
    {11, "BACK TO"},
    {12, "GAME"},
    {13, "DEMO"},
    {14, "QUIT"},
    {17, "WHICH EPISODE?"},
    {18, "1. IRON DEPOT"},
    {19, "2. ASHEN FORTRESS"},
    {20, "3. MARBLE SANCTUM"},
    {21, "4. VORTHEIM'S HEART"},
    {23, "HOW TOUGH ARE YOU?"},
    {24, "WALK IN THE DARK"},
    {25, "HOLD THE LINE"},
    {26, "BRING THE FIRE"},
    {27, "BURN IN KARNOK"},
    {28, "SWAP L/R"},
    {31, "SOUND"},
    {32, "CONTROLS"},
    {33, "VIEW SIZE"},
    {36, "MUSIC VOLUME"},
    {37, "CUSTOMIZE"},
    {38, "MOUSE"},
    {39, "MOUSE SENSITIVITY"},
    {40, "AUTOSAVE"},
    {41, "ON DEATH"},
    {42, "RESTART"},
    {43, "ASK ME"},
    {44, "LOAD SAVE"},
    {45, "JOYSTICK"},
    {46, "VOLUME"},
    {195, "MOUSE"},
    {196, "JOYSTICK"},
    {197, "KEYBOARD"},
};

// Paints a canvas into a picture.
Indexed Paint(const Canvas& c, int dither = 4) { return Quantise(c, 1.f, dither); }

Indexed MainTitle() {
  Canvas c(124, 40, {}, 0.5f, 0.f);
  // A horned plaque of dark iron with a gold rim.
  for (int y = 2; y < 38; ++y) {
    for (int x = 4; x < 120; ++x) {
      const int e = std::min(std::min(x - 4, 119 - x), std::min(y - 2, 37 - y));
      c.c(x, y) = e < 2 ? Hex(0xC8962C) : Lerp(Hex(0x3A0C08), Hex(0x140404), (y - 2) / 36.f);
      c.h(x, y) = e < 2 ? 0.9f : 0.5f;
      c.a(x, y) = 1;
    }
  }
  for (int k = 0; k < 10; ++k) {
    Disc(c, 6.f - k * 0.4f, 6.f - k * 0.5f, 3.f - k * 0.2f, Hex(0xD8C8A0), 0.9f);
    Disc(c, 117.f + k * 0.4f, 6.f - k * 0.5f, 3.f - k * 0.2f, Hex(0xD8C8A0), 0.9f);
  }
  LightFromHeight(c, 4.f, 0.7f);
  Indexed out = Paint(c);
  LetterStyle style;
  style.scale = 3;
  style.top = Hex(0xFFF0A0);
  style.bottom = Hex(0xD02808);
  const Indexed word = TextPicture("KARNOK", style);
  Blit(out, word, (124 - word.width) / 2 + 1, 9);
  return out;
}

// The cursor: a small skull with burning eyes; the blink frame has them dark.
Indexed Cursor(bool lit) {
  Canvas c(24, 19, {}, 0.5f, 0.f);
  Disc(c, 10.5f, 8.f, 7.5f, Hex(0xD8CCB0), 0.8f);
  Box(c, 6, 12, 15, 18, Hex(0xC8BC9C), 0.8f, 1.f);
  for (const float ex : {7.5f, 13.5f}) Disc(c, ex, 8.5f, 2.2f, lit ? Hex(0xFF4010) : Hex(0x200806), 0.3f);
  Box(c, 10, 11, 11, 13, Hex(0x2A1A10), 0.3f);
  for (int x = 7; x < 15; x += 2) Box(c, x, 16, x + 1, 18, Hex(0x3A2A20), 0.4f);
  LightFromHeight(c, 3.f, 0.6f);
  Indexed out = Paint(c, 0);
  if (lit) {
    out.at(7, 8) = out.at(13, 8) = NearestIndex(255, 240, 160);
  }
  return out;
}

// A toggle lamp with its word: red OFF, green ON.
Indexed Switch(bool on) {
  Indexed out(28, 12, kPalTransparent);
  Canvas c(28, 12, {}, 0.5f, 0.f);
  Box(c, 0, 0, 28, 12, Hex(0x2A2A2E), 0.6f, 2.f);
  Disc(c, 6, 6, 4, on ? Hex(0x40F050) : Hex(0xE02818), 0.9f);
  LightFromHeight(c, 3.f, 0.7f);
  out = Paint(c, 0);
  LetterStyle style;
  style.scale = 1;
  style.shadow = false;
  style.top = on ? Hex(0xC0FFC0) : Hex(0xFFC0B0);
  style.bottom = on ? Hex(0x60D060) : Hex(0xE06050);
  DrawLettering(out, 12, 3, on ? "ON" : "OFF", style);
  return out;
}

Indexed SliderBar() {
  Canvas c(96, 10, {}, 0.5f, 0.f);
  Box(c, 0, 0, 96, 10, Hex(0x4A4C50), 0.8f, 2.f);
  Box(c, 3, 3, 93, 7, Hex(0x101010), 0.2f);
  for (int x = 4; x < 92; x += 9) Box(c, x, 3, x + 1, 7, Hex(0x5A2010), 0.3f);
  LightFromHeight(c, 3.f, 0.7f);
  return Paint(c, 0);
}

Indexed SliderKnob() {
  Canvas c(8, 8, {}, 0.5f, 0.f);
  Box(c, 0, 0, 8, 8, Hex(0xD0A040), 0.9f, 2.f);
  LightFromHeight(c, 3.f, 0.6f);
  return Paint(c, 0);
}

Indexed SlotBar() {
  Canvas c(148, 14, {}, 0.5f, 0.f);
  Box(c, 0, 0, 148, 14, Hex(0x3A3030), 0.8f, 2.f);
  Box(c, 3, 2, 145, 12, Hex(0x1A1212), 0.3f, 1.f);
  LightFromHeight(c, 3.f, 0.7f);
  return Paint(c, 0);
}

// The busy box's disk: a data cartridge whose light blinks between the two frames.
Indexed Disk(bool turned) {
  Canvas c(32, 32, {}, 0.5f, 0.f);
  Box(c, 2, 2, 30, 30, Hex(0x30343C), 0.8f, 2.f);
  Box(c, 8, 3, 24, 12, Hex(0xA0A4AC), 0.9f, 1.f);
  Box(c, turned ? 17 : 11, 4, turned ? 21 : 15, 11, Hex(0x30343C), 0.6f);
  Box(c, 6, 16, 26, 28, Hex(0xD8D0B8), 0.85f, 1.f);
  for (int y = 19; y < 27; y += 3) Box(c, 9, y, 23, y + 1, Hex(0x6A6A70), 0.8f);
  LightFromHeight(c, 3.f, 0.6f);
  Indexed out = Paint(c, 0);
  const uint8_t led = turned ? NearestIndex(255, 60, 30) : NearestIndex(90, 20, 10);
  out.at(26, 6) = out.at(27, 6) = out.at(26, 7) = out.at(27, 7) = led;
  return out;
}

Indexed MenuBackground() {
  Canvas c(320, 200);
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const float n = Fbm(float(x), float(y), 16, 5, 320, 4242);
    const BrickSpot s = Bricks(x, y, 64, 32, 2, 320);
    const int e = std::min(std::min(x, 319 - x), std::min(y, 199 - y));
    // A field of dark red stone with faint joints, framed by iron.
    col = Hex(0x7A2E22) * (0.8f + 0.35f * n) * (0.9f + 0.15f * Hash(s.col, s.row, 4243));
    h = s.edge <= 0 ? 0.35f : 0.55f + 0.1f * n;
    const float vignette = 1.f - 0.35f * std::pow(std::hypot((x - 160) / 190.f, (y - 100) / 130.f), 2.f);
    col = col * vignette;
    if (e < 6) {
      col = Hex(0x2A2624) * (0.9f + 0.2f * n);
      h = e < 1 ? 0.4f : 0.8f;
    } else if (e < 7) {
      col = Hex(0xB08A34);
      h = 0.9f;
    }
  });
  for (const int x : {2, 317}) {
    for (int y = 12; y < 200; y += 40) Disc(c, x + 0.5f, y + 0.5f, 1.6f, Hex(0x6A6460), 1.f);
  }
  LightFromHeight(c, 3.f, 0.65f);
  return Paint(c, 6);
}

// The menu font: light letters ringed in black so they read on any picture and on the view.
// Glyphs that the writer draws lower have their top rows cut away by the same amount.
Indexed MenuGlyph(char ch, int cutTop, int firstInkRow = -1) {
  LetterStyle style;
  style.scale = 1;
  style.shadow = false;
  style.top = Hex(0xFFF4C8);
  style.bottom = Hex(0xE0A040);
  Indexed full(8, 9, kPalTransparent);
  const Glyph* g = FontGlyph(ch);
  if (g && g->width > 0) {
    // Lettering trims to its inked rows; anchor the glyph in the 7-row letter box instead.
    int top = 0;
    while (top < kGlyphRows && [&] {
      for (int x = 0; x < g->width; ++x)
        if (g->Ink(x, top)) return false;
      return true;
    }())
      ++top;
    DrawLettering(full, 1, firstInkRow >= 0 ? firstInkRow : 1 + top, std::string(1, ch), style);
  }
  Indexed out(8, 9 - cutTop, kPalTransparent);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < 8; ++x) out.at(x, y) = full.at(x, y + cutTop);
  return out;
}

}  // namespace

void AddMenuPictures(std::map<int, Indexed>& pictures) {
  for (const Label& label : kMenuLabels) pictures[label.picture] = TextPicture(label.text);
  pictures[kPicMenuTitle] = MainTitle();
  pictures[kPicCursor] = Cursor(true);
  pictures[kPicCursorBlink] = Cursor(false);
  pictures[29] = Switch(false);
  pictures[30] = Switch(true);
  pictures[kPicSlotBar] = SlotBar();
  pictures[kPicDisk] = Disk(false);
  pictures[kPicDiskTurned] = Disk(true);
  pictures[kPicMenuBackground] = MenuBackground();
  pictures[kPicSliderBar] = SliderBar();
  pictures[kPicSliderKnob] = SliderKnob();
  for (int code = 33; code <= 95; ++code) {
    const char ch = char(code);
    const int cut = (ch == '+' || ch == '-') ? 2 : (ch == '.' || ch == '_') ? 4 : 0;
    pictures[kPicMenuGlyph + code - 33] = MenuGlyph(ch, cut);
  }
  // The apostrophe and the comma share one tick: the menu writer draws the comma's picture four
  // rows lower, while the end texts draw the comma with the apostrophe's picture lowered and the
  // apostrophe with the comma's picture; with one shape both read right everywhere.
  pictures[kPicMenuGlyph + '\'' - 33] = MenuGlyph(',', 4, 5);
  pictures[kPicMenuGlyph + ',' - 33] = MenuGlyph(',', 4, 5);
  pictures[kPicMenuGlyphBar] = MenuGlyph('|', 0);
  // The full stop sits on the letters' last row once drawn four lower, so that the next line of
  // a text, eight below, does not cover it.
  pictures[kPicMenuGlyph + '.' - 33] = MenuGlyph('.', 4, 7);
}

}  // namespace content
