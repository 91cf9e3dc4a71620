/*
 * Exercises the frame loop around the view: tic counting, messages, the fps figure, the fizzle
 * sequence, the view-size preview and whole drawn frames. Engine state is global, so fixtures set
 * up the clock, screen, map and pages, and put borrowed pointers back afterwards. The frame tests
 * run in engine order: a world look fills spotvis, then a refresh draws from it, presents the
 * result on the SDL screen and advances the counters. Pixels are then read back from that screen.
 * Frames drawn between tics are held to a stricter rule: a byte copy of the world taken before and
 * after must match.
 */
#include "view/refresh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "data/datafile.h"
#include "data/grfile.h"
#include "data/mapfile.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "player/movement.h"
#include "shell/demo.h"
#include "shell/gamestate.h"
#include "support/default_data.h"
#include "support/graphics_set.h"
#include "support/video_fixture.h"
#include "video/fizzle.h"
#include "video/primitives.h"
#include "video/random.h"
#include "view/between.h"
#include "view/look.h"
#include "view/sprites.h"
#include "view/viewfixture.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/statics.h"

namespace {

// Expected tics are absolute counts from the start of the clock, so the consumed count has to
// start at 0 too; a value left by an earlier test would shift every result.
class CalcTicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    lasttimecount = 0;
  }
};

TEST_F(CalcTicsTest, TwoFramesInOneTicWaitForTheNextTic) {
  // The clock runs at 70 tics a second, so 1000 ms is tic 70. All 70 are consumed, yet the frame
  // is given 10, the most one frame gets here.
  AdvanceVirtualClock(1000);  // tic 70
  CalcTics();
  EXPECT_EQ(tics, 10);
  EXPECT_EQ(lasttimecount, 70);
  AdvanceVirtualClock(5);  // still tic 70
  CalcTics();
  EXPECT_EQ(tics, 1);
  EXPECT_EQ(lasttimecount, 71);
  // Tic 71 begins at 71 * 1000 / 70 = 1014.3 ms, so the first whole millisecond inside it is 1015.
  EXPECT_EQ(GetMilliseconds(), 1015u);  // slept until tic 71 had begun
  EXPECT_EQ(GetTimeCount(), 71u);
}

TEST_F(CalcTicsTest, FramesOnTheVirtualClockMoveItOneTicEach) {
  for (int frame = 0; frame < 700; ++frame) {
    // Nothing else advances the clock here, so each call has to wait for the next tic itself; that
    // wait is what moves virtual time.
    CalcTics();
    ASSERT_EQ(tics, 1) << frame;
  }
  EXPECT_EQ(lasttimecount, 700);
  EXPECT_EQ(GetTimeCount(), 700u);  // ten seconds have passed with the frames
}

TEST_F(CalcTicsTest, ALongPauseGivesTenTicsAndConsumesTheRest) {
  AdvanceVirtualClock(1000);
  CalcTics();
  AdvanceVirtualClock(2000);  // 140 tics
  CalcTics();
  EXPECT_EQ(tics, 10);
  EXPECT_EQ(lasttimecount, 70 + 140);
  // The clock now stands at 3043 ms, which is tic 213. With 210 consumed, 3 are left, showing that
  // the tics cut off above are not handed out later.
  AdvanceVirtualClock(43);  // three more tics
  CalcTics();
  EXPECT_EQ(tics, 3);
}

TEST_F(CalcTicsTest, AClockBehindTheConsumedTimeCatchesUp) {
  AdvanceVirtualClock(1000);
  // The plain difference would be 70 - 500, a negative tic count. Instead the count falls back to
  // the clock's 70 and the call waits for tic 71, giving one tic.
  lasttimecount = 500;  // as after the clock was reset behind the game
  CalcTics();
  EXPECT_EQ(tics, 1);
  EXPECT_EQ(lasttimecount, 71);
}

TEST(PowerUpDisplay, SteadyThenBlinking) {
  struct Case {
    int tics;
    bool shown;
  };
  // The pairs sit on the edges of the blinking: steady down to 336, then shown for 16 tics in each
  // 70, as 280 to 265, 210 to 195, 140 to 125 and 70 to 55. Zero stays hidden although it is a
  // multiple of 70, as does a negative time.
  const Case cases[] = {{10000, true}, {336, true}, {335, false}, {281, false}, {280, true}, {265, true},
                        {264, false},  {210, true}, {195, true},  {194, false}, {140, true}, {125, true},
                        {100, false},  {70, true},  {55, true},   {54, false},  {0, false},  {-5, false}};
  for (const Case& c : cases) EXPECT_EQ(PowerUpShown(c.tics), c.shown) << c.tics;
}

TEST(Messages, ANewMessageReplacesTheOldAndRestartsItsTime) {
  GetMessage("Picked up a clip.");
  // Stands for a message already partly run down, so the 210 below proves a restart and not time
  // left over.
  messagetime = 20;
  GetMessage("You need a blue key");
  EXPECT_STREQ(gamestate.message, "You need a blue key");
  EXPECT_EQ(messagetime, 210);
  tics = 7;
  DrawMessage();
  EXPECT_EQ(messagetime, 203);
  // 47 characters are the most the message keeps; the eight of "overflow" must be cut off, not
  // written past them.
  const std::string longest(47, 'x');
  GetMessage((longest + "overflow").c_str());
  EXPECT_EQ(std::string(gamestate.message), longest);
}

TEST(LevelNames, OneShortTitlePerLevel) {
  std::set<std::string> distinct;
  for (const char* name : levelNameList) {
    ASSERT_NE(name, nullptr);
    EXPECT_LE(std::strlen(name), 26u) << name;
    EXPECT_GT(std::strlen(name), 0u);
    distinct.insert(name);
  }
  // A repeated name would collapse in the set and make it smaller than the list.
  EXPECT_EQ(distinct.size(), levelNameList.size());
}

TEST(LevelNames, MatchTheTitlesOfTheDefaultMaps) {
  DefaultDataSet data;
  for (int map = 0; map < NUMLEVELNAMES; ++map) {
    ASSERT_NE(mapheaderseg[map], nullptr) << map;
    // The length is bounded by the field's size because a name that fills the field has no
    // terminating zero.
    const std::string title(mapheaderseg[map]->name,
                            strnlen(mapheaderseg[map]->name, sizeof mapheaderseg[map]->name));
    EXPECT_EQ(title, levelNameList[map]) << map;
  }
}

TEST(FpsCounter, CountsFramesPerHalfSecondDoubled) {
  fps = 17;
  fps_frames = fps_time = 0;
  for (int frame = 0; frame < 17; ++frame) CountFrameForFps(2);  // 34 tics: not yet
  EXPECT_EQ(fps, 17);
  // 18 frames doubled give 36. Half a second is 35 tics, so the one tic beyond it is carried into
  // the next count instead of being lost.
  CountFrameForFps(2);  // 36 tics
  EXPECT_EQ(fps, 36);
  EXPECT_EQ(fps_time, 1);
  EXPECT_EQ(fps_frames, 0);

  // With smooth motion frames between the tics count without time, and a world frame the cap left
  // undrawn counts its time alone: 18 world frames of 2 tics, every third drawn, and 60 between.
  for (int frame = 0; frame < 18; ++frame) {
    // Frames 0, 3, 6, 9, 12 and 15 count as drawn, 6 in all, and 17 * 3 = 51 come between. Time
    // starts from the carried tic, so it reaches 35 after 17 world frames, not yet enough, and 37
    // after the last, which publishes 2 * 57 = 114.
    CountFrameForFps(2, frame % 3 == 0);
    for (int between = 0; between < 3 && frame < 17; ++between) CountFrameForFps(0);
  }
  EXPECT_EQ(fps, 2 * (6 + 51));
}

class FizzleTest : public VideoTest {};

TEST_F(FizzleTest, ParametersFollowTheScreenSize) {
  struct Case {
    unsigned width, height;
    int rowbits;
    std::uint32_t mask;
  };
  // Row bits are what the height needs, and the mask's top bit follows width and row bits
  // together: 640 x 400 takes 10 + 9 = 19 bits, so bit 18 is the highest. 16000 x 12000 would take
  // 28, but its mask stops at 25.
  const Case cases[] = {{640, 400, 9, 0x40023},
                        {320, 200, 8, 0x12000},
                        {1920, 1200, 11, 0x300000},
                        {3840, 2400, 12, 0xE10000},
                        {16000, 12000, 14, 0x1200000}};
  for (const Case& c : cases) {
    screenWidth = c.width;
    screenHeight = c.height;
    VH_Startup();
    EXPECT_EQ(rndbits_y, c.rowbits) << c.width;
    EXPECT_EQ(rndmask, c.mask) << c.width;
  }
}

TEST_F(FizzleTest, TheSequenceVisitsEveryPixelAndTheScreenEndsWithTheSource) {
  OpenVideo(640, 400, 8);
  VH_Startup();
  // One flag for each 19-bit value, the 10 column and 9 row bits of a 640 x 400 screen. Meeting a
  // set flag means the sequence has closed a loop without passing 0.
  std::vector<bool> seen(std::size_t{1} << 19);
  std::uint32_t v = 0, steps = 0;
  do {
    ASSERT_FALSE(seen[v]) << v;
    seen[v] = true;
    v = FizzleStep(v);
    ++steps;
  } while (v != 0);
  EXPECT_EQ(steps, (1u << 19) - 1);

  // A diagonal pattern gives neighbouring pixels different values, so a pixel that was skipped or
  // copied to the wrong place shows.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x)
      static_cast<Uint8*>(screenBuffer->pixels)[y * screenBuffer->pitch + x] = (x + y) & 0xFF;
  const std::uint32_t before = GetTimeCount();
  EXPECT_FALSE(FizzleFade(screenBuffer, 0, 0, 640, 400, 20, false));
  EXPECT_GE(GetTimeCount() - before, 18u);  // paced by the tic clock
  const Uint8* shown = static_cast<const Uint8*>(screen->pixels);
  for (int y = 0; y < 400; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(shown[y * screen->pitch + x], (x + y) & 0xFF);
}

class ViewSizePreviewTest : public VideoTest {};

TEST_F(ViewSizePreviewTest, ClearsTheLayoutsAreaAndLeavesTheViewAlone) {
  OpenVideo(640, 400, 8);
  BuildTables();
  NewViewSize(20);
  struct Case {
    int size, clearedRows;
    const char* caption;
  };
  // Sizes up to 20 clear 336 rows and leave the 64 below at the fill colour; from 21 on all 400
  // rows go. Sizes 22 and 30 share a layout and a caption.
  const Case cases[] = {{20, 336, nullptr},
                        {19, 336, nullptr},
                        {21, 400, "Full screen"},
                        {22, 400, "Full screen/No HUD"},
                        {30, 400, "Full screen/No HUD"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    VL_ClearScreen(5);
    ShowViewSize(c.size);
    for (int y = 0; y < 400; y += 7) EXPECT_EQ(PixelAt(100, y), y < c.clearedRows ? 0 : 5) << y;
    EXPECT_EQ(PixelAt(639, c.clearedRows - 1), 0);
    if (c.caption)
      EXPECT_STREQ(ViewSizeCaption(c.size), c.caption);
    else
      EXPECT_EQ(ViewSizeCaption(c.size), nullptr);
    // The preview must not resize the view: these are still the dimensions that NewViewSize(20)
    // set, whatever size was previewed.
    EXPECT_EQ(viewwidth, 640);
    EXPECT_EQ(viewheight, 336);
  }
}

// A whole frame through the real display: the walls of a small room seen from the player.
class FrameTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    OpenVideo(640, 400, 8);
    BuildTables();
    SetupWalls();
    NewViewSize(21);
    VH_Startup();
    InitActorList();
    // 0x208000 is 32.5 in 16.16 fixed point, the middle of tile 32. Facing angle 0, the player
    // looks along +x at the wall in column 40.
    player->x = 0x208000;
    player->y = 0x208000;
    player->tilex = player->tiley = 32;
    player->angle = 0;
    std::memset(tilemap, 0, sizeof tilemap);
    for (int i = 0; i < MAPSIZE; ++i) tilemap[40][i] = 1;
    pages_.assign(2 * TEXTUREAREA, 9);
    // The third entry is the end of the second page, so each page's length can be taken from the
    // pointer after it.
    starts_ = {pages_.data(), pages_.data() + TEXTUREAREA, pages_.data() + 2 * TEXTUREAREA};
    savedPages_ = PMPages;
    savedChunks_ = ChunksInFile;
    PMPages = starts_.data();
    ChunksInFile = 2;
    PMSpriteStart = 2;
    gamestate.episode = 0, gamestate.mapnum = 1;  // a level without a sky: the fixture has two pages
    for (auto& plane : planes_) plane.fill(0);
    for (int p = 0; p < MAPPLANES; ++p) savedPlanes_[p] = mapsegs[p], mapsegs[p] = planes_[p].data();
  }
  // The engine's page and map pointers lead into this fixture's own arrays, so they have to be put
  // back before the fixture is destroyed.
  void TearDown() override {
    PMPages = savedPages_;
    ChunksInFile = savedChunks_;
    for (int p = 0; p < MAPPLANES; ++p) mapsegs[p] = savedPlanes_[p];
    fizzlein = false;
    VideoTest::TearDown();
  }
  std::vector<std::uint8_t> pages_;
  std::array<std::uint8_t*, 3> starts_{};
  std::array<std::array<std::uint16_t, MAPAREA>, MAPPLANES> planes_{};
  std::array<std::uint16_t*, MAPPLANES> savedPlanes_{};
  std::uint8_t** savedPages_ = nullptr;
  int savedChunks_ = 0;
};

TEST_F(FrameTest, DrawsTheViewPresentsItAndCountsTheFrame) {
  frameon = 0;
  fizzlein = true;
  WorldLook();
  std::uint8_t seen[MAPSIZE][MAPSIZE];
  std::memcpy(seen, spotvis, sizeof seen);
  ThreeDRefresh();
  EXPECT_EQ(std::memcmp(seen, spotvis, sizeof seen), 0) << "the drawn frame keeps what the look saw";
  EXPECT_FALSE(fizzlein);
  EXPECT_EQ(lasttimecount, static_cast<std::int32_t>(GetTimeCount()));  // the fizzle is not played
  EXPECT_EQ(frameon, 1);
  // The eye lies 0x5700 behind the player along the line of sight; at angle 0 that is wholly along
  // x.
  EXPECT_EQ(viewx, 0x208000 - 0x5700);
  EXPECT_EQ(spotvis[32][32], 1);
  EXPECT_EQ(spotvis[39][32], 1);
  // The tile of the wall itself stays unmarked: rays mark the open tiles they pass through, up to
  // 39.
  EXPECT_EQ(spotvis[40][32], 0);
  // Wall heights are in eighths of a pixel of half height, so the shift gives the rows from the
  // middle row to the wall's edge.
  const int half = wallheight[320] >> 3;
  // The eye is at 0x202900 and the wall at 0x280000, so the distance is 0x7D700 and the divisor
  // 0x7D7.
  EXPECT_EQ(wallheight[320], heightnumerator / (((40 << 16) - viewx) >> 8));
  const Uint8* shown = static_cast<const Uint8*>(screen->pixels);
  EXPECT_EQ(shown[200 * screen->pitch + 320], 9);
  // Two rows above the wall's top edge: the cleared background, as the zeroed planes give no
  // ceiling.
  EXPECT_EQ(shown[(200 - half - 2) * screen->pitch + 320], 0);
  ThreeDRefresh();
  EXPECT_EQ(frameon, 2);
}

// Everything of the world a frame could write: the actors, statics and doors with their positions,
// the push wall, the game state, the random index, the tile maps and area tables, and the frame's
// counters and timers.
std::vector<std::uint8_t> WorldBytes() {
  std::vector<std::uint8_t> bytes;
  auto add = [&bytes](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  // The list starts at the player, so the player's record is compared along with the actors'.
  // Whole records are copied, links included, so a relinked list would show as well.
  for (const objstruct* ob = player; ob; ob = ob->next) add(ob, sizeof *ob);
  add(statobjlist, static_cast<std::size_t>(laststatobj - statobjlist) * sizeof(statstruct));
  add(doorobjlist, sizeof doorobjlist);
  add(doorposition, sizeof doorposition);
  for (const std::uint16_t* v : {&pwallstate, &pwallpos, &pwallx, &pwally, &pwalldir, &pwalltile}) add(v, 2);
  add(&gamestate, sizeof gamestate);
  add(&rndindex, sizeof rndindex);
  add(spotvis, sizeof spotvis);
  add(tilemap, sizeof tilemap);
  add(actorat, sizeof actorat);
  add(areaconnect, sizeof areaconnect);
  add(areabyplayer, sizeof areabyplayer);
  for (const std::int32_t* v : {&frameon, &messagetime, &lasttimecount}) add(v, sizeof *v);
  add(&anglefrac, sizeof anglefrac);
  add(&tics, sizeof tics);
  add(&fizzlein, sizeof fizzlein);
  add(&playstate, sizeof playstate);
  return bytes;
}

const statestruct s_standstill = {0, 300, 0, nullptr, nullptr, &s_standstill};

TEST_F(FrameTest, AFrameBetweenTheTicsChangesNothingOfTheWorld) {
  SpawnNewObj(36, 33, &s_standstill);
  objstruct* actor = newobj;
  GetMessage("Picked up a clip.");
  tics = 1;
  frameon = 0;
  WorldLook();
  ThreeDRefresh();
  // A world frame: the player steps and turns, the actor walks.
  RememberWorldFrame();
  // Moving both after the remembered frame makes the old and new positions differ, so a placement
  // left behind by the drawing would show in the bytes.
  player->x += 0x4000;
  player->angle = 3;
  actor->x -= 0x6000;
  const std::vector<std::uint8_t> before = WorldBytes();
  const std::uint64_t hash = WorldHash();
  DrawFrameBetween(0.5, 0);
  EXPECT_EQ(WorldBytes(), before);
  EXPECT_EQ(WorldHash(), hash) << "the hash a demo keeps the world in step by";
  // The view variables lie outside WorldBytes, so their return to the world's values is checked
  // separately, here and in the two lines after.
  EXPECT_EQ(viewx, player->x - FixedMul(focallength, viewcos)) << "the view is the world's again";
  EXPECT_EQ(viewdoorposition, doorposition);
  EXPECT_EQ(viewactorplacement, nullptr);
  // The world frame's own frame does write the world: its frame count, its message time.
  ThreeDRefreshBetween(0.5, 0, true);
  EXPECT_NE(WorldBytes(), before);
  EXPECT_EQ(frameon, 2);
  // Two frames took one tic each: the first refresh and this one. The frame between took none.
  EXPECT_EQ(messagetime, MESSAGETICS - 2);
  // The message time is global and this fixture does not reset it, so a later test's frame would
  // otherwise draw the message.
  messagetime = 0;
}

// The frame's text: the message, the level name and the frames-per-second box, drawn from a menu
// font whose pictures are 4 x 1 bars in the colour of their number less 200, and a font 0 whose
// digits are 3 x 5 blocks.
class FrameTextTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    std::strcpy(graphext, "kzt");
    for (int chunk = MENUFONT_FIRST; chunk <= MENUFONT_LAST; ++chunk)
      set_.SolidPicture(chunk, 4, 1, static_cast<std::uint8_t>(chunk - 200));
    const char* block[] = {"###", "###", "###", "###", "###"};
    set_.Font(0, 5,
              {{'1', {block[0], block[1], block[2], block[3], block[4]}},
               {'7', {block[0], block[1], block[2], block[3], block[4]}}});
    set_.Open();
    // The fps count is drawn with font 0, which has to be loaded before a frame uses it.
    CA_CacheGrChunk(STARTFONT);
    std::memset(Keyboard, 0, sizeof Keyboard);
    messagetime = 0;
    fps = 0;
  }
  void TearDown() override {
    std::memset(Keyboard, 0, sizeof Keyboard);
    messagetime = 0;
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    FrameTest::TearDown();
  }
  // Goes from a character to its picture's chunk number and then to that picture's colour, so a
  // pixel tells which letter was drawn there.
  static Uint8 Colour(char c) { return static_cast<Uint8>(alpha[static_cast<unsigned char>(c)] - 200); }
  static Uint8 Shown(int x, int y) {
    return static_cast<const Uint8*>(screen->pixels)[y * screen->pitch + x];
  }
  GraphicsSet set_;
};

TEST_F(FrameTextTest, MessageLevelNameAndFpsBoxAreDrawnWhereTheyBelong) {
  ThreeDRefresh();
  // The bare view's colour at both text positions, taken before any text exists; later checks use
  // it to show that text is gone.
  const Uint8 view = Shown(4, 4);
  EXPECT_EQ(Shown(4, 320), view);

  GetMessage("B.");
  tics = 3;
  ThreeDRefresh();
  EXPECT_EQ(messagetime, 207);
  EXPECT_EQ(Shown(4, 4), Colour('B'));    // at design (2, 2)
  // Design (2, 2) doubles to (4, 4) and the bar to 8 x 2 pixels, so (11, 5) is its last corner.
  EXPECT_EQ(Shown(11, 5), Colour('B'));   // a 4 x 1 bar, magnified twice
  EXPECT_EQ(Shown(20, 12), Colour('.'));  // four lower, after B's 8
  // The menu font is loaded just for the text and must be released again by the end of the frame.
  for (int chunk = MENUFONT_FIRST; chunk <= MENUFONT_LAST; ++chunk) EXPECT_EQ(grsegs[chunk], nullptr);

  messagetime = 0;
  Keyboard[SDLK_TAB] = true;
  gamestate.episode = 1;
  gamestate.mapnum = 4;  // level 14, without a sky
  ThreeDRefresh();
  EXPECT_EQ(Shown(4, 4), view);
  EXPECT_EQ(Shown(4, 320), Colour(levelNameList[14][0]));
  EXPECT_EQ(Shown(4, 322), view);

  Keyboard[SDLK_TAB] = false;
  Keyboard[SDLK_o] = true;
  fps = 17;
  ThreeDRefresh();
  EXPECT_TRUE(fpscounter);
  // The box: 50 x 10 design pixels at (270, 0) in colour 0, the count in colour 181 from (274, 1),
  // "fps" from (292, 2).
  EXPECT_EQ(Shown(540, 0), 0);
  EXPECT_EQ(Shown(639, 19), 0);
  EXPECT_EQ(Shown(548, 2), 181);  // 1
  // A 3 x 5 digit doubles to 6 x 10 pixels: the 1 fills columns 548 to 553 and rows 2 to 11, and
  // the 7 follows at 554.
  EXPECT_EQ(Shown(553, 11), 181);
  EXPECT_EQ(Shown(554, 2), 181);  // 7
  EXPECT_EQ(Shown(560, 2), 0);
  EXPECT_EQ(Shown(584, 4), Colour('f'));
  EXPECT_EQ(Shown(584 + 2 * 8, 4), Colour('p'));  // after f's 8
  EXPECT_EQ(Shown(540, 20), view);

  // Longer counts (frames between the tics) grow to the left and stop short of "fps".
  for (int count : {1717, 1717171}) {  // the test font's digits are narrower than the game's
    fps = count;
    ThreeDRefresh();
    // Finds the rightmost column in the count's colour. Seven digits are 42 pixels wide, so
    // starting at 548 as the short count does they would run to 589, over the "fps" at 584.
    int right = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 500; x < 584; ++x)
        if (Shown(x, y) == 181) right = std::max(right, x);
    EXPECT_GT(right, 566) << count;
    EXPECT_LT(right, 582) << count << ": a design pixel's gap before fps";
    EXPECT_EQ(Shown(584, 4), Colour('f'));
  }
}

}  // namespace
