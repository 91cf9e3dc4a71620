// Doors, the faces beside them, and the wall patches (switches and decorations).
#include <algorithm>
#include <cmath>

#include "content/pixel_font.h"
#include "content/wall_textures.h"

namespace content {

namespace {

// Lays down the colour and height that the door variants then paint over. It reads the noise at
// seed and seed + 1, so a caller adding more noise should start at seed + 2, as the rusted door
// does.
void MetalDoorBase(Canvas& c, Colour metal, uint32_t seed) {
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    const float brushed = StretchNoise(float(x), float(y), 8, 128, kTex, seed) * 0.5f +
                          Fbm(float(x), float(y), 8, 3, kTex, seed + 1) * 0.5f;
    col = metal * (0.85f + 0.25f * brushed);
    // e is the distance to the nearest canvas edge, 0 on the border itself. Texels 0 to 3 and 124
    // to 127 therefore form a raised rim four texels wide. The literal 127 ties this to a
    // 128-texel canvas.
    const int e = std::min(std::min(x, 127 - x), std::min(y, 127 - y));
    h = e < 4 ? 0.95f : 0.6f;
  });
}

// The colour marking a key door's frame.
Colour KeyColour(int lock) {
  // DoorSideTexture calls this for locks 1 to 3, so the default branch stands for lock 3.
  switch (lock) {
    case 1:
      return Hex(0xE8C020);
    case 2:
      return Hex(0x2850E0);
    default:
      return Hex(0xD01810);
  }
}

}  // namespace

// Shapes go down first as colour and height, then LightFromHeight shades them, and lit signs and
// lamps are painted last so the shading leaves their colours alone. A new glowing part belongs
// after that call, a new relief part before it.
Canvas DoorTexture(int lock) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 17000 + lock * 89;
  switch (lock) {
    case 0:
      MetalDoorBase(c, Hex(0x6A7280), seed);
      // Two inset panels and horizontal ribs, a handle recess in the middle.
      Box(c, 12, 12, 116, 58, Hex(0x5A626E), 0.45f, 3.f);
      Box(c, 12, 70, 116, 116, Hex(0x5A626E), 0.45f, 3.f);
      for (int y = 18; y < 56; y += 8) Box(c, 18, y, 110, y + 3, Hex(0x747C88), 0.7f, 1.f);
      for (int y = 76; y < 114; y += 8) Box(c, 18, y, 110, y + 3, Hex(0x747C88), 0.7f, 1.f);
      // The recess spans y 60 to 68, in the gap between the upper panel ending at 58 and the lower
      // one starting at 70.
      Box(c, 50, 60, 78, 68, Hex(0x2A2E34), 0.2f, 1.f);
      break;
    case 4:
      MetalDoorBase(c, Hex(0x5A524A), seed);
      // Rust has to come before the bars, which overwrite both colour and height where they cross
      // it.
      AddRust(c, seed + 2, 0.7f);
      // Welded shut: two heavy bars crossed over the door.
      for (int y = 0; y < kTex; ++y) {
        for (int x = 0; x < kTex; ++x) {
          // The first test is the falling diagonal, the second the rising one. At x = 20 the bars
          // cover y 13 to 27 and y 100 to 114.
          if (std::abs(x - y) < 8 || std::abs(x + y - 127) < 8) {
            c.c(x, y) = Hex(0x8A1A12) * (0.85f + 0.2f * Hash(x / 2, y / 2, seed));
            c.h(x, y) = 0.95f;
          }
        }
      }
      break;
    case 5:
      MetalDoorBase(c, Hex(0x4E5A4E), seed);
      Box(c, 16, 16, 112, 112, Hex(0x424C42), 0.45f, 3.f);
      // This dark screen is the background for the EXIT text, which is drawn after lighting
      // further down.
      Box(c, 30, 30, 98, 58, Hex(0x102010), 0.3f, 1.f);
      for (int y = 100; y < 116; ++y) {
        for (int x = 16; x < 112; ++x) {
          // Adding x and y makes the stripes diagonal, eight texels wide. At y = 100, x = 16 gives
          // 116 / 8 = 14, even and dark, while x = 20 gives 15, odd and yellow.
          c.c(x, y) = ((x + y) / 8) % 2 ? Hex(0xC8A020) : Hex(0x1A1A18);
          c.h(x, y) = 0.55f;
        }
      }
      break;
    case 6:
      // The hell gate: bones lashed over a flesh membrane, an eye at its heart.
      Fill(c, [&](int x, int y, Colour& col, float& h) {
        // d2 - d1 drops to 0 on the border between two cells, so the membrane is dark and low
        // along its seams and full at a gap of 6 or more.
        const Cell cell = Worley(float(x), float(y), 6, kTex, seed);
        col = Hex(0x7A2228) * (0.6f + 0.5f * SmoothStep(0, 6, cell.d2 - cell.d1));
        h = 0.3f + 0.4f * SmoothStep(0, 6, cell.d2 - cell.d1);
      });
      for (int k = 0; k < 5; ++k) {
        for (int y = 0; y < kTex; ++y) {
          for (int dx = -4; dx <= 4; ++dx) {
            // The bone centres fall at x 12, 38, 64, 90 and 116. With four texels to either side
            // the outer ones reach 8 and 120, inside the canvas.
            const int x = 12 + k * 26 + dx;
            c.c(x, y) = Hex(0xD0C4A4) * (0.8f + 0.05f * (4 - std::abs(dx)) + 0.1f * std::sin(y * 0.4f));
            // Height falls from 0.9 on the centre line to 0.66 at the sides, which gives the bone
            // a rounded look once lit.
            c.h(x, y) = 0.9f - std::abs(dx) * 0.06f;
          }
        }
      }
      // The eye must follow the bones because it covers the middle one at x = 64. The pupil slit
      // below changes colour alone and keeps the height of the iris.
      Disc(c, 64, 64, 16, Hex(0x2A0806), 0.5f);
      Disc(c, 64, 64, 12, Hex(0xE0C040), 0.8f);
      for (int y = 52; y < 77; ++y) {
        for (int x = 61; x < 67; ++x) c.c(x, y) = Hex(0x100404);
      }
      break;
    default:
      // Locks 1, 2, 3 and 7: a reinforced door with a key reader; the frame shows which key.
      MetalDoorBase(c, Hex(0x5E6670), seed);
      for (int y = 0; y < kTex; ++y) {
        for (int x = 0; x < kTex; ++x) {
          if (std::abs(x - y) < 6 || std::abs(x + y - 127) < 6) {
            c.c(x, y) = Hex(0x7A828E);
            c.h(x, y) = 0.85f;
          }
        }
      }
      for (const int y : {8, 116}) {
        // Each row gets ten rivets, centred from x = 8 to x = 116.
        for (int x = 4; x < 124; x += 12) Disc(c, x + 4.f, y + 2.f, 2.5f, Hex(0x8A929C), 1.f);
      }
      Box(c, 48, 48, 80, 80, Hex(0x2A2E36), 0.9f, 2.f);
      Box(c, 56, 56, 72, 60, Hex(0x0A0A0C), 0.5f);
      break;
  }
  LightFromHeight(c, 6.f);
  if (lock == 5) DrawText(c, 64, 36, "EXIT", Hex(0x40F050), 2, true);
  // The locks are listed here although the switch uses default, so an unlisted number gets the
  // reinforced door without a lit strip. The strip is white for lock 7 and green for 1 to 3.
  if (lock == 1 || lock == 2 || lock == 3 || lock == 7) {
    for (int y = 66; y < 74; ++y) {
      for (int x = 54; x < 74; ++x) c.c(x, y) = lock == 7 ? Hex(0xE0E0E0) : Hex(0x30E040);
    }
  }
  return c;
}

Canvas DoorSideTexture(int lock) {
  Canvas c(kTex, kTex);
  const uint32_t seed = 18000 + lock * 97;
  // The frame the door slides into: a ribbed steel track between two rails.
  Fill(c, [&](int x, int y, Colour& col, float& h) {
    col = Hex(0x5A606A) * (0.85f + 0.2f * Fbm(float(x), float(y), 8, 3, kTex, seed));
    h = 0.55f;
    // The later tests in this lambda override the earlier ones, so the rivet texels at x 8 and 119
    // replace the rail colour set here.
    if (x < 16 || x >= 112) {
      col = Hex(0x4A5058);
      h = 0.9f;
    }
    if (x >= 40 && x < 88 && y % 16 < 3) h = 0.75f;
    if ((x == 8 || x == 119) && y % 16 == 8) {
      col = Hex(0x8A9098);
      h = 1.f;
    }
  });
  LightFromHeight(c, 6.f);
  // Painted after lighting, so the key colour stays bright. Other locks keep the bare steel track.
  if (lock >= 1 && lock <= 3) {
    // Chevrons and lamps of the key colour.
    const Colour key = KeyColour(lock);
    for (int y = 0; y < kTex; ++y) {
      for (int x = 40; x < 88; ++x) {
        const int d = std::abs(x - 64);
        // A band fills 8 of every 24 rows, and adding d shifts it up by one row per texel away
        // from the centre, which makes a V pointing down. Brightness fades from 1 at x = 64 to
        // 0.75 at x = 40.
        if ((y + d) % 24 < 8) c.c(x, y) = key * (0.75f + 0.25f * (1 - d / 24.f));
      }
    }
    for (const int y : {12, 64, 116}) {
      for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
          if (dx * dx + dy * dy <= 9)
            c.c(8 + dx, y + dy) = c.c(119 + dx, y + dy) = Lerp(key, Hex(0xFFFFFF), 0.3f);
        }
      }
    }
  }
  return c;
}

namespace {

// A mounting plate centred on the wall, with a dark shadow rim so it reads on any wall.
void Plate(Canvas& c, int x0, int y0, int x1, int y1, Colour metal) {
  // The shadow box is one texel larger on each side and must be drawn first, so that the plate
  // leaves just its rim showing.
  Box(c, x0 - 1, y0 - 1, x1 + 1, y1 + 1, Hex(0x141414), 0.4f);
  Box(c, x0, y0, x1, y1, metal, 0.8f, 3.f);
  // The offsets differ (+4 and -5) so that, after the half texel added below, the bolts sit 4.5 in
  // from both sides. A plate from 46 to 82 gets bolts at x 50.5 and 77.5.
  for (const auto& [bx, by] : {std::pair{x0 + 4, y0 + 4}, std::pair{x1 - 5, y0 + 4},
                               std::pair{x0 + 4, y1 - 5}, std::pair{x1 - 5, y1 - 5}}) {
    Disc(c, bx + 0.5f, by + 0.5f, 1.8f, metal * 1.25f, 1.f);
  }
}

// Three discs from back to front: a dark bezel 1.5 wider than the lamp, the lamp, and a pale
// highlight moved up and left. For r = 7 the highlight has radius 2.45 and is shifted by 2.1.
void Lamp(Canvas& c, float cx, float cy, float r, Colour colour) {
  Disc(c, cx, cy, r + 1.5f, Hex(0x181818), 0.5f);
  Disc(c, cx, cy, r, colour, 0.9f);
  Disc(c, cx - r * 0.3f, cy - r * 0.3f, r * 0.35f, Lerp(colour, Hex(0xFFFFFF), 0.6f), 0.95f);
}

}  // namespace

Canvas PatchTexture(int patch) {
  Canvas c(kTex, kTex, {}, 0.5f, 0.f);
  // Two-state patches share a case as an even and odd pair, such as 6 for the lever down and 7 for
  // it up. Number 11 is a plaque with a single look, so it is kept out.
  const bool on = patch % 2 == 1 && patch != 11;  // the turned look of a switch is the odd number
  const Colour steel = Hex(0x7A828C);
  switch (patch) {
    case 6:
    case 7: {
      // A lever in a slotted plate: down when off, up when on.
      Plate(c, 46, 36, 82, 92, steel);
      Box(c, 61, 44, 67, 84, Hex(0x101010), 0.3f);
      const int knobY = on ? 46 : 80;
      // The shaft runs between the pivot at 64 and the knob. Taking min and max lets one loop
      // cover both ways: y 46 to 63 when on, 64 to 79 when off.
      for (int y = std::min(knobY, 64); y < std::max(knobY, 64); ++y)
        Box(c, 62, y, 66, y + 1, Hex(0x9A9AA0), 0.9f);
      Disc(c, 64, float(knobY), 6, on ? Hex(0x30C040) : Hex(0xC02818), 1.f);
      break;
    }
    case 4:
    case 5:
      Plate(c, 44, 40, 84, 88, Hex(0x5A6068));
      Lamp(c, 64, 54, 7, on ? Hex(0x30E040) : Hex(0xE02818));
      // A pressed button drops from height 1 to 0.7, below the plate's 0.8, so the lighting shows
      // it sunk in.
      Box(c, 54, 70, 74, 80, on ? Hex(0x3A3A3E) : Hex(0x8A8A90), on ? 0.7f : 1.f, 1.5f);
      break;
    case 2:
    case 3:
      // The exit switch: a sign above a big lamp.
      Plate(c, 34, 44, 94, 84, Hex(0x4A4E54));
      Box(c, 40, 50, 88, 68, Hex(0x1A0404), 0.4f);
      Lamp(c, 64, 76, 3, on ? Hex(0x30E040) : Hex(0x601008));
      break;
    case 8:
    case 9: {
      // A skull-faced switch whose eyes kindle when used.
      Disc(c, 64, 60, 20, Hex(0xC8BC9C), 0.85f);
      Box(c, 54, 70, 74, 86, Hex(0xC0B494), 0.85f, 2.f);
      for (const float ex : {56.f, 72.f})
        Disc(c, ex, 58, 5, on ? Hex(0xFF3010) : Hex(0x100806), on ? 0.9f : 0.3f);
      Box(c, 62, 66, 66, 72, Hex(0x201410), 0.4f);
      for (int x = 56; x < 74; x += 4) Box(c, x, 80, x + 2, 86, Hex(0x2A1E18), 0.5f);
      break;
    }
    case 10:
      // Blood splashed on the wall and torn by claws.
      for (int k = 0; k < 40; ++k) {
        // The radius grows linearly with the hash, so the drops crowd towards the middle of the
        // splash. The fixed seed gives the same splash each time.
        const float a = Hash(k, 0, 777) * 6.2832f, r = Hash(k, 1, 777) * 26;
        Disc(c, 64 + std::cos(a) * r, 56 + std::sin(a) * r, 2 + Hash(k, 2, 777) * 5, Hex(0x6A0A06), 0.55f);
      }
      for (int k = 0; k < 4; ++k) {
        for (int y = 30; y < 100; ++y) {
          // The scratches lean right by one texel for every six rows: the first is at x = 44 for y
          // = 30 and at x = 54 for y = 90.
          const int x = 44 + k * 12 + (y - 30) / 6;
          for (int dx = 0; dx < 2; ++dx) {
            c.c(x + dx, y) = Hex(0x1A0806);
            c.h(x + dx, y) = 0.2f;
            // The scratches run lower than the blood reaches, so they have to set their own alpha
            // to show there.
            c.a(x + dx, y) = 1;
          }
        }
      }
      for (int k = 0; k < 6; ++k) {
        const float x = 48 + Hash(k, 5, 777) * 32;
        for (int y = 60; y < 76 + int(Hash(k, 6, 777) * 30); ++y)
          Box(c, int(x), y, int(x) + 2, y + 1, Hex(0x5A0804), 0.5f);
      }
      break;
    case 11:
      // A bronze plaque with an engraved sigil.
      Plate(c, 40, 36, 88, 92, Hex(0x9A6A30));
      for (int y = 44; y < 84; ++y) {
        for (int x = 48; x < 80; ++x) {
          const float d = std::hypot(x - 63.5f, y - 63.5f);
          const float a = std::atan2(y - 63.5f, x - 63.5f);
          // Cuts a ring of radius 15 and five spokes. sin(2.5a) is zero at 0, 72 and 144 degrees
          // to either side, which spaces the spokes evenly.
          if (std::abs(d - 15) < 1.2f || (d < 15 && std::abs(std::sin(a * 2.5f)) < 0.08f)) {
            c.c(x, y) = Hex(0x3A2410);
            c.h(x, y) = 0.5f;
          }
        }
      }
      break;
    case 12:
    case 13:
      Plate(c, 42, 44, 86, 84, Hex(0x50565E));
      Lamp(c, 54, 54, 3.5f, on ? Hex(0x303030) : Hex(0xE02818));
      Lamp(c, 74, 54, 3.5f, on ? Hex(0x30E040) : Hex(0x303030));
      Box(c, 58, on ? 62 : 68, 70, on ? 72 : 78, Hex(0xA0A4AA), 1.f, 2.f);
      break;
    case 14:
    case 15:
      // A circle of runes cut into a stone disc.
      Disc(c, 64, 64, 24, Hex(0x5A4E4A), 0.8f);
      Disc(c, 64, 64, 20, Hex(0x3A3030), 0.6f);
      break;
    case 16:
    case 17:
      Plate(c, 46, 36, 82, 92, Hex(0x5A5E64));
      Box(c, 52, 44, 76, 84, Hex(0x141414), 0.5f);
      break;
    default:
      // A valve wheel on a pipe stub; turned, it stands at 45 degrees and a lamp lights.
      Box(c, 58, 20, 70, 108, Hex(0x5A5048), 0.6f, 3.f);
      for (int y = 36; y < 92; ++y) {
        for (int x = 36; x < 92; ++x) {
          const float dx = x - 63.5f, dy = y - 63.5f, d = std::hypot(dx, dy);
          const float a = std::atan2(dy, dx) + (on ? 0.785f : 0.f);
          const bool rim = std::abs(d - 24) < 3;
          // sin(2a) near zero alone would give four arms. Requiring cos(2a) > 0 drops the vertical
          // pair and leaves one bar through the hub, level when off and diagonal when on, so the
          // two states look different.
          const bool spoke = d < 24 && (std::abs(std::sin(a * 2)) < 0.12f) && std::cos(a * 2) > 0;
          const bool hub = d < 6;
          if (rim || spoke || hub) {
            c.c(x, y) = Hex(0xA02818) * (0.85f + 0.2f * Hash(x / 2, y / 2, 99));
            c.h(x, y) = rim ? 0.9f : 0.8f;
            c.a(x, y) = 1;
          }
        }
      }
      Lamp(c, 64, 100, 3.5f, on ? Hex(0x30E040) : Hex(0x303030));
      break;
  }
  LightFromHeight(c, 6.f);
  // Parts that glow.
  if (patch == 2 || patch == 3) DrawText(c, 64, 55, "EXIT", on ? Hex(0xFF4020) : Hex(0x5A1008), 1, true);
  if (patch == 14 || patch == 15) {
    for (int k = 0; k < 8; ++k) {
      const float a = k * 6.2832f / 8;
      const int rx = 64 + int(std::cos(a) * 15), ry = 64 + int(std::sin(a) * 15);
      for (int s = 0; s < 4; ++s) {
        // A rune is four stacked texels, each in one of three columns. The hash ignores the on
        // state, so the runes change colour but keep their shape.
        c.c(rx - 1 + (HashU(k, s, 5) % 3), ry - 2 + s) = on ? Hex(0xFF6018) : Hex(0x9A3A1A);
      }
    }
    if (on) Disc(c, 64, 64, 6, Hex(0xFFA030), 1.f);
  }
  if (patch == 16 || patch == 17) {
    const Colour arrow = on ? Hex(0x40F060) : Hex(0x2A4A2A);
    for (int y = 0; y < 14; ++y) {
      // Row y is 2y + 1 texels wide, so the head grows from 1 texel at y = 48 to 27 at y = 61, and
      // the shaft follows from y = 62.
      for (int x = -y; x <= y; ++x) c.c(64 + x, 48 + y) = arrow;
    }
    for (int y = 62; y < 80; ++y) {
      for (int x = 60; x < 68; ++x) c.c(x, y) = arrow;
    }
  }
  return c;
}

}  // namespace content
