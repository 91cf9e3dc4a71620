// The sprite pass on a fixture world: sizes and top edges of the size classes, clipping against
// nearer walls, the eight rotations, plane sprites from every side, pick-ups in reach and the weapon.
#include "view/sprites.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/sound.h"
#include "data/pages.h"
#include "shell/gamestate.h"
#include "view/refresh.h"
#include "view/viewfixture.h"
#include "world/actors.h"
#include "world/statics.h"

namespace {

const statestruct s_turning = {1, 300, 0, nullptr, nullptr, &s_turning};

// The drawn area of one colour in the view.
struct Box {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool empty() const { return right < 0; }
};

class SpritesTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    std::vector<std::vector<std::uint8_t>> sprites(1200);
    // Solid sprites in their number's colour: 8 (large texels), 50 (wall-sized), 65 (hung),
    // 300 to 307 (the eight views of an actor), 1131 (the pistol), and 1183 split in two colours.
    for (int n : {8, 50, 65, 1131}) sprites[n] = Solid(static_cast<std::uint8_t>(n % 251), 0, 127);
    for (int n = 300; n < 308; ++n) sprites[n] = Solid(static_cast<std::uint8_t>(100 + n - 300), 0, 127);
    sprites.resize(1184);
    TexelGrid halves;
    for (int c = 0; c < 128; ++c)
      for (int r = 0; r < 128; ++r) halves[c * 128 + r] = c < 64 ? 20 : 40;
    sprites[1183] = PM_BuildSpritePage(halves);
    UseSpritePages(sprites);
    std::fill(wallheight.begin(), wallheight.end(), 0);
    std::memset(spotvis, 0, sizeof spotvis);
    frameon = 0;
    NewGame(2, 0);
  }
  static std::vector<std::uint8_t> Solid(std::uint8_t colour, int first, int last) {
    TexelGrid grid;
    grid.fill(kTransparent);
    for (int c = first; c <= last; ++c)
      for (int r = 0; r < 128; ++r) grid[c * 128 + r] = colour;
    return PM_BuildSpritePage(grid);
  }
  Box Find(std::uint8_t colour) const {
    Box box;
    for (int y = 0; y < viewheight; ++y)
      for (int x = 0; x < viewwidth; ++x)
        if (Pixel(x, y) == colour)
          box = {std::min(box.left, x), std::max(box.right, x), std::min(box.top, y),
                 std::max(box.bottom, y)};
    return box;
  }
  static statstruct& Static(int x, int y, int sprite, std::uint32_t flags = 0, int itemtype = 0) {
    statstruct& stat = *laststatobj++;
    stat = {static_cast<std::uint8_t>(x),
            static_cast<std::uint8_t>(y),
            static_cast<std::int16_t>(sprite),
            VisTileRef::Of(x, y),
            flags,
            static_cast<std::uint8_t>(itemtype)};
    spotvis[x][y] = 1;
    return stat;
  }
  // The eye at (ex, ey) in tiles facing angle, with the player standing there too.
  static void Eye(double ex, double ey, int angle) {
    player->x = static_cast<fixed>(ex * TILEGLOBAL);
    player->y = static_cast<fixed>(ey * TILEGLOBAL);
    player->angle = static_cast<std::int16_t>(angle);
    SetViewPose(player->x, player->y, angle);
  }
};

TEST_F(SpritesTest, EachSizeClassHasTheWidthAndTopEdgeOfItsDistance) {
  struct Case {
    int sprite;
    int widthInS, aboveHorizonInS, belowHorizonInS;  // in half wall heights s
  };
  const Case cases[] = {{8, 4, 3, 1}, {50, 2, 1, 1}, {65, 4, 2, 2}};
  for (const Case& c : cases) {
    for (double distance : {1.5, 3.0, 7.25}) {
      SCOPED_TRACE(testing::Message() << "sprite " << c.sprite << " at " << distance);
      std::fill(frame_.begin(), frame_.end(), 0xEE);
      InitStaticList();
      Eye(10.5 - distance, 10.5, 0);  // the eye `distance` west of the tile's centre, facing east
      Static(10, 10, c.sprite);
      DrawScaleds();
      const fixed depth = (10 << 16) + 0x8000 - viewx - 0x2000;
      const int s = (heightnumerator / (depth >> 8)) >> 3;
      const Box box = Find(static_cast<std::uint8_t>(c.sprite));
      ASSERT_FALSE(box.empty());
      EXPECT_EQ(box.left, centerx - c.widthInS * s / 2);
      EXPECT_EQ(box.right + 1, centerx + c.widthInS * s / 2);
      EXPECT_EQ(box.top, std::max(0, viewheight / 2 - c.aboveHorizonInS * s));
      EXPECT_EQ(box.bottom + 1, std::min(viewheight, viewheight / 2 + c.belowHorizonInS * s));
    }
  }
}

TEST_F(SpritesTest, ASpriteHalfBehindAWallIsCutAtTheWallsColumns) {
  const int height = 400;
  for (int x = 0; x < viewwidth; ++x) wallheight[x] = x < 300 ? height + 1 : x < 310 ? height : height - 50;
  ScaleShape(300, 8, height, 0);
  const Box box = Find(8);
  EXPECT_EQ(box.left, 300) << "the nearer wall hides the columns left of 300";
  EXPECT_EQ(box.right + 1, 300 + 2 * (height >> 3)) << "a wall at the same distance hides nothing";
  for (int y = box.top; y <= box.bottom; ++y) EXPECT_EQ(Pixel(299, y), 0xEE);
}

TEST_F(SpritesTest, EightViewersSeeTheEightRotations) {
  // An actor facing east (or north) on tile (20, 20), seen from eight points around it, each
  // viewer looking at it: from the side it faces the front view (0), then anticlockwise.
  for (int facing : {east, north}) {
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(testing::Message() << "facing " << facing << ", viewer at " << k * 45 << " degrees");
      std::fill(frame_.begin(), frame_.end(), 0xEE);
      InitActorList();
      SpawnNewObj(20, 20, &s_turning);
      newobj->dir = facing;
      const int around = (k * 45 + facing * 45) % 360;
      const double rad = around * 3.14159265358979 / 180;
      Eye(20.5 + 3 * std::cos(rad), 20.5 - 3 * std::sin(rad), (around + 180) % 360);
      spotvis[20][20] = 1;
      const objstruct before = *newobj;
      DrawScaleds();
      EXPECT_EQ(Pixel(centerx, viewheight / 2), 100 + k);
      EXPECT_EQ(std::memcmp(&before, newobj, sizeof before), 0) << "drawing changes nothing of the actor";
    }
  }
}

TEST_F(SpritesTest, ActorsAreSeenOnTheirTileOrBesideASeenOpenTile) {
  struct Case {
    bool ownTile, neighbourSeen, neighbourWall, drawn;
  };
  const Case cases[] = {{true, false, false, true},
                        {false, true, false, true},
                        {false, true, true, false},
                        {false, false, false, false}};
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), 0xEE);
    std::memset(spotvis, 0, sizeof spotvis);
    InitActorList();
    SpawnNewObj(20, 20, &s_turning);
    newobj->flags |= AF_VISIBLE;
    Eye(15.5, 20.5, 0);
    spotvis[20][20] = c.ownTile;
    spotvis[19][21] = c.neighbourSeen;
    Wall(19, 21, c.neighbourWall ? 1 : 0);
    DrawScaleds();
    EXPECT_EQ(Pixel(centerx, viewheight / 2) != 0xEE, c.drawn);
    EXPECT_EQ(ActorSeen(newobj), c.drawn);
  }
}

TEST_F(SpritesTest, AFrameKeepsTwoHundredAndFortyNineObjects) {
  // Far objects of sprite 65 fill the list; a nearer sprite 8 after them is kept only while there
  // is room.
  for (int far : {248, 249}) {
    SCOPED_TRACE(far);
    std::fill(frame_.begin(), frame_.end(), 0xEE);
    InitStaticList();
    Eye(10.5, 20.5, 0);
    for (int i = 0; i < far; ++i) Static(16, 20, 65);
    Static(13, 20, 8);
    Static(13, 20, 8);
    DrawScaleds();
    EXPECT_EQ(visptr - vislist, std::min(far + 2, MAXVISIBLE - 1));
    EXPECT_EQ(Find(8).empty(), far == 249);
  }
}

TEST_F(SpritesTest, TheNearestSpriteOfAVeryWideViewIsDrawn) {
  UseScreen(8192, 400);
  InitStaticList();
  Static(20, 20, 8);
  // The tile's centre exactly as near as anything is projected.
  const fixed eyex = (20 << 16) + 0x8000 - 0x2000 - MINDIST;
  player->x = eyex + focallength;
  player->y = (20 << 16) + 0x8000;
  player->angle = 0;
  SetViewPose(player->x, player->y, 0);
  DrawScaleds();
  EXPECT_GT(heightnumerator / (MINDIST >> 8), 32000) << "a height past the old drawn mark";
  EXPECT_EQ(Pixel(centerx, viewheight / 2 + 4), 8);
}

TEST_F(SpritesTest, PlaneSpritesFaceOnEdgeOnAndFromBehind) {
  // An east-west plane through the middle of tile (20, 20): left half colour 20, right half 40.
  auto draw = [&](double ex, double ey, int angle) {
    std::fill(frame_.begin(), frame_.end(), 0xEE);
    InitStaticList();
    Static(20, 20, 1183, SF_PLANE_MID);
    Eye(ex, ey, angle);
    DrawScaleds();
  };
  draw(20.5, 23.5, 90);  // three tiles south, facing north: face-on
  const Box left = Find(20), right = Find(40);
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(right.empty());
  EXPECT_LT(left.right, right.left) << "the image reads left to right";
  EXPECT_NEAR(right.right + 1 - left.left, scale * 0x10800LL / ((3 << 16) + focallength), 2)
      << "a tile and two sixty-fourths wide";
  EXPECT_NEAR((left.right + right.left) / 2, centerx, 2);

  draw(20.5, 17.5, 270);  // from the north: the same image, not mirrored
  EXPECT_LT(Find(20).right, Find(40).left);

  draw(25.5, 20.5, 180);  // from the east, looking along the plane: edge-on, a sliver at most
  const Box edge = Find(20), edge2 = Find(40);
  EXPECT_LE(std::max(edge.right, edge2.right) - std::min(edge.left, edge2.left), 2);

  draw(20.5, 20.7, 0);  // standing beside the plane, one end behind the eye: not drawn at all
  EXPECT_TRUE(Find(20).empty() && Find(40).empty());

  // A wall exactly as far as the plane hides it (an ordinary sprite would be drawn).
  std::fill(frame_.begin(), frame_.end(), 0xEE);
  InitStaticList();
  Static(20, 20, 1183, SF_PLANE_MID);
  Eye(20.5, 23.5, 90);
  std::fill(wallheight.begin(), wallheight.end(), heightnumerator / (((3 << 16) - focallength) >> 8) + 1);
  DrawScaleds();
  EXPECT_TRUE(Find(20).empty() && Find(40).empty());
}

TEST_F(SpritesTest, APlaneWithoutAPositionStopsTheProgram) {
  InitStaticList();
  Static(20, 20, 1183, SF_PLANE_NS);
  Eye(20.5, 23.5, 90);
  // The shutdown on the way out releases the page manager's blocks, which are the fixture's here.
  std::uint8_t** pages = PMPages;
  PMPages = nullptr;
  EXPECT_QUITS_WITH(DrawScaleds(), 1, "Unknown directional 3d sprite position (shapenum = 1183)");
  PMPages = pages;
}

TEST_F(SpritesTest, PickUpsAreDrawnUntilTakenAndTheSecretMarkerIsNeverDrawn) {
  InitStaticList();
  SpawnStatic(21, 20, SECRETMARKERROW);
  spotvis[21][20] = 1;
  statstruct& clip = Static(22, 20, 8, SF_BONUS, it_clip);
  Eye(20.8, 20.5, 0);
  const int bullets = gamestate.bullets;
  DrawScaleds();
  EXPECT_EQ(+clip.sprite, 8) << "drawing takes nothing, even within reach";
  EXPECT_EQ(+gamestate.bullets, bullets);
  EXPECT_EQ(+gamestate.secretsfound, 0);
  const Box box = Find(8);
  EXPECT_FALSE(box.empty());
  EXPECT_TRUE(std::all_of(frame_.begin(), frame_.end(), [](std::uint8_t p) { return p == 0xEE || p == 8; }))
      << "the marker draws nothing";
  std::fill(frame_.begin(), frame_.end(), 0xEE);
  clip.sprite = -1;
  DrawScaleds();
  EXPECT_TRUE(Find(8).empty()) << "a taken pick-up is gone";
}

TEST_F(SpritesTest, ThePistolAtRestSitsWhereTheBobPutsIt) {
  UseScreen(640, 400);
  NewViewSize(20);  // with the status bar: the view is 640 x 336
  frame_.assign(frame_.size(), 0xEE);
  gamestate.weaponinhand = 2;
  gamestate.weaponpic = 0;
  gamestate.boby = 3;
  gamestate.bobx = 5;
  gamestate.weaponheight = 10;
  gamestate.invisibilityshown = 0;
  DrawPlayerWeapon();
  const Box box = Find(1131 % 251);
  EXPECT_EQ(box.top, 400 - 2 * (150 - (3 + 10)));
  EXPECT_EQ(box.left, 320 - 40 + 5 - 128);
  EXPECT_EQ(box.right + 1, 320 - 40 + 5 + 128);
  EXPECT_EQ(box.bottom + 1, viewheight) << "cut at the view's bottom";

  // The deepest dip of the bob is the same share of the screen at every size.
  for (const auto& [width, height] : {std::pair{640, 400}, std::pair{1920, 1200}, std::pair{320, 200}}) {
    UseScreen(width, height);
    NewViewSize(20);
    frame_.assign(frame_.size(), 0xEE);
    const int u = height / 200;
    gamestate.boby = static_cast<std::int16_t>(15 * u);
    gamestate.weaponheight = 0;
    gamestate.invisibilityshown = 0;
    DrawPlayerWeapon();
    EXPECT_EQ(Find(1131 % 251).top, height - u * (150 - 30)) << width << " x " << height;
  }
  UseScreen(640, 400);
  NewViewSize(20);
  gamestate.boby = 3;
  gamestate.weaponheight = 10;

  // Invisible: a silhouette of black and untouched pixels, flickering between frames.
  gamestate.invisibilityshown = 1;
  std::vector<std::uint8_t> first;
  for (int pass = 0; pass < 2; ++pass) {
    frame_.assign(frame_.size(), 0xEE);
    DrawPlayerWeapon();
    int black = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) {
        ASSERT_TRUE(Pixel(x, y) == 0 || Pixel(x, y) == 0xEE);
        black += Pixel(x, y) == 0;
      }
    EXPECT_GT(black, 0);
    if (pass == 0) first = frame_;
  }
  EXPECT_NE(first, frame_);

  gamestate.weaponinhand = -1;  // dying: no weapon
  frame_.assign(frame_.size(), 0xEE);
  DrawPlayerWeapon();
  EXPECT_TRUE(Find(0).empty());
}

TEST(StaticAnimation, OffsetsFollowTheFrameCount) {
  struct Case {
    int sprite;
    std::vector<int> everyEighthFrame;  // offsets at frames 0, 8, 16, ...
  };
  const std::vector<Case> cases = {
      {2, {0, 0, 1, 1, 0, 0, 1, 1}},    {45, {0, 0, 1, 1, 2, 2, 0, 0}},   {57, {0, 1, 2, 3, 0, 1, 2, 3}},
      {27, {3, 2, 1, 0, 1, 2, 3, 2}},   {1246, {3, 2, 1, 0, 1, 2, 3, 2}}, {8, {0, 0, 0, 0, 0, 0, 0, 0}},
      {1183, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    for (std::size_t k = 0; k < c.everyEighthFrame.size(); ++k)
      EXPECT_EQ(StaticAnimationOffset(c.sprite, static_cast<std::int32_t>(8 * k + 3)), c.everyEighthFrame[k])
          << "sprite " << c.sprite << " frame " << 8 * k + 3;
}

int sawIdleRequests = 0;
void CountSawIdle(const SoundRequest& request) {
  if (request.sound == SND_SAW_IDLE && !request.overlap) ++sawIdleRequests;
}

TEST_F(SpritesTest, TheChainsawIdlesBetweenTwoFramesEveryEightFrames) {
  sawIdleRequests = 0;
  int idleFrames = 0;
  const SoundPlayedHook previous = SetSoundPlayedHook(CountSawIdle);
  std::vector<std::vector<std::uint8_t>> sprites(1179);
  for (int n = 1175; n <= 1178; ++n) sprites[n] = Solid(static_cast<std::uint8_t>(n - 1000), 0, 127);
  UseSpritePages(sprites);
  gamestate.weaponinhand = 1;
  gamestate.weaponpic = 0;
  gamestate.weaponheight = 0;
  for (frameon = 0; frameon < 32; frameon += 4) {
    std::fill(frame_.begin(), frame_.end(), 0xEE);
    DrawPlayerWeapon();
    PlayWeaponIdleSound();  // the frame's own step, after the drawing
    const bool second = (frameon >> 3) % 2 == 1;
    SCOPED_TRACE(frameon);
    EXPECT_EQ(Find(second ? 175 : 176).empty(), true) << "only one of the two idle frames";
    EXPECT_FALSE(Find(second ? 176 : 175).empty());
    EXPECT_FALSE(Find(second ? 178 : 177).empty()) << "with its right half";
    idleFrames += second;
    EXPECT_EQ(sawIdleRequests, idleFrames) << "the idle sound starts on every frame of 1176";
  }
  SetSoundPlayedHook(previous);
}

}  // namespace
