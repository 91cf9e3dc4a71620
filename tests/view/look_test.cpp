// The world's look on a fixture world: pick-ups within reach, actors seen or hidden, and a look cast
// at another width than the view's seeing what a view of that width sees.
#include "view/look.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "player/items.h"
#include "shell/gamestate.h"
#include "view/refresh.h"
#include "view/sprites.h"
#include "view/viewfixture.h"

namespace {

const statestruct s_standing = {0, 300, 0, nullptr, nullptr, &s_standing};

class LookTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    NewGame(2, 0);
    // The look needs a frame buffer to exist, as a drawn frame does; it never draws into it.
    surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 8, 0, 0, 0, 0);
    screenBuffer = surface_;
    for (int i = 0; i < MAPSIZE; ++i) Wall(i, 0, 1), Wall(i, 63, 1), Wall(0, i, 1), Wall(63, i, 1);
  }
  void TearDown() override {
    SetLookWidth(0);
    screenBuffer = nullptr;
    SDL_FreeSurface(surface_);
    ViewTest::TearDown();
  }
  static void StandAt(double x, double y, int angle) {
    player->x = static_cast<fixed>(x * TILEGLOBAL);
    player->y = static_cast<fixed>(y * TILEGLOBAL);
    player->tilex = static_cast<std::uint16_t>(player->x >> TILESHIFT);
    player->tiley = static_cast<std::uint16_t>(player->y >> TILESHIFT);
    player->angle = static_cast<std::int16_t>(angle);
  }
  SDL_Surface* surface_ = nullptr;
};

TEST_F(LookTest, TakesThePickUpsSeenWithinReach) {
  SpawnStatic(21, 20, SECRETMARKERROW);
  const statstruct* marker = laststatobj - 1;
  StandAt(20.8, 20.5, 0);  // the marker's tile centre 0.7 tiles ahead
  WorldLook();
  EXPECT_EQ(+gamestate.secretsfound, 1);
  EXPECT_EQ(+marker->sprite, -1);

  // A clip two tiles ahead is seen but out of reach.
  InitStaticList();
  SpawnStatic(22, 20, 3);
  const statstruct* far = laststatobj - 1;
  const int bullets = gamestate.bullets;
  WorldLook();
  EXPECT_NE(+far->sprite, -1);
  EXPECT_EQ(+gamestate.bullets, bullets);
  StandAt(21.8, 20.5, 0);
  WorldLook();
  EXPECT_EQ(+far->sprite, -1) << "seen and within reach";
  EXPECT_GT(+gamestate.bullets, bullets);
}

TEST_F(LookTest, MarksTheActorsItSeesAndForgetsTheHiddenOnes) {
  SpawnNewObj(25, 20, &s_standing);
  objstruct* seen = newobj;
  SpawnNewObj(25, 23, &s_standing);
  objstruct* hidden = newobj;
  hidden->flags |= AF_VISIBLE;
  // A corner of walls between the eye and the second actor and every tile around it.
  for (int i = 21; i < 31; ++i) Wall(22, i, 1), Wall(i, 21, 1);
  StandAt(20.5, 20.5, 0);
  WorldLook();
  EXPECT_TRUE(seen->flags & AF_VISIBLE);
  EXPECT_EQ(+seen->active, 1);
  EXPECT_NEAR(seen->spritex, centerx, 1) << "straight ahead";
  EXPECT_FALSE(hidden->flags & AF_VISIBLE);
  EXPECT_EQ(+hidden->active, 0);
}

TEST_F(LookTest, AtAnotherWidthSeesWhatAViewOfThatWidthSees) {
  // A maze of pillars, so that which tiles thin gaps let a ray through depends on the columns.
  for (int x = 2; x < 62; x += 2)
    for (int y = 2; y < 62; y += 3) Wall(x, y, 1);
  SpawnNewObj(40, 33, &s_standing);
  for (const int width : {320, 1920}) {
    SCOPED_TRACE(width);
    StandAt(30.3, 31.6, 17);
    UseScreen(static_cast<unsigned>(width), static_cast<unsigned>(width) * 5 / 8);
    CalcViewVariables();
    Render();
    std::uint8_t drawn[MAPSIZE][MAPSIZE];
    std::memcpy(drawn, spotvis, sizeof drawn);
    drawn[player->tilex][player->tiley] = 1;
    TransformActor(newobj, centerx, scale, heightnumerator);
    const objstruct projected = *newobj;

    UseScreen(width == 320 ? 1920 : 320, width == 320 ? 1200 : 200);  // the screen is another size
    SetLookWidth(width);
    WorldLook();
    EXPECT_EQ(std::memcmp(drawn, spotvis, sizeof drawn), 0);
    EXPECT_EQ(LookProjection().width, width);
    EXPECT_EQ(+newobj->spritex, +projected.spritex);
    EXPECT_EQ(+newobj->spriteheight, +projected.spriteheight);
  }
}

}  // namespace
