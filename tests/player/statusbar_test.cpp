/*
 * Checks what the status bar, the head-up display and the face picture put on the screen. A
 * fixture writes its own picture set, in which each picture is a block of one colour, opens a
 * video mode and loads that set. A test then changes gamestate, calls a drawing function and
 * compares the screen, either pixel by pixel with a hand-drawn design or at a few telling points.
 * The last two tests draw nothing and look at the choice of face and its counters. The state is
 * global, so the fixture sets it up before a test and puts it back after.
 */
#include "player/statusbar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/grfile.h"
#include "player/damage.h"
#include "player/items.h"
#include "shell/gamestate.h"
#include "support/graphics_set.h"
#include "support/video_fixture.h"
#include "video/latches.h"
#include "video/random.h"
#include "view/geometry.h"
#include "view/refresh.h"
#include "world/actors.h"
#include "world/worldmap.h"

namespace {

// The fixture's pictures: each a solid block of its own colour, so that a drawn screen shows which
// picture went where.
constexpr Uint8 BACKGROUND = 1;
// The colour ranges must not overlap, or a wrong picture could pass for the right one: big digits
// take 20 to 29, small digits 50 to 59, and so on.
constexpr Uint8 Big(int d) { return static_cast<Uint8>(20 + d); }
constexpr Uint8 PERCENT = 40;
constexpr Uint8 Small(int d) { return static_cast<Uint8>(50 + d); }  // also the lit panel digits 2 to 7
// Starts at the digit 2, the first on the weapon panel, so 2 gives 70 and 7 gives 75.
constexpr Uint8 Unlit(int d) { return static_cast<Uint8>(70 + d - 2); }
constexpr Uint8 Key(int k) { return static_cast<Uint8>(80 + k); }
constexpr Uint8 Face(int chunk) { return static_cast<Uint8>(100 + chunk - FACEPIC); }
// 62 is kept free for the second armour symbol, which is drawn as HUDARMOR + 1; the ammunition
// symbols therefore start at 63.
constexpr Uint8 HUDHEALTH = 60, HUDARMOR = 61;
constexpr Uint8 HudAmmo(int kind) { return static_cast<Uint8>(63 + kind); }

// A picture on the design grid, drawn by hand rectangle by rectangle.
struct Design {
  int width, height;
  std::vector<Uint8> px;
  // Pixels are stored row by row, so (x, y) is at y * width + x, and the whole picture starts out
  // in the fill colour.
  Design(int w, int h, Uint8 fill) : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
  // There is no clipping: the rectangle has to lie inside the design, or the write runs into
  // another row or past the end of px. A later rectangle covers an earlier one.
  void Put(int x, int y, int w, int h, Uint8 colour) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) px[static_cast<size_t>(j) * width + i] = colour;
  }
  void BigAt(int x, int y, int d) { Put(x, y, 12, 16, Big(d)); }
  void SmallAt(int x, int y, int d) { Put(x, y, 4, 6, Small(d)); }
  // Draws 7 columns though the key picture is 8 wide, because the last column is transparent and
  // leaves the background showing.
  void KeyAt(int x, int y, int k) { Put(x, y, 7, 5, Key(k)); }
};

class StatusBarTest : public VideoTest {
 protected:
  // The counters are cleared here because FacePicture puts a grin or a pained face before the one
  // for health, and a leftover count would change the expected face.
  void SetUp() override {
    VideoTest::SetUp();
    std::strcpy(graphext, "kzt");
    NewGame(2, 0);
    startgame = false;
    ingame = true;
    evilcount = ouchcount = 0;
  }
  // The view size is a global that the tests change, so it goes back to 20 here. The latched
  // pictures and cached files are released before the base class takes its own part down.
  void TearDown() override {
    ingame = false;
    viewsize = 20;
    FreeLatchMem();
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    VideoTest::TearDown();
  }

  // Each test calls this first, since the screen size differs between them. The picture set must
  // be opened before the bar's chunk is cached and the latches are loaded from it. It leaves the
  // view at size 20, the one with the bar.
  void OpenFixture(unsigned width, unsigned height) {
    OpenVideo(width, height, 8);
    GraphicsSet set;
    set.SolidPicture(STATUSBARPIC, 320, 32, BACKGROUND);
    // A blank is a full-sized picture of transparent pixels, so an empty place in a number shows
    // the background under it.
    set.Picture(BIGBLANKPIC, 12, 16, Bytes(12 * 16, TRANSPARENT_INDEX));
    for (int d = 0; d <= 9; ++d) set.SolidPicture(BIGDIGITPIC + d, 12, 16, Big(d));
    set.SolidPicture(PERCENTPIC, 12, 16, PERCENT);
    set.Picture(SMALLBLANKPIC, 4, 6, Bytes(4 * 6, TRANSPARENT_INDEX));
    for (int d = 0; d <= 9; ++d) set.SolidPicture(SMALLDIGITPIC + d, 4, 6, Small(d));
    for (int d = 2; d <= 7; ++d) set.SolidPicture(PANELDIGITUNLITPIC + d - 2, 4, 6, Unlit(d));
    for (int k = 0; k < 3; ++k) {
      // Keys are 8 wide with a transparent last column, as the bar's pictures are made.
      Bytes key(8 * 5, Key(k));
      for (int y = 0; y < 5; ++y) key[y * 8 + 7] = TRANSPARENT_INDEX;
      set.Picture(KEYPIC + k, 8, 5, key);
    }
    for (int chunk = FACEPIC; chunk <= OUCHFACEPIC + 4; ++chunk) set.SolidPicture(chunk, 32, 24, Face(chunk));
    set.SolidPicture(HUDHEALTHPIC, 16, 16, HUDHEALTH);
    set.SolidPicture(HUDARMORPIC, 32, 16, HUDARMOR);
    set.SolidPicture(HUDARMORPIC + 1, 32, 16, HUDARMOR + 1);
    // The heights differ on purpose, so that a symbol placed by its height lands on a different
    // row for each kind.
    const int ammoHeights[NUMAMMOTYPES] = {14, 12, 24, 16};
    for (int k = 0; k < NUMAMMOTYPES; ++k)
      set.SolidPicture(HUDAMMOPIC + k, k == am_rockets ? 12 : 16, ammoHeights[k], HudAmmo(k));
    set.Open();
    CA_CacheGrChunk(STATUSBARPIC);
    LoadLatchMem();
    NewViewSize(20);
  }

  // Compares the screen from pixel (left, top) with a design picture magnified by scaleFactor.
  void ExpectScreen(const Design& expected, int left, int top, const std::string& what) {
    const int s = static_cast<int>(scaleFactor);
    for (int y = 0; y < expected.height; ++y)
      for (int x = 0; x < expected.width; ++x)
        for (int j = 0; j < s; ++j)
          for (int i = 0; i < s; ++i) {
            const Uint8 want = expected.px[static_cast<size_t>(y) * expected.width + x];
            const Uint8 got = PixelAt(left + x * s + i, top + y * s + j);
            if (got != want) {
              ADD_FAILURE() << what << ": design (" << x << ", " << y << ") is " << int(got) << ", not "
                            << int(want);
              return;
            }
          }
  }
};

// A big digit moves the next place on by 14, but a 1 by only 12. Health 100 starts at 49, so its
// zeros are at 49 + 12 = 61 and 61 + 14 = 75. A blank counts 14, which puts the lone armour 0 at
// 179 + 28 = 207.
TEST_F(StatusBarTest, TheBarShowsEveryNumberKeyAndWeaponAtItsPlace) {
  OpenFixture(640, 400);
  // Bit k stands for key k, so 5 has bits 0 and 2 set and leaves the middle key place empty.
  gamestate.keys = 5;                                                  // yellow and red
  gamestate.weaponsowned |= (1 << wp_twinbore) | (1 << wp_plasmagun);  // 3 is lit by either
  VL_ClearScreen(0);
  DrawPlayScreen();

  Design bar(320, 32, BACKGROUND);
  bar.Put(144, 1, 32, 24, Face(FACEPIC));                         // full health, glance 0
  bar.BigAt(16, 3, 1), bar.BigAt(28, 3, 0);                       // 10 bullets for the pistol, 12 after the 1
  bar.BigAt(49, 3, 1), bar.BigAt(61, 3, 0), bar.BigAt(75, 3, 0);  // health 100
  // The percent sign has a fixed place: it is at 90 both here after 100 and in the next test after
  // a lone 5.
  bar.Put(90, 3, 12, 16, PERCENT);
  bar.BigAt(207, 3, 0);  // no armour: two blank places, then the 0
  bar.Put(221, 3, 12, 16, PERCENT);
  bar.SmallAt(144, 25, 3);                         // lives
  bar.SmallAt(280, 5, 1), bar.SmallAt(284, 5, 0);  // the ammunition table: counts
  for (int y : {11, 17, 23}) bar.SmallAt(284, y, 0);
  bar.SmallAt(302, 5, 2), bar.SmallAt(306, 5, 0), bar.SmallAt(310, 5, 0);  // and capacities
  for (int y : {11, 17}) bar.SmallAt(306, y, 5), bar.SmallAt(310, y, 0);
  bar.SmallAt(302, 23, 3), bar.SmallAt(306, 23, 0), bar.SmallAt(310, 23, 0);
  bar.KeyAt(239, 4, 0), bar.KeyAt(239, 24, 2);
  // A lit panel digit uses the small digit's picture, an unlit one its own. The 2 is lit by the
  // pistol of a new game.
  bar.Put(111, 4, 4, 6, Small(2)), bar.Put(123, 4, 4, 6, Small(3)), bar.Put(135, 4, 4, 6, Unlit(4));
  bar.Put(111, 14, 4, 6, Unlit(5)), bar.Put(123, 14, 4, 6, Small(6)), bar.Put(135, 14, 4, 6, Unlit(7));
  // The bar is 32 design rows high, 64 pixels at twice the size, so its top is at 400 - 64 = 336.
  ExpectScreen(bar, 0, 336, "a new game's bar");
  EXPECT_EQ(PixelAt(320, 335), 0) << "nothing above the bar";
}

// Covers short and overlong numbers: health 5 comes after two blanks at 49 + 28 = 77, while armour
// 123 has its digits at 179, 191 and 205 because of the narrower 1. With the fists selected the
// big ammunition places at the left stay background.
TEST_F(StatusBarTest, BlankPlacesCutNumbersAndTheFistsShowNoAmmunition) {
  OpenFixture(960, 600);  // three times the design grid
  gamestate.health = 5;
  gamestate.faceindex = 2;
  gamestate.armor = 123;
  gamestate.lives = 9;
  gamestate.keys = 2;
  // Bits 0 to 8 are set, so the player owns weapons 0 to 8 and all six panel digits are lit.
  gamestate.weaponsowned = 0x1ff;
  gamestate.selectedweapon = wp_fists;
  gamestate.bullets = 7, gamestate.maxbullets = 400;
  gamestate.shells = 100, gamestate.maxshells = 100;
  gamestate.rockets = 1234, gamestate.maxrockets = 100;  // more places than the table has
  gamestate.cells = 45, gamestate.maxcells = 600;
  DrawPlayScreen();

  Design bar(320, 32, BACKGROUND);
  // Each health band has three faces, one per glance. Health 5 falls in the fifth band, hence 3 *
  // 4, and glance 2 adds 2.
  bar.Put(144, 1, 32, 24, Face(FACEPIC + 3 * 4 + 2));  // the worst band, glancing right
  bar.BigAt(77, 3, 5);
  bar.Put(90, 3, 12, 16, PERCENT);
  bar.BigAt(179, 3, 1), bar.BigAt(191, 3, 2), bar.BigAt(205, 3, 3);
  bar.Put(221, 3, 12, 16, PERCENT);
  bar.SmallAt(144, 25, 9);
  bar.SmallAt(284, 5, 7);
  bar.SmallAt(302, 5, 4), bar.SmallAt(306, 5, 0), bar.SmallAt(310, 5, 0);
  bar.SmallAt(276, 11, 1), bar.SmallAt(280, 11, 0), bar.SmallAt(284, 11, 0);
  bar.SmallAt(302, 11, 1), bar.SmallAt(306, 11, 0), bar.SmallAt(310, 11, 0);
  // A table count has three places and keeps the lowest digits, so 1234 shows as 234.
  bar.SmallAt(276, 17, 2), bar.SmallAt(280, 17, 3), bar.SmallAt(284, 17, 4);
  bar.SmallAt(302, 17, 1), bar.SmallAt(306, 17, 0), bar.SmallAt(310, 17, 0);
  bar.SmallAt(280, 23, 4), bar.SmallAt(284, 23, 5);
  bar.SmallAt(302, 23, 6), bar.SmallAt(306, 23, 0), bar.SmallAt(310, 23, 0);
  bar.KeyAt(239, 14, 1);
  const int panel[6][2] = {{111, 4}, {123, 4}, {135, 4}, {111, 14}, {123, 14}, {135, 14}};
  for (int d = 2; d <= 7; ++d) bar.Put(panel[d - 2][0], panel[d - 2][1], 4, 6, Small(d));
  ExpectScreen(bar, 0, 504, "a hurt, well-armed player's bar");
}

// The design covers the whole 320 by 200 screen with 0 as its ground, so anything drawn outside
// the listed pictures fails as well.
TEST_F(StatusBarTest, TheHeadUpDisplayShowsTheEssentialsOverTheView) {
  OpenFixture(640, 400);
  NewViewSize(21);
  gamestate.keys = 5;
  gamestate.score = 123;
  VL_ClearScreen(0);
  DrawStatusDisplay();

  Design hud(320, 200, 0);
  hud.BigAt(18, 12, 1), hud.BigAt(30, 12, 0);  // 10 bullets
  hud.Put(50, 14, 16, 14, HudAmmo(am_bullets));
  hud.BigAt(4, 181, 1), hud.BigAt(16, 181, 0), hud.BigAt(30, 181, 0);
  hud.Put(46, 181, 12, 16, PERCENT);
  hud.Put(66, 178, 16, 16, HUDHEALTH);
  hud.BigAt(286, 181, 0);
  hud.Put(300, 181, 12, 16, PERCENT);
  hud.Put(222, 179, 32, 16, HUDARMOR);
  hud.SmallAt(16, 172, 1), hud.SmallAt(20, 172, 2), hud.SmallAt(24, 172, 3);
  // Key places are 14 apart starting at 272; the one at 286 stays empty because bit 1 is not set.
  hud.KeyAt(272, 174, 0), hud.KeyAt(300, 174, 2);
  ExpectScreen(hud, 0, 0, "the head-up display");

  // Armour above 100 has its own symbol; the rockets theirs, placed by their height.
  gamestate.armor = 150;
  gamestate.selectedweapon = wp_rocketlauncher;
  VL_ClearScreen(0);
  ShowActStatus();
  EXPECT_EQ(PixelAt(222 * 2, 179 * 2), HUDARMOR + 1);
  EXPECT_EQ(PixelAt(50 * 2, 5 * 2), HudAmmo(am_rockets));
  // The rocket symbol is 24 high and begins on design row 5, so the row above it must still be
  // empty; the 14 high bullets began on row 14.
  EXPECT_EQ(PixelAt(50 * 2, 4 * 2), 0);
}

TEST_F(StatusBarTest, EachViewSizeDrawsItsOwnDisplay) {
  OpenFixture(640, 400);
  // Counts the pixels that are not 0, so after a clear to 0 any drawing at all shows up.
  const auto drawn = [&] {
    int count = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) count += PixelAt(x, y) != 0;
    return count;
  };
  NewViewSize(22);
  VL_ClearScreen(0);
  DrawStatusDisplay();
  EXPECT_EQ(drawn(), 0) << "nothing at 22";
  NewViewSize(21);
  gamestate.weaponinhand = -1;  // the death sequence
  DrawStatusDisplay();
  EXPECT_EQ(drawn(), 0) << "nothing at 21 while dying";
  // The weapon in hand is still -1 here, which hides the display at 21 but not the bar.
  NewViewSize(20);
  DrawStatusDisplay();
  EXPECT_EQ(PixelAt(0, 336), BACKGROUND) << "the bar at 20, dying or not";
  // While the bar is hidden in play its numbers are not drawn, even when asked for.
  NewViewSize(21);
  VL_ClearScreen(0);
  DrawHealth(), DrawArmor(), DrawAmmo(), DrawLives(), DrawWeapon();
  EXPECT_EQ(drawn(), 0);
}

// The bar is centred across the screen, from (700 - 640) / 2 = 30, and rests on the last row, from
// 450 - 64 = 386. The display measures from the screen's own edges instead: the armour's percent
// sign is 20 design columns from the right, at 700 - 40 = 660.
TEST_F(StatusBarTest, AScreenOffTheDesignGridKeepsTheBarAtTheBottomAndTheDisplayInTheCorners) {
  OpenFixture(700, 450);  // twice the design grid with 60 columns and 50 rows to spare
  DrawPlayScreen();
  const int barx = (700 - 640) / 2, bary = 450 - 64;
  EXPECT_EQ(PixelAt(barx, bary), BACKGROUND);
  EXPECT_EQ(PixelAt(barx - 1, bary), 0);
  EXPECT_EQ(PixelAt(barx + 49 * 2, bary + 3 * 2), Big(1)) << "the health number sits on the bar";
  EXPECT_EQ(PixelAt(barx + 144 * 2, bary + 1 * 2), Face(FACEPIC));

  VL_ClearScreen(0);
  NewViewSize(21);
  ShowActStatus();
  EXPECT_EQ(PixelAt(18 * 2, 12 * 2), Big(1)) << "ammunition at the top left";
  EXPECT_EQ(PixelAt(4 * 2, 450 - 19 * 2), Big(1)) << "health at the bottom left";
  EXPECT_EQ(PixelAt(700 - 20 * 2, 450 - 19 * 2), PERCENT) << "armour at the bottom right";
}

// A grin comes first, then pain, then death, then god mode or invulnerability, and last the health
// band. The band is (100 - health) / 20, with more than 100 read as the best: 61 gives 1, so with
// glance 2 the picture is 115 + 3 + 2 = 120. A grin at health 0 gives -1, no picture.
TEST(Face, ThePictureFollowsHealthPainGrinAndGodMode) {
  const struct {
    int health, faceindex;
    bool god, invulnerable;
    int evil, ouch, picture;
  } cases[] = {
      {100, 0, false, false, 0, 0, 115},  {100, 2, false, false, 0, 0, 117},
      {200, 1, false, false, 0, 0, 116},  {99, 0, false, false, 0, 0, 115},
      {81, 1, false, false, 0, 0, 116},   {80, 0, false, false, 0, 0, 118},
      {61, 2, false, false, 0, 0, 120},   {60, 0, false, false, 0, 0, 121},
      {21, 0, false, false, 0, 0, 124},   {20, 0, false, false, 0, 0, 127},
      {5, 1, false, false, 0, 0, 128},    {1, 2, false, false, 0, 0, 129},
      {0, 0, false, false, 0, 0, 130},    {100, 0, true, false, 0, 0, 136},
      {40, 1, false, true, 0, 0, 136},    {0, 0, true, false, 0, 0, 130},
      {90, 0, false, false, 40, 0, 131},  {70, 0, false, false, 40, 0, 132},
      {50, 0, false, false, 5, 0, 133},   {30, 0, false, false, 1, 0, 134},
      {10, 0, false, false, 1, 0, 135},   {0, 0, false, false, 40, 0, -1},
      {150, 0, false, false, 0, 70, 137}, {80, 0, false, false, 0, 70, 138},
      {20, 0, false, false, 0, 1, 141},   {0, 0, false, false, 0, 70, 141},
      {90, 0, true, false, 0, 70, 137},   {10, 0, false, false, 40, 70, 135},
  };
  for (const auto& c : cases) {
    gamestate.health = static_cast<std::int16_t>(c.health);
    gamestate.faceindex = static_cast<std::int16_t>(c.faceindex);
    gamestate.godmode = c.god;
    gamestate.invulnerable = c.invulnerable;
    evilcount = static_cast<std::int16_t>(c.evil);
    ouchcount = static_cast<std::int16_t>(c.ouch);
    EXPECT_EQ(FacePicture(), c.picture) << "health " << c.health << " evil " << c.evil << " ouch " << c.ouch;
  }
  // These tests have no fixture to reset the globals, so the table's last values are cleared by
  // hand.
  gamestate = gametype{};
  evilcount = ouchcount = 0;
}

TEST(Face, CountersFallPerFrameAndTheGlanceChangesByChance) {
  NewGame(2, 0);
  startgame = false;
  // The third map plane is swapped for a zeroed one while the test runs, and the old pointer is
  // put back at the end. It is static because static storage starts out as zeros.
  static std::uint16_t plane2[MAPAREA] = {};
  std::uint16_t* previous = mapsegs[2];
  mapsegs[2] = plane2;
  player = &objlist[0];
  player->tilex = player->tiley = 1;

  evilcount = 2;
  ouchcount = 1;
  tics = 10;  // the counters fall by frames, not tics
  facecount = 0;
  rndindex = 0;
  UpdateFace();
  EXPECT_EQ(evilcount, 1);
  EXPECT_EQ(ouchcount, 0);
  UpdateFace();
  UpdateFace();
  EXPECT_EQ(evilcount, 0);
  EXPECT_EQ(ouchcount, 0);

  // Once the tics since the last change pass a random number, a new glance is drawn: the top two
  // bits of the next, with 3 read as 1.
  int glances[3] = {};
  for (int start = 0; start < 256; ++start) {
    rndindex = start;
    // One tic brings the count to 256, above any byte in the table, so the glance changes for each
    // start. The first number drawn, at start + 1, is the one to pass; the second, at start + 2,
    // gives the glance.
    facecount = 255;
    tics = 1;
    UpdateFace();
    const int drawn = rndtable[(start + 2) % 256] >> 6;
    EXPECT_EQ(+gamestate.faceindex, drawn == 3 ? 1 : drawn) << start;
    EXPECT_EQ(facecount, 0);
    glances[gamestate.faceindex] += 1;
  }
  // Glance 1 comes from both 1 and 3, so over the whole table it must turn up more often than
  // either of the others.
  EXPECT_GT(glances[1], glances[0]);
  EXPECT_GT(glances[1], glances[2]);
  // Below the random number nothing changes but the count.
  rndindex = 0;
  facecount = -1000;
  gamestate.faceindex = 2;
  UpdateFace();
  EXPECT_EQ(+gamestate.faceindex, 2);
  EXPECT_EQ(facecount, -999);
  mapsegs[2] = previous;
  facecount = 0;
}

}  // namespace
