// Frame composition: one complete frame of the game drawn into the frame buffer and presented, the
// game time each frame covers, the one-line message, the level-name overlay, the frames-per-second
// box and the palette flashes of running power-ups.
#pragma once

#include <array>
#include <cstdint>

#include "input/frametics.h"

extern std::int32_t lasttimecount;  // tic count up to which game time has been consumed
extern std::int32_t frameon;        // 3D frames drawn
extern std::int32_t messagetime;    // tics the current message stays
extern bool fpscounter;
extern std::int32_t fps_frames, fps_time, fps;

inline constexpr int MESSAGETICS = 210;
inline constexpr int BERSERKBUILDTICS = 560;  // the berserk tint grows until then
inline constexpr int BERSERKTICS = 1400;      // and is gone by then
inline constexpr int NUMLEVELNAMES = 41;
extern const std::array<const char*, NUMLEVELNAMES> levelNameList;

// A power-up with t tics left is shown steadily above 335 tics, then for 16 tics in every 70.
constexpr bool PowerUpShown(std::int32_t t) {
  return t > 335 || (t >= 265 && t <= 280) || (t >= 195 && t <= 210) || (t >= 125 && t <= 140) ||
         (t >= 55 && t <= 70);
}

// Whether ThreeDRefresh draws at all: a demo checked for its world alone needs no pictures, as
// nothing of the world depends on them.
extern bool drawFrames;

// The time frames take to draw and to present, added up while timeFrames is set (a timed demo).
struct FrameTimes {
  double drawing = 0, presenting = 0;  // seconds
  double between = 0;                  // of it, the frames between the tics, drawn and shown
};
extern bool timeFrames;
extern FrameTimes frameTimes;

void CalcTics();
void CalcViewVariables();
// The scenery of the 3D view into vbuf: the walls over the cleared background, the sky, and the
// floors and ceilings.
void DrawView();
// The whole 3D view of a frame for the player's eye: the scenery, the statics and actors, and the
// weapon in hand unless told to leave it out.
void DrawPlayView(bool withWeapon = true);
// The same for the view as it is posed (the view variables already set).
void DrawPosedView(bool withWeapon = true);
// A world frame's frame from the player's eye: drawn, its steps of the world taken (the message's
// time, the chainsaw's idle sound, the power-ups' flashes, the frame count) and shown.
void ThreeDRefresh();
// The same with smooth motion, drawn as the world stands at fraction of the way from the frame's
// start to its end, turned at once by pendingturn (the mouse's turn since the last poll, in
// controlx units); or only its steps of the world taken, when the frame cap leaves it undrawn.
void ThreeDRefreshBetween(double fraction, int pendingturn, bool draw);
// A frame between the tics: drawn at fraction of the way through the last world frame and shown;
// it changes nothing of the world.
void DrawFrameBetween(double fraction, int pendingturn);
void GetMessage(const char* text);
// Writes the message at the top left with the menu font, counting its time down.
void DrawMessage();
// Writes the message alone.
void WriteMessage();
// Writes the current level's title near the bottom left with the menu font.
void DrawLevelName();
// Turns running power-ups into palette flashes for the next frame's palette update.
void BonusFlashes();
// The status bar under the view, the head-up display over a full-screen view (not while the
// player dies), or nothing, by viewsize.
void DrawStatusDisplay();
// Advances the frames-per-second count by one frame of this many tics; a world frame the frame cap
// left undrawn adds its tics alone.
void CountFrameForFps(int frametics, bool shown = true);
