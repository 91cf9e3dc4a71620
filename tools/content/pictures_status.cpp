// Pictures of the status bar and the head-up display: the bar itself, big and small digits,
// the weapon panel, keys, the symbols of the head-up display and the player's faces.
#include <algorithm>
#include <cmath>

#include "content/manifest.h"
#include "content/pictures.h"
#include "content/pixel_font.h"

namespace content {

namespace {

// Digits and the few letters of the ammunition table in a 3 x 5 cell.
const char* Tiny(char c) {
  // A string lists the rows from top to bottom, parted by slashes, with # for ink and a dot for a
  // gap. DrawTiny reads it in that form, so a new character needs no other change.
  switch (c) {
    case '0':
      return "###/#.#/#.#/#.#/###";
    case '1':
      return ".#./##./.#./.#./###";
    case '2':
      return "###/..#/###/#../###";
    case '3':
      return "###/..#/.##/..#/###";
    case '4':
      return "#.#/#.#/###/..#/..#";
    case '5':
      return "###/#../###/..#/###";
    case '6':
      return "###/#../###/#.#/###";
    case '7':
      return "###/..#/..#/.#./.#.";
    case '8':
      return "###/#.#/###/#.#/###";
    case '9':
      return "###/#.#/###/..#/###";
    case 'B':
      return "##./#.#/##./#.#/##.";
    case 'U':
      return "#.#/#.#/#.#/#.#/###";
    case 'L':
      return "#../#../#../#../###";
    case 'S':
      return "###/#../###/..#/###";
    case 'H':
      return "#.#/#.#/###/#.#/#.#";
    case 'R':
      return "##./#.#/##./#.#/#.#";
    case 'K':
      return "#.#/#.#/##./#.#/#.#";
    case 'T':
      return "###/.#./.#./.#./.#.";
    case 'C':
      return "###/#../#../#../###";
    case 'E':
      return "###/#../##./#../###";
    // The slash as a character is a rising stroke; inside the string the same sign still only
    // parts rows.
    case '/':
      return "..#/..#/.#./#../#..";
    default:
      // A character without a shape gets one empty row, so it draws nothing but still takes its
      // cell as a space.
      return "...";
  }
}

// Draws in a single flat colour and leaves the pixels between the strokes as they are. Clipping
// covers the right and bottom edges alone, so x and y must not be negative.
void DrawTiny(Indexed& dst, int x, int y, std::string_view text, uint8_t colour) {
  for (const char ch : text) {
    const char* p = Tiny(ch);
    for (int row = 0, col = 0; *p; ++p) {
      // A separator moves to the next row and must not count as a column; the continue skips the
      // increment of col.
      if (*p == '/') {
        ++row;
        col = 0;
        continue;
      }
      if (*p == '#' && x + col < dst.width && y + row < dst.height) dst.at(x + col, y + row) = colour;
      ++col;
    }
    // Three columns of shape and one of gap: three letters from x 254 start at 254, 258 and 262.
    x += 4;
  }
}

// A 3 x 5 digit in a 4 x 6 picture, which leaves a clear column at the right and a clear row
// below, so digits set side by side do not touch. A negative d gives the blank, of the same size
// as the digits.
Indexed SmallDigit(int d, uint8_t colour) {
  Indexed out(4, 6, kPalTransparent);
  if (d >= 0) DrawTiny(out, 0, 0, std::string(1, char('0' + d)), colour);
  return out;
}

// A negative d returns the blank, so a blank can take a digit's place without shifting the others.
// Lettering at the default scale of 2 is 14 rows high and from row 1 fits the 16 rows.
Indexed BigDigit(int d) {
  Indexed out(12, 16, kPalTransparent);
  if (d < 0) return out;
  LetterStyle style;
  style.shadow = false;
  style.top = Hex(0xFFD060);
  style.bottom = Hex(0xD02010);
  DrawLettering(out, 1, 1, std::string(1, char('0' + d)), style);
  return out;
}

// Size, inset and colours match BigDigit, so that the sign lines up with the number before it; a
// change to one belongs in the other.
Indexed BigPercent() {
  Indexed out(12, 16, kPalTransparent);
  LetterStyle style;
  style.shadow = false;
  style.top = Hex(0xFFD060);
  style.bottom = Hex(0xD02010);
  DrawLettering(out, 1, 1, "%", style);
  return out;
}

// A recessed well in the bar's steel, with its caption underneath.
void Well(Canvas& c, int x0, int y0, int x1, int y1) {
  // The end coordinates are exclusive. Both heights lie below the bar's 0.6, and it is the
  // lighting that turns this into a recess, so wells must be cut before LightFromHeight. There is
  // no clipping: the rectangle has to lie on the canvas.
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const bool rim = x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1;
      c.c(x, y) = rim ? Hex(0x202226) : Hex(0x121214);
      c.h(x, y) = rim ? 0.3f : 0.2f;
    }
  }
}

// The steel, seams, wells and rivets are shaped on the canvas, then lit and quantised. Captions,
// table names and key slots follow on the finished picture, where they keep their exact palette
// colours.
Indexed StatusBar() {
  Canvas c(320, 32);
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    col = Hex(0x4A4E56) * (0.85f + 0.25f * StretchNoise(float(x), float(y), 64, 8, 320, 6900));
    h = 0.6f;
    // Panels between the elements.
    for (const int seam : {0, 48, 108, 143, 177, 237, 249, 319}) {
      if (x == seam) {
        col = Hex(0x1A1C20);
        h = 0.2f;
      }
    }
    // A high first row and a low last row give the bar a bevel. They come after the seams and so
    // override the seam height in those two rows.
    if (y == 0) h = 0.9f;
    if (y == 31) h = 0.3f;
  });
  // Seven wells whose places match the seams above and the captions below; moving one means moving
  // all three.
  Well(c, 2, 2, 46, 20);     // ammunition
  Well(c, 50, 2, 104, 20);   // health
  Well(c, 110, 2, 142, 22);  // weapon panel
  Well(c, 144, 1, 176, 31);  // face and lives
  Well(c, 179, 2, 234, 20);  // armour
  Well(c, 238, 2, 248, 30);  // keys
  Well(c, 251, 3, 318, 30);  // ammunition table
  for (const int x : {3, 45, 51, 103, 180, 233}) Disc(c, x + 0.5f, 25.5f, 1.2f, Hex(0x8A8E96), 1.f);
  LightFromHeight(c, 3.f, 0.7f);
  Indexed out = Quantise(c, 1.f, 3);
  LetterStyle caption;
  caption.scale = 1;
  caption.shadow = false;
  caption.top = Hex(0xD8B060);
  caption.bottom = Hex(0x9A6A28);
  // Captions are placed by their middle, so the text can change without new coordinates. The 46 -
  // 2 wide ammunition well, for example, has its middle at x 24.
  const auto centred = [&](int cx, int y, std::string_view text) {
    DrawLettering(out, cx - TextWidth(text) / 2, y, text, caption);
  };
  centred(24, 22, "AMMO");
  centred(77, 22, "HEALTH");
  // One row lower than the others because the weapon panel's well ends at row 22 and not 20.
  centred(126, 23, "ARMS");
  centred(206, 22, "ARMOR");
  // The ammunition table's row names and the strokes between count and capacity.
  const uint8_t label = NearestIndex(200, 170, 100), dim = NearestIndex(90, 90, 96);
  const char* rows[] = {"BUL", "SHL", "RKT", "CEL"};
  // Rows are six pixels apart for letters five high: they start at 5, 11, 17 and 23, and the last
  // ends at row 27, inside the well that ends at 30.
  for (int r = 0; r < 4; ++r) {
    DrawTiny(out, 254, 5 + r * 6, rows[r], label);
    DrawTiny(out, 291, 5 + r * 6, "/", dim);
  }
  // Empty key slots.
  for (const int y : {4, 14, 24}) {
    // A faint key lying flat: a shaft of seven pixels with a pixel pair above and below its left
    // end.
    for (int x = 239; x < 246; ++x) out.at(x, y + 2) = dim;
    out.at(239, y + 1) = out.at(239, y + 3) = out.at(240, y + 1) = out.at(240, y + 3) = dim;
  }
  return out;
}

Indexed Key(Colour colour) {
  Canvas c(8, 5, {}, 0.5f, 0.f);
  Disc(c, 1.5f, 2.5f, 2.2f, colour, 0.9f);
  Box(c, 3, 2, 7, 3, colour, 0.8f);
  Box(c, 5, 3, 6, 5, colour, 0.8f);
  // Clearing the alpha here punches the hole in the key's bow. It must follow the disc, which
  // would fill it again.
  c.a(1, 2) = 0;
  LightFromHeight(c, 2.f, 0.7f);
  Indexed out = Quantise(c, 1.f, 0);
  for (int y = 0; y < 5; ++y) out.at(7, y) = kPalTransparent;
  return out;
}

Indexed HealthSymbol() {
  Canvas c(16, 16, {}, 0.5f, 0.f);
  // Two overlapping red boxes form the cross, both centred on (8, 8). Their height of 0.9 over the
  // plate's 0.8 makes the cross stand out when lit.
  Box(c, 0, 1, 16, 15, Hex(0xE8E8E0), 0.8f, 2.f);
  Box(c, 6, 3, 10, 13, Hex(0xD01010), 0.9f);
  Box(c, 2, 6, 14, 10, Hex(0xD01010), 0.9f);
  LightFromHeight(c, 3.f, 0.6f);
  return Quantise(c, 1.f, 0);
}

Indexed ArmourSymbol(bool high) {
  Canvas c(32, 16, {}, 0.5f, 0.f);
  const Colour vest = high ? Hex(0x3050D0) : Hex(0x40A040);
  for (int y = 0; y < 16; ++y) {
    for (int x = 4; x < 28; ++x) {
      // u is the distance from the middle line between columns 15 and 16, so one test shapes both
      // halves alike.
      const float u = std::abs(x - 15.5f);
      const bool neck = y < 4 && u < 4;
      const bool arm = y < 6 && u > 9;
      // What is skipped stays transparent: columns 12 to 19 of the top four rows for the neck, and
      // the outer columns of the top three rows at the shoulders. Below row 12 the limit shrinks
      // by one a row: row 13 loses one column on each side, row 15 three.
      if (neck || (arm && y < 3) || u > 12 - (y > 12 ? (y - 12) : 0)) continue;
      // Rows 0, 5, 10 and 15 are darker than the rest, which reads as plates.
      c.c(x, y) = vest * (0.85f + 0.2f * (y % 5 == 0 ? 0.f : 1.f));
      c.h(x, y) = 0.8f - 0.2f * (u / 12.f);
      c.a(x, y) = 1;
    }
  }
  Box(c, 14, 5, 18, 14, vest * 0.6f, 0.6f);
  LightFromHeight(c, 3.f, 0.6f);
  return Quantise(c, 1.f, 0);
}

// The kinds differ in picture size, from 16 x 12 to 12 x 24, so code that places them cannot
// assume a common one. A kind outside 0 to 2 falls to the last shape.
Indexed AmmoSymbol(int kind) {
  switch (kind) {
    case 0: {
      Canvas c(16, 14, {}, 0.5f, 0.f);
      // Four rounds at a pitch of 4, each three columns wide, which leaves one clear column
      // between them.
      for (int k = 0; k < 4; ++k) {
        Box(c, 1 + k * 4, 5, 4 + k * 4, 14, Hex(0xC09030), 0.8f, 1.f);
        Disc(c, 2.5f + k * 4, 4.f, 1.6f, Hex(0xB07040), 0.9f);
        Box(c, 2 + k * 4, 2, 3 + k * 4, 4, Hex(0xB07040), 0.9f);
      }
      LightFromHeight(c, 3.f, 0.6f);
      return Quantise(c, 1.f, 0);
    }
    case 1: {
      Canvas c(16, 12, {}, 0.5f, 0.f);
      for (int k = 0; k < 2; ++k) {
        Box(c, 1, 1 + k * 6, 11, 6 + k * 6, Hex(0xC02018), 0.8f, 1.f);
        Box(c, 11, 1 + k * 6, 15, 6 + k * 6, Hex(0xC8A040), 0.9f, 1.f);
      }
      LightFromHeight(c, 3.f, 0.6f);
      return Quantise(c, 1.f, 0);
    }
    case 2: {
      Canvas c(12, 24, {}, 0.5f, 0.f);
      Box(c, 3, 5, 9, 20, Hex(0x6A7A5A), 0.8f, 1.f);
      // The nose widens by one column a row, since y / 2 + (y + 1) / 2 = y: row 1 is one column
      // wide and row 5 is five.
      for (int y = 0; y < 6; ++y) Box(c, 6 - y / 2, y, 6 + (y + 1) / 2, y + 1, Hex(0xC03020), 0.9f);
      Box(c, 1, 18, 3, 24, Hex(0x5A5A5A), 0.7f);
      Box(c, 9, 18, 11, 24, Hex(0x5A5A5A), 0.7f);
      LightFromHeight(c, 3.f, 0.6f);
      return Quantise(c, 1.f, 0);
    }
    default: {
      Canvas c(16, 16, {}, 0.5f, 0.f);
      Box(c, 2, 3, 14, 16, Hex(0x3A3E44), 0.8f, 1.f);
      Box(c, 5, 0, 11, 3, Hex(0x8A8E96), 0.8f);
      Box(c, 4, 5, 12, 14, Hex(0x30C040), 0.9f);
      LightFromHeight(c, 3.f, 0.6f);
      Indexed out = Quantise(c, 1.f, 0);
      // The bright bars are set after lighting and quantising, so they keep their full glow.
      for (int y = 6; y < 13; y += 2)
        for (int x = 5; x < 11; ++x) out.at(x, y) = NearestIndex(180, 255, 140);
      return out;
    }
  }
}

// The player's face, drawn from shapes: expression, glance and how badly hurt.
enum class Mood { Normal, Grin, Pain, Dead, God };

// Works in two stages. First the head and helmet are modelled as heights on the canvas, lit and
// quantised; then eyes, mouth and wounds are set as single pixels, later ones over earlier ones. A
// higher band means a worse wounded face, from 0 to 4.
Indexed Face(int band, int glance, Mood mood) {
  Canvas c(32, 24, {}, 0.5f, 0.f);
  const bool dead = mood == Mood::Dead;
  const Colour skin = dead ? Hex(0x8A8478) : (mood == Mood::God ? Hex(0xE8B888) : Hex(0xC88A60));
  // Head: a round crown over a square jaw that narrows to the chin, with ears.
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float dx = (x + 0.5f - 16) / 10.5f, dy = (y + 0.5f - 11.5f) / 12.f;
      // Above the middle the outline is an ellipse; below it, the cubed term squares the jaw while
      // the factor growing with dy narrows it. Both formulas give 1 at the same width where dy is
      // 0, so the halves meet without a step.
      const float r = dy < 0 ? dx * dx + dy * dy : std::pow(std::abs(dx) * (1 + 0.35f * dy), 3.f) + dy * dy;
      const bool ear =
          (std::abs(x + 0.5f - 16) > 9.5f && std::abs(x + 0.5f - 16) < 12.f) && y >= 10 && y <= 15;
      if (r > 1 && !ear) continue;
      c.c(x, y) = ear ? skin * 0.85f : skin;
      c.h(x, y) = ear ? 0.45f : 0.4f + 0.5f * std::sqrt(std::max(0.f, 1 - r));
      c.a(x, y) = 1;
    }
  }
  // Brow ridge, eye sockets, cheekbones and the nose, as relief the light picks out.
  for (int y = 6; y < 20; ++y) {
    for (int x = 4; x < 28; ++x) {
      if (c.a(x, y) < 0.5f) continue;
      for (const float ex : {11.f, 20.f}) {
        const float d = std::hypot(x + 0.5f - ex, (y + 0.5f - 11.f) * 1.3f);
        if (d < 3.6f) c.h(x, y) -= 0.14f * (1 - d / 3.6f);
        const float cheek = std::hypot(x + 0.5f - (ex < 16 ? 9.f : 23.f), y + 0.5f - 15.f);
        if (cheek < 3.f) c.h(x, y) += 0.05f * (1 - cheek / 3.f);
      }
      if (x >= 15 && x <= 16 && y >= 10 && y <= 15) c.h(x, y) += 0.1f + 0.02f * (y - 10);
    }
  }
  // Helmet: a dome a little wider than the head, a darker rim over the brow, and straps.
  for (int y = 0; y < 9; ++y) {
    for (int x = 3; x < 29; ++x) {
      const float dx = (x + 0.5f - 16) / 12.5f, dy = (y + 0.5f - 9.f) / 9.5f;
      if (dx * dx + dy * dy > 1) continue;
      c.c(x, y) = (y >= 7 ? Hex(0x2E4428) : Hex(0x4A6A3E)) * (0.9f + 0.1f * Hash(x / 2, y / 2, 117));
      c.h(x, y) = y >= 7 ? 0.9f : 0.7f + 0.3f * std::sqrt(std::max(0.f, 1 - dx * dx - dy * dy));
      c.a(x, y) = 1;
    }
  }
  // The straps set colour and height but no alpha, so they do not widen the silhouette.
  for (int y = 9; y < 19; ++y) {
    c.c(5, y) = c.c(26, y) = Hex(0x2A2A26);
    c.h(5, y) = c.h(26, y) = 0.6f;
  }
  // Stubble on the jaw.
  for (int y = 17; y < 23; ++y)
    for (int x = 9; x < 23; ++x)
      if (c.a(x, y) > 0.5f && Hash(x, y, 115) < 0.35f) c.c(x, y) = c.c(x, y) * 0.75f;
  // All relief has to be in place by now. Quantising without dither follows, so that the skin
  // stays even beneath the single-pixel features.
  LightFromHeight(c, 4.f, 0.6f);
  Indexed out = Quantise(c, 1.f, 0);
  // Paints only inside the picture and on pixels that are already opaque, so blood and bruises
  // cannot spill past the head's outline.
  const auto px = [&](int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < 32 && y < 24 && out.at(x, y) != kPalTransparent) out.at(x, y) = colour;
  };
  const uint8_t black = NearestIndex(10, 6, 6), white = NearestIndex(236, 232, 224),
                brow = NearestIndex(60, 36, 20), blood = NearestIndex(150, 10, 8),
                darkBlood = NearestIndex(90, 6, 4), teeth = NearestIndex(230, 226, 200),
                mouth = NearestIndex(70, 20, 16), bruise = NearestIndex(90, 60, 90),
                gold = NearestIndex(255, 220, 80);
  // Eyes: glance 0 looks to the viewer's left, 1 ahead, 2 right.
  const int look = glance - 1;
  for (const int ex : {11, 20}) {
    // Five pixels make a cross for the eye; the continue also leaves out the brow.
    if (dead) {
      px(ex - 1, 10, black), px(ex + 1, 10, black), px(ex, 11, black), px(ex - 1, 12, black),
          px(ex + 1, 12, black);
      continue;
    }
    // A narrow eye is one row high instead of two. Pain adds a row below, so a pained eye is three
    // rows high, or two in band 4.
    const bool narrow = mood == Mood::Grin || band >= 4;
    for (int x = ex - 2; x <= ex + 2; ++x) {
      px(x, 11, white);
      if (!narrow) px(x, 10, white);
    }
    if (mood == Mood::Pain) {
      for (int x = ex - 2; x <= ex + 2; ++x) px(x, 12, white);
    }
    const uint8_t pupil = mood == Mood::God ? gold : black;
    px(ex + look, 11, pupil);
    if (!narrow) px(ex + look, 10, pupil);
    // Brows: drawn down in anger for the grin, raised in pain.
    const int by = mood == Mood::Pain ? 7 : 8;
    for (int x = ex - 3; x <= ex + 3; ++x)
      px(x, by + (mood == Mood::Grin && (x - ex) * (ex < 16 ? 1 : -1) > 0 ? 1 : 0), brow);
  }
  // Nose and mouth.
  px(15, 13, brow), px(16, 14, brow), px(15, 15, brow);
  switch (mood) {
    case Mood::Grin:
      for (int x = 10; x <= 21; ++x) px(x, 18, mouth), px(x, 19, x % 2 ? teeth : teeth), px(x, 20, mouth);
      px(9, 17, mouth), px(22, 17, mouth);
      break;
    case Mood::Pain:
      // The border of the 6 x 5 block takes the lip colour and its inside is black, which makes an
      // open mouth.
      for (int y = 17; y <= 21; ++y)
        for (int x = 13; x <= 18; ++x) px(x, y, (y == 17 || y == 21 || x == 13 || x == 18) ? mouth : black);
      break;
    case Mood::Dead:
      for (int x = 12; x <= 19; ++x) px(x, 19, black);
      px(13, 20, blood), px(13, 21, blood), px(13, 22, darkBlood);
      break;
    // Normal and God share the straight mouth; God adds a raised pixel at each end for a smile.
    default:
      for (int x = 12; x <= 19; ++x) px(x, 19, mouth);
      if (mood == Mood::God) px(11, 18, mouth), px(20, 18, mouth);
      break;
  }
  // Wounds by health band: a cut, then blood from the brow, a black eye, and worse.
  if (band >= 1) px(22, 14, blood), px(23, 15, blood), px(22, 15, darkBlood);
  if (band >= 2)
    for (int y = 8; y < 16; ++y) px(9 + (y % 2), y, blood);
  if (band >= 3) {
    for (int x = 17; x <= 23; ++x) px(x, 9, bruise), px(x, 13, bruise);
    // The comparison counts as 0 or 1, so the trickle runs down column 8 and steps to column 9 in
    // every third row.
    for (int y = 8; y < 20; ++y) px(8 + (y % 3 == 0), y, darkBlood);
  }
  if (band >= 4 || dead) {
    // The spots come from fixed hash inputs and not from a random source, so they sit in the same
    // places in each picture that has them and do not jump when the face changes. A hash of 0.5
    // for both gives x 16 and y 15.
    for (int k = 0; k < 30; ++k) {
      const int x = 6 + int(Hash(k, 0, 116) * 20), y = 8 + int(Hash(k, 1, 116) * 15);
      px(x, y, Hash(k, 2, 116) < 0.5f ? blood : darkBlood);
    }
  }
  return out;
}

}  // namespace

void AddStatusPictures(std::map<int, Indexed>& pictures) {
  pictures[kPicStatusBar] = StatusBar();
  const uint8_t lit = NearestIndex(255, 216, 72), unlit = NearestIndex(70, 72, 78);
  // The unlit panel digits start at 2, hence the offset: digit 5 is stored three numbers after the
  // first.
  for (int d = 2; d <= 7; ++d) pictures[kPicPanelDigitUnlit2 + d - 2] = SmallDigit(d, unlit);
  pictures[kPicSmallBlank] = SmallDigit(-1, lit);
  for (int d = 0; d <= 9; ++d) pictures[kPicSmallDigit0 + d] = SmallDigit(d, lit);
  pictures[kPicBigBlank] = BigDigit(-1);
  for (int d = 0; d <= 9; ++d) pictures[kPicBigDigit0 + d] = BigDigit(d);
  pictures[kPicBigPercent] = BigPercent();
  pictures[kPicHudHealth] = HealthSymbol();
  pictures[kPicHudArmour] = ArmourSymbol(false);
  pictures[kPicHudArmourHigh] = ArmourSymbol(true);
  for (int k = 0; k < 4; ++k) pictures[kPicHudAmmo + k] = AmmoSymbol(k);
  // The three keys take consecutive numbers in the order yellow, blue, red.
  pictures[kPicKeyYellow] = Key(Hex(0xF0C820));
  pictures[kPicKeyYellow + 1] = Key(Hex(0x3060F0));
  pictures[kPicKeyYellow + 2] = Key(Hex(0xE02010));
  // Normal faces are stored band by band with three glances each: band 2 looking ahead is number 2
  // * 3 + 1 = 7 after the first. Grin and pain have one picture per band, looking ahead.
  for (int band = 0; band < 5; ++band) {
    for (int glance = 0; glance < 3; ++glance)
      pictures[kPicFace + band * 3 + glance] = Face(band, glance, Mood::Normal);
    pictures[kPicFaceGrin + band] = Face(band, 1, Mood::Grin);
    pictures[kPicFacePain + band] = Face(band, 1, Mood::Pain);
  }
  pictures[kPicFaceDead] = Face(4, 1, Mood::Dead);
  // Band 0 keeps this face free of wounds, so it does not reflect the player's health.
  pictures[kPicFaceGod] = Face(0, 1, Mood::God);
}

}  // namespace content
