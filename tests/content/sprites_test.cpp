#include "content/sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "content/sprites_art.h"
#include "content/sprites_manifest.h"
#include "data/files.h"
#include "data/manifest.h"
#include "support/fixtures.h"

namespace {

// Every kind of primitive, turned and stretched so that no axis is special.
std::vector<Prim> SamplePrims() {
  Model m;
  const Material mat = Mat(C8(200, 100, 50));
  m.Ellipsoid({1, 2, 3}, {4, 2, 3}, mat, RotX(0.4f) * RotY(0.7f));
  m.Box({-2, 1, 0}, {3, 1.5f, 2}, mat, RotZ(0.3f) * RotY(-0.5f));
  m.Cylinder({0, 0, 0}, {3, 5, -2}, 1.5f, mat);
  m.Cone({0, 0, 0}, {4, 3, 1}, 2.5f, 0.8f, mat);
  m.Capsule({-3, 0, 1}, {2, -1, -1}, 1.2f, mat);
  m.Cone({0, 0, 0}, {0.5f, 0, 0}, 3, 1, mat);  // one sphere inside the other
  return m.prims;
}

TEST(SpriteModel, RayHitsLieOnTheSurfaceWithOutwardNormals) {
  Lcg rng(7);
  for (const Prim& p : SamplePrims()) {
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
      const Vec3 dir = Normalize({rng.Range(-1, 1), rng.Range(-1, 1), rng.Range(-1, 1)});
      const Vec3 target = p.a + Vec3{rng.Range(-4, 4), rng.Range(-4, 4), rng.Range(-4, 4)};
      const Vec3 origin = target - dir * 30;
      float t;
      Vec3 n;
      if (!IntersectPrim(p, origin, dir, t, n)) {
        // A miss must not pass through the inside.
        for (float s = 0; s < 60; s += 0.05f) ASSERT_GT(PrimDistance(p, origin + dir * s), -0.02f);
        continue;
      }
      ++hits;
      const Vec3 at = origin + dir * t;
      EXPECT_NEAR(PrimDistance(p, at), 0, 0.02f) << static_cast<int>(p.shape);
      EXPECT_NEAR(Length(n), 1, 1e-3f);
      EXPECT_LT(Dot(n, dir), 1e-3f) << "normal faces the ray";
      EXPECT_GT(PrimDistance(p, at + n * 0.05f), 0.0f) << "normal points outwards";
      // Nothing of the shape lies before the hit along the ray.
      EXPECT_GT(PrimDistance(p, origin + dir * (t - 0.1f)), 0.0f);
    }
    EXPECT_GT(hits, 40) << static_cast<int>(p.shape);
  }
}

int OpaqueCount(const Image& img) {
  int n = 0;
  for (uint32_t p : img.px) n += Opaque(p);
  return n;
}

// The centre of the opaque pixels, or -1 for an empty image.
float CentroidX(const Image& img) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (Opaque(img.at(x, y))) sum += x, ++count;
  return count ? static_cast<float>(sum / count) : -1;
}

TEST(SpriteModel, ViewAnglesTurnCounterClockwiseFromTheFront) {
  // A body with a long nose pointing forward: seen from its left side (angle 2) the nose points
  // to the viewer's left, from its right side (angle 6) to the right; front and back are centred.
  Model m;
  m.Sphere({0, 30, 0}, 8, Mat(C8(200, 200, 200)));
  m.Capsule({0, 30, 0}, {0, 30, 30}, 3, Mat(C8(200, 40, 40)));
  const float centre = 63.5f;
  EXPECT_NEAR(CentroidX(RenderModel(m, SpriteView(RotationYaw(0)))), centre, 0.6f);
  EXPECT_NEAR(CentroidX(RenderModel(m, SpriteView(RotationYaw(4)))), centre, 0.6f);
  EXPECT_LT(CentroidX(RenderModel(m, SpriteView(RotationYaw(2)))), centre - 5);
  EXPECT_GT(CentroidX(RenderModel(m, SpriteView(RotationYaw(6)))), centre + 5);
  EXPECT_LT(CentroidX(RenderModel(m, SpriteView(RotationYaw(1)))), centre - 2);
}

TEST(SpriteModel, NearerPrimitivesHideFartherOnesAndTheSilhouetteIsOutlined) {
  Model m;
  m.Sphere({0, 30, 0}, 10, Mat(C8(0, 0, 255)));
  m.Sphere({0, 30, 8}, 4, Mat(C8(255, 0, 0)));  // in front, seen from the front
  const Image front = RenderModel(m, SpriteView(0));
  const uint32_t middle = front.at(64, 98);
  EXPECT_GT(middle & 0xFF, (middle >> 16) & 0xFF) << "the red sphere is in front";
  const Image back = RenderModel(m, SpriteView(kPi));
  const uint32_t behind = back.at(64, 98);
  EXPECT_GT((behind >> 16) & 0xFF, behind & 0xFF) << "seen from behind the blue sphere hides it";
  // The outermost opaque pixel of a row is darker than the one inside it.
  int left = 0;
  while (!Opaque(front.at(left, 98))) ++left;
  EXPECT_LT(front.at(left, 98) & 0xFFFFFF, front.at(left + 2, 98) & 0xFFFFFF);
}

TEST(SpriteModel, PerspectiveShrinksWhatLiesFartherFromTheEye) {
  auto area = [](float z, float eye) {
    Model m;
    m.Sphere({0, 40, z}, 8, Mat(C8(200, 200, 200)));
    View v = SpriteView(0);
    v.eye = eye;
    v.eyeY = 88;
    return OpaqueCount(RenderModel(m, v));
  };
  EXPECT_EQ(area(0, 0), area(-60, 0)) << "orthographic views keep the size";
  EXPECT_NEAR(area(0, 300), area(0, 0), area(0, 0) * 0.05) << "at the image plane the size is kept";
  EXPECT_LT(area(-60, 300), area(0, 300) * 0.75);
  EXPECT_GT(area(60, 300), area(0, 300) * 1.3);
}

TEST(SpriteManifest, NamesEveryNumberOfTheGameTables) {
  const std::vector<int> required = RequiredSpriteNumbers();
  const std::set<int> have(required.begin(), required.end());
  EXPECT_TRUE(std::is_sorted(required.begin(), required.end()));
  EXPECT_EQ(have.size(), required.size());
  // First sprites of the weapons, static sprites with their animation frames, every state
  // sprite including the rotations of rotating states.
  const int named[] = {
      1126, 1175, 1131, 1136, 1142, 1153, 1157, 1163, 1167, 1446, 1457, 1182, 1174, 2,    3,    39,   42,
      45,   47,   57,   60,   61,   64,   1183, 1185, 1212, 1239, 1240, 1243, 1125, 145,  1270, 1273, 65,
      72,   75,   101,  132,  140,  154,  163,  208,  211,  219,  227,  233,  237,  291,  300,  354,  360,
      369,  446,  477,  494,  509,  514,  530,  538,  552,  591,  600,  608,  616,  624,  672,  681,  696,
      703,  710,  758,  783,  798,  806,  811,  843,  860,  868,  882,  914,  931,  953,  969,  972,  1020,
      1029, 1037, 1045, 1062, 1078, 1186, 1190, 1201, 1321, 1394, 1409, 1418, 1426, 1442, 1445, 1461};
  for (int n : named) EXPECT_TRUE(have.count(n)) << n;
  // Numbers between the tables that no state names.
  for (int n : {0, 1, 206, 207, 231, 232, 352, 353, 759, 782, 1046, 1052, 1079, 1124})
    EXPECT_FALSE(have.count(n)) << n;
  EXPECT_EQ(required.back(), kLastSpriteNumber);
}

TEST(SpriteManifest, DrawingRulesFollowTheRendererTables) {
  std::vector<content::SpriteItem> items;
  AddSpriteManifest(items);
  ASSERT_EQ(items.size(), RequiredSpriteNumbers().size());
  std::map<int, content::SpriteItem> by;
  for (const auto& item : items) by[item.number] = item;
  struct Case {
    int number;
    bool rotates, largeTexel, eyeLevel;
  } cases[] = {{101, true, true, false},   {141, false, true, false},   {65, true, true, true},
               {73, false, true, true},    {76, false, true, false},    {50, false, false, false},
               {58, false, false, false},  {1230, false, false, false}, {1266, false, false, false},
               {1267, false, true, false}, {1038, true, true, false},   {1037, false, true, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(by.count(c.number)) << c.number;
    const auto& item = by[c.number];
    EXPECT_EQ(item.rotates, c.rotates) << c.number;
    EXPECT_EQ(item.largeTexel, c.largeTexel) << c.number;
    EXPECT_EQ(item.eyeLevel, c.eyeLevel) << c.number;
    EXPECT_FALSE(item.role.empty());
  }
  EXPECT_NE(by[1045].role.find("angle 7"), std::string::npos) << by[1045].role;
}

// The rendered set, made once for the tests below.
const std::vector<Image>& Sheet() {
  static const std::vector<Image> sheet = RenderSprites();
  return sheet;
}

int LowestOpaqueRow(const Image& img) {
  for (int y = img.h - 1; y >= 0; --y)
    for (int x = 0; x < img.w; ++x)
      if (Opaque(img.at(x, y))) return y;
  return -1;
}

TEST(Sprites, EveryNamedNumberHasArtAndRotationsDiffer) {
  const auto& sheet = Sheet();
  ASSERT_EQ(sheet.size(), static_cast<size_t>(kLastSpriteNumber + 1));
  for (int n : RequiredSpriteNumbers()) {
    ASSERT_EQ(sheet[n].w, 128) << n;
    ASSERT_EQ(sheet[n].h, 128) << n;
    EXPECT_GT(OpaqueCount(sheet[n]), 20) << n;
  }
  for (const SpriteGroup& g : SpriteGroups()) {
    if (!(g.flags & kSpriteRotates)) continue;
    const int step = g.step ? g.step : 8;
    for (int f = 0; f < g.frames; ++f) {
      std::set<std::vector<uint32_t>> views;
      for (int r = 0; r < 8; ++r) views.insert(sheet[g.first + f * step + r].px);
      EXPECT_GE(views.size(), 7u) << g.name << " frame " << f;
    }
  }
}

TEST(Sprites, FiguresStandOnTheFloorAndProjectilesFlyAtEyeLevel) {
  const auto& sheet = Sheet();
  // Walking monsters' feet reach the bottom row of the grid, from every side.
  for (int first : {101, 238, 308, 377, 171, 560, 625, 711, 812, 883, 973, 1274})
    for (int r = 0; r < 8; ++r) EXPECT_GE(LowestOpaqueRow(sheet[first + r]), 125) << first + r;
  // Floating monsters hover above it.
  for (int n : {212, 454, 515}) EXPECT_LT(LowestOpaqueRow(sheet[n]), 120) << n;
  // Projectiles drawn on the floor grid sit around the eye line (row 96); the rocket, drawn with
  // its grid centred on the horizon, around row 64.
  for (int n : {84, 91, 96, 704, 1458}) {
    const int low = LowestOpaqueRow(sheet[n]);
    EXPECT_GT(low, 96) << n;
    EXPECT_LT(low, 115) << n;
  }
  const int rocket = LowestOpaqueRow(sheet[65]);
  EXPECT_GT(rocket, 64);
  EXPECT_LT(rocket, 80);
}

TEST(Sprites, WorldSpritesFitTheirGrid) {
  // Nothing drawn in the world is cut off at the sides of its 128-texel grid, and only what
  // reaches the ceiling (full-height columns, hanging things) touches its top.
  const std::set<int> ceilingHigh = {50, 1255, 1257, 1258, 1259, 1260, 1266};
  const auto& sheet = Sheet();
  for (int n : RequiredSpriteNumbers()) {
    const bool weapon = (n >= 1126 && n <= 1182) || (n >= 1446 && n <= 1457);
    const bool plane = n >= 1183 && n <= 1185;
    if (weapon || plane) continue;
    const Image& img = sheet[n];
    for (int y = 0; y < 128; ++y) {
      ASSERT_FALSE(Opaque(img.at(0, y))) << n;
      ASSERT_FALSE(Opaque(img.at(127, y))) << n;
    }
    if (!ceilingHigh.count(n)) {
      for (int x = 0; x < 128; ++x) ASSERT_FALSE(Opaque(img.at(x, 0))) << n;
    }
  }
}

TEST(Sprites, WeaponHalvesMeetAndQuantisingKeepsTransparency) {
  const auto& sheet = Sheet();
  // The chainsaw's two halves are cut from one staged picture at centres 128 apart: the left
  // half's right edge column continues into the right half's left edge column.
  const Image& left = sheet[1175];
  const Image& right = sheet[1177];
  int shared = 0;
  for (int y = 0; y < 128; ++y) shared += Opaque(left.at(127, y)) && Opaque(right.at(0, y));
  EXPECT_GT(shared, 5);
  const IndexedImage page = QuantiseSprite(sheet[101]);
  ASSERT_EQ(page.width, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) EXPECT_EQ(page.at(x, y) == 255, !Opaque(sheet[101].at(x, y)));
}

// Opaque pixels of the image above row `rows`.
int OpaqueAbove(const Image& img, int rows) {
  int n = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < img.w; ++x) n += Opaque(img.at(x, y));
  return n;
}

TEST(Sprites, WeaponsShowAboveTheStatusBar) {
  // With the status bar shown the view ends 40 rows above the screen's bottom edge. Most weapon
  // sprites have their top 150 rows above that edge, the chainsaw, chaingun, launcher, plasma gun
  // and Novacannon 126, and the Novacannon's are drawn 32 rows lower still: each frame must show
  // enough of itself in the rows left above the bar.
  struct Case {
    int first, last, visibleRows;
  } cases[] = {{1126, 1130, 110}, {1131, 1152, 110}, {1153, 1166, 86}, {1167, 1174, 54}, {1175, 1182, 86}};
  const auto& sheet = Sheet();
  for (const Case& c : cases)
    for (int n = c.first; n <= c.last; ++n) {
      if (n == 1127 || n == 1168 || n == 1170 || n == 1172 || n == 1174 || n == 1177 || n == 1178 ||
          n == 1180 || n == 1182)
        continue;  // the second halves of two-part frames may be mostly empty
      EXPECT_GT(OpaqueAbove(sheet[n], c.visibleRows), 200) << n;
    }
}

TEST(Sprites, WeaponPicturesEndInsideTheScreenOrAtTheirOtherHalf) {
  // A weapon drawn over the view shows a straight cut wherever its picture is cut off at an edge
  // that lies on the screen. The top edge always does. Each frame's pictures, placed as the game
  // draws them on a 320-wide screen (centres in design columns), may touch a side only where it is
  // off the screen or where another picture of the same frame carries on. Frames at rest also move
  // up to 30 columns right with the walking bob. Rows the game never shows (it hangs some weapons
  // lower) do not count.
  struct Piece {
    int sprite, centre;
  };
  struct Frame {
    std::vector<Piece> pieces;
    bool bobs = false;
    int rows = 128;
    int half = 64;  // half the drawn width, in design columns
  };
  std::vector<Frame> frames = {{{{1126, 236}, {1127, 44}}, true},
                               {{{1128, 64}}},
                               {{{1129, 83}, {1130, 64}}},
                               {{{1175, 76}, {1177, 204}}, true},
                               {{{1176, 76}, {1178, 204}}, true},
                               {{{1179, 96}, {1180, 224}}},
                               {{{1181, 96}, {1182, 224}}},
                               {{{1148, 100}, {1149, 220}}},
                               {{{1167, 76}, {1168, 204}}, true, 96},
                               {{{1169, 96}, {1170, 224}}, false, 96},
                               {{{1171, 96}, {1172, 224}}, false, 96},
                               {{{1173, 96}, {1174, 224}}, false, 96}};
  const int rest[] = {1131, 1136, 1142, 1153, 1157, 1163};
  for (int n : rest) frames.push_back({{{n, 140}}, true, n == 1153 || n == 1157 ? 104 : 128});
  for (int n = 1132; n <= 1166; ++n) {
    if (std::find(std::begin(rest), std::end(rest), n) != std::end(rest) || n == 1148 || n == 1149) continue;
    const int centre = n == 1139 || n == 1145                ? 140
                       : n == 1140 || n == 1146 || n == 1151 ? 130
                       : n == 1141 || n == 1147              ? 100
                                                             : 160;
    frames.push_back({{{n, centre}}, false, n >= 1153 && n <= 1162 ? 104 : 128});
  }
  for (int n = 1446; n <= 1457; ++n) frames.push_back({{{n, 182}}, false, 128, 96});
  const auto& sheet = Sheet();
  for (const Frame& f : frames)
    for (int bob : f.bobs ? std::vector<int>{0, 30} : std::vector<int>{0}) {
      auto covered = [&](int column, int except) {
        for (const Piece& p : f.pieces)
          if (p.sprite != except && column >= p.centre + bob - f.half && column < p.centre + bob + f.half)
            return true;
        return false;
      };
      for (const Piece& p : f.pieces) {
        int top = 0;
        for (int x = 0; x < 128; ++x) top += Opaque(sheet[p.sprite].at(x, 0));
        EXPECT_EQ(top, 0) << "sprite " << p.sprite << " top";
        const int left = p.centre + bob - f.half, right = p.centre + bob + f.half - 1;
        for (const auto& [texel, beyond] : {std::pair{0, left - 1}, {127, right + 1}}) {
          if (beyond < 0 || beyond >= 320 || covered(beyond, p.sprite)) continue;
          int cut = 0;
          for (int y = 0; y < f.rows; ++y) cut += Opaque(sheet[p.sprite].at(texel, y));
          EXPECT_EQ(cut, 0) << "sprite " << p.sprite << (texel ? " right" : " left") << " side, bob " << bob;
        }
      }
    }
}

TEST(Sprites, GenerateWritesEveryPageAndKeepsTheManifest) {
  ScratchDir dir;
  {
    Manifest m;
    m.mapNames[3] = "Ossuary";
    WriteManifest(dir.path() / "manifest.txt", m);
  }
  GenerateSprites(dir.path());
  const Manifest m = ReadManifestIfPresent(dir.path() / "manifest.txt");
  EXPECT_EQ(m.mapNames.at(3), "Ossuary");
  EXPECT_EQ(m.spriteStart, content::kWallPageCount);
  EXPECT_EQ(m.soundStart, content::kWallPageCount + kLastSpriteNumber + 1);
  for (int n : {0, 1, 101, 206, kLastSpriteNumber})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "pages" /
                                        (NumberedName(content::kWallPageCount + n, 4) + ".png")))
        << n;
  const IndexedImage page =
      ReadPng(dir.path() / "pages" / (NumberedName(content::kWallPageCount + 101, 4) + ".png"));
  EXPECT_EQ(page, QuantiseSprite(Sheet()[101]));
  const IndexedImage blank =
      ReadPng(dir.path() / "pages" / (NumberedName(content::kWallPageCount, 4) + ".png"));
  EXPECT_EQ(blank, IndexedImage(128, 128, 255));
}

TEST(Sprites, RenderingIsTheSameEveryTime) { EXPECT_EQ(RenderSprites()[625].px, Sheet()[625].px); }

}  // namespace
