// Frames between the tics through the real play loop on small levels: where the view, a walking
// monster, a door and the push wall stand part of the way through a world frame; the mouse's turn
// shown at once; no way between across a teleporter, a jump or a level's start; and the pacing,
// which shows as many frames as the cap allows and leaves the world as it would be without them.
#include "view/between.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "input/controls.h"
#include "input/in_input.h"
#include "player/movement.h"
#include "shell/gamestate.h"
#include "shell/pacing.h"
#include "shell/settings.h"
#include "support/world_scenario.h"
#include "view/refresh.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

class BetweenScenario : public WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    smoothmotion = true;
  }
  void TearDown() override {
    PoseWorld();
    WorldScenario::TearDown();
  }

  // The player's pose as the world turns it: degrees with anglefrac's share of the next degree.
  struct Pose {
    fixed x, y;
    double angle;
  };
  static Pose PlayerPose() {
    return {player->x, player->y, player->angle - static_cast<double>(anglefrac) / ANGLESCALE};
  }
  static int Fine(double degrees) {
    int fine = static_cast<int>(std::lround(degrees * 10)) % FINEANGLES;
    return fine < 0 ? fine + FINEANGLES : fine;
  }
  static fixed Mid(fixed a, fixed b) { return a + (b - a) / 2; }
};

TEST_F(BetweenScenario, HalfWayThroughAFrameTheViewAndAWalkingMonsterStandHalfWay) {
  LoadPatrolRoom();
  objstruct* patrol = player->next;
  ASSERT_NE(patrol, nullptr);
  Hold(SDLK_UP);
  Hold(SDLK_LEFT);
  Pose before = PlayerPose();
  fixed monsterX = patrol->x, monsterY = patrol->y;
  int checked = 0;
  Play(60, [&](int frame) {
    const Pose now = PlayerPose();
    if (frame > 1 && now.x != before.x && patrol->x != monsterX) {
      ++checked;
      const ViewBetween half = ViewPoseBetween(0.5, 0);
      EXPECT_NEAR(half.x, Mid(before.x, now.x), 1) << frame;
      EXPECT_NEAR(half.y, Mid(before.y, now.y), 1) << frame;
      EXPECT_NEAR(half.fineangle, Fine((before.angle + now.angle) / 2), 1) << frame;
      EXPECT_EQ(ViewPoseBetween(0, 0).x, before.x) << "where the frame began";
      EXPECT_NEAR(ViewPoseBetween(0, 0).fineangle, Fine(before.angle), 1);
      EXPECT_EQ(ViewPoseBetween(1, 0).x, now.x) << "where it ended";

      PoseBetween(0.5, 0);
      fixed x, y;
      ActorPlaceBetween(patrol, x, y);
      EXPECT_NEAR(x, Mid(monsterX, patrol->x), 1) << frame;
      EXPECT_NEAR(y, Mid(monsterY, patrol->y), 1) << frame;
      // The view's own variables follow the pose; the world's do not move.
      EXPECT_EQ(midangle, half.fineangle);
      EXPECT_EQ(viewx, half.x - FixedMul(focallength, viewcos));
      EXPECT_EQ(+player->x, now.x);
      PoseWorld();
      EXPECT_EQ(midangle, player->angle * 10);
    }
    before = now;
    monsterX = patrol->x;
    monsterY = patrol->y;
    return true;
  });
  EXPECT_GT(checked, 20);
}

TEST_F(BetweenScenario, TheMousesTurnShowsAtOnce) {
  LoadPatrolRoom();
  GrabInput();
  // 40 pixels right of the centre every poll: 80 control units, a turn of four degrees right.
  script::mouseX = static_cast<int>(screenWidth / 2) + 40;
  script::mouseY = static_cast<int>(screenHeight / 2);
  Hold(SDLK_LEFT);  // and a turn left from the keyboard, which is spread over the frame
  Pose before = PlayerPose();
  int checked = 0;
  Play(20, [&](int frame) {
    const Pose now = PlayerPose();
    if (frame > 1) {
      ++checked;
      EXPECT_EQ(mouseturn, 80);
      const double keys = now.angle - before.angle + 4;  // what the keyboard turned
      EXPECT_NE(keys, 0);
      // At the frame's start the view has already taken this frame's mouse turn, and that since.
      EXPECT_NEAR(ViewPoseBetween(0, 0).fineangle, Fine(before.angle - 4), 1);
      EXPECT_NEAR(ViewPoseBetween(0.5, 0).fineangle, Fine(before.angle - 4 + keys / 2), 1);
      EXPECT_NEAR(ViewPoseBetween(0.5, PendingMouseTurn()).fineangle, Fine(before.angle - 8 + keys / 2), 1);
    }
    before = now;
    return true;
  });
  EXPECT_GT(checked, 10);

  // A flick faster than the world turns in a tic: the view shows at once only what the world takes,
  // so it never turns past the world's angle and back.
  Release(SDLK_LEFT);
  script::mouseX = static_cast<int>(screenWidth / 2) + 400;
  before = PlayerPose();
  checked = 0;
  Play(6, [&](int frame) {
    const Pose now = PlayerPose();
    if (frame > 1) {
      ++checked;
      const int limit = MAXMOVEPERTIC * tics;
      EXPECT_EQ(mouseturn, limit);
      EXPECT_NEAR(ViewPoseBetween(0, 0).fineangle, Fine(now.angle), 1);
      EXPECT_NEAR(ViewPoseBetween(0, PendingMouseTurn()).fineangle, Fine(now.angle - 5), 1);
    }
    before = now;
    return true;
  });
  EXPECT_GT(checked, 3);
  // Strafing, the mouse moves the player sideways and turns nothing.
  Hold(SDLK_LALT);
  Play(2);
  EXPECT_EQ(mouseturn, 0);
  EXPECT_EQ(PendingMouseTurn(), 0);
}

TEST_F(BetweenScenario, NoWayBetweenIsShownAcrossATeleporterOrAJump) {
  LoadTeleporterCorridors();
  Hold(SDLK_UP);
  int warped = 0;
  Pose before = PlayerPose();
  Play(12, [&](int) {
    const Pose now = PlayerPose();
    const ViewBetween half = ViewPoseBetween(0.5, 0);
    if (now.x - before.x > TILEGLOBAL) {
      ++warped;
      EXPECT_EQ(half.x, now.x) << "shown where the teleporter put him";
      EXPECT_EQ(half.y, now.y);
      EXPECT_EQ(half.fineangle, Fine(now.angle));
    } else if (now.x != before.x) {
      EXPECT_NE(half.x, now.x) << "walking is shown between";
    }
    before = now;
    return true;
  });
  EXPECT_EQ(warped, 1);

  // A jump of more than a tile without a teleporter (as a cheat or a load does) is not shown either.
  RememberWorldFrame();
  player->x += 2 * TILEGLOBAL;
  EXPECT_EQ(ViewPoseBetween(0.5, 0).x, +player->x);
  player->x -= 2 * TILEGLOBAL;
}

TEST_F(BetweenScenario, ALevelStartShowsTheWorldAsItWasSetUp) {
  LoadPatrolRoom();
  Play(5);
  // The world's start was kept at the last frame; a new level is set up somewhere else.
  ForgetWorldFrame();
  LoadMap({
      "#######",
      "#.....#",
      "#.....#",
      "#....<#",
      "#######",
  });
  const Pose start = PlayerPose();
  for (const double fraction : {0.0, 0.5, 1.0}) {
    const ViewBetween view = ViewPoseBetween(fraction, 0);
    EXPECT_EQ(view.x, start.x);
    EXPECT_EQ(view.y, start.y);
    EXPECT_EQ(view.fineangle, Fine(start.angle));
  }
  // The play loop forgets the last level's frame as it starts: the frames it shows before its first
  // world frame stand where the level starts, not between there and the last level's place.
  RememberWorldFrame();
  player->x -= TILEGLOBAL / 2;  // as if the last level's frame had left the player elsewhere
  RememberWorldFrame();
  player->x += TILEGLOBAL / 2;
  static bool firstFrameDone;
  static fixed startX;
  firstFrameDone = false;
  startX = player->x;
  SetVirtualClockListener([](std::uint64_t) {
    if (!firstFrameDone) {
      EXPECT_EQ(ViewPoseBetween(TicFraction(), 0).x, startX);
    }
  });
  Play(2, [&](int) { return firstFrameDone = true; });
}

TEST_F(BetweenScenario, DoorsAndThePushWallSlideBetween) {
  LoadMap({
      "#########",
      "#1.>|2..#",
      "#########",
  });
  // The door east of the player opens.
  Tap(SDLK_SPACE);
  ASSERT_EQ(doorobjlist[0].status, door_opening);
  std::uint16_t doorBefore = doorposition[0];
  int doorChecked = 0;
  Play(20, [&](int) {
    if (doorposition[0] != doorBefore && doorposition[0] != 0xFFFF) {
      ++doorChecked;
      PoseBetween(0.25, 0);
      EXPECT_EQ(viewdoorposition[0], doorBefore + (doorposition[0] - doorBefore) / 4);
      EXPECT_EQ(viewpwallshare, -1) << "no push wall moves";
      PoseWorld();
      EXPECT_EQ(viewdoorposition, doorposition);
    }
    doorBefore = doorposition[0];
    return true;
  });
  EXPECT_GT(doorChecked, 10);
}

TEST_F(BetweenScenario, ThePushWallSlidesBetweenWithinATileAndIsShownAsTheWorldHasItAcrossOne) {
  LoadMap({
      "#########",
      "#1......#",
      "#.......#",
      "#.......#",
      "#.......#",
      "#..P....#",
      "#.......#",
      "#.......#",
      "#..^....#",
      "#########",
  });
  Hold(SDLK_UP);  // up to the push wall
  Play(30);
  Release(SDLK_UP);
  Tap(SDLK_SPACE);
  ASSERT_NE(pwallstate, 0);
  std::uint16_t stateBefore = pwallstate, xBefore = pwallx, yBefore = pwally;
  int within = 0, across = 0;
  Play(100, [&](int) {
    if (!pwallstate) return false;
    PoseBetween(0.5, 0);
    if (stateBefore >> 7 == pwallstate >> 7 && xBefore == pwallx && yBefore == pwally) {
      ++within;
      const int block = pwallstate >> 7;
      EXPECT_EQ(viewpwallshare, ((stateBefore + pwallstate) / 2.0 - block * 128) * 512);
    } else {
      ++across;
      EXPECT_EQ(viewpwallshare, -1) << "shown where the world has it";
    }
    PoseWorld();
    stateBefore = pwallstate, xBefore = pwallx, yBefore = pwally;
    return true;
  });
  EXPECT_GT(within, 40);
  EXPECT_GE(across, 1);
}

// The pacing on the virtual clock: frames shown in a second of play at several caps, and the world
// the second leaves, which is the same for all of them and without smooth motion.
TEST_F(BetweenScenario, TheCapSetsTheFramesShownAndTheWorldStaysTheSame) {
  struct Case {
    bool smooth;
    int cap;
    long long frames;  // shown in the 70 world frames
  };
  // Uncapped, the virtual clock shows a frame every millisecond it moves.
  const Case cases[] = {{false, 0, 70}, {true, 70, 70}, {true, 140, 140}, {true, 35, 35}, {true, 0, 1000}};
  std::vector<std::vector<std::int32_t>> ends;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.smooth ? "smooth, cap " : "not smooth, cap ") << c.cap);
    LoadPatrolRoom();
    smoothmotion = c.smooth;
    framecap = c.cap;
    Hold(SDLK_UP);
    Hold(SDLK_LEFT);
    const long long shown = FramesShown();
    const std::uint32_t start = GetMilliseconds();
    Play(70);
    // Give or take the frame shown as the play loop starts and where the second begins in a tic.
    EXPECT_NEAR(static_cast<double>(FramesShown() - shown), static_cast<double>(c.frames), 2);
    EXPECT_NEAR(GetMilliseconds() - start, 1000, 15) << "one tic a world frame";
    Release(SDLK_UP);
    Release(SDLK_LEFT);
    Play(1);
    const objstruct* patrol = player->next;
    ends.push_back({player->x, player->y, player->angle, anglefrac, patrol->x, patrol->y, patrol->dir,
                    static_cast<std::int32_t>(gamestate.leveltics)});
  }
  for (std::size_t i = 1; i < ends.size(); ++i) EXPECT_EQ(ends[i], ends[0]) << "case " << i;
}

TEST_F(BetweenScenario, F11SwitchesSmoothMotionSaysSoAndKeepsTheChoice) {
  ScratchDir dir;
  LoadPatrolRoom();
  Tap(SDLK_F11);
  EXPECT_FALSE(smoothmotion);
  EXPECT_STREQ(gamestate.message, "Smooth motion off.");
  std::ifstream file(SETTINGSFILE);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("smooth = off\n"), std::string::npos) << text.str();
  Tap(SDLK_F11);
  EXPECT_TRUE(smoothmotion);
  EXPECT_STREQ(gamestate.message, "Smooth motion on.");
}

}  // namespace
