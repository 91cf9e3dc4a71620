// The status bar below the view and the head-up display over a full-screen view: their layout,
// the big and small numbers, the weapon panel and keys, and the player's face with its health
// bands, glances, grin, pain and god-mode pictures.
#pragma once

#include <cstdint>

// Graphics chunks.
inline constexpr int STATUSBARPIC = 69;  // the bar's background, 320 x 32, not latched
inline constexpr int STATUSBARWIDTH = 320;
inline constexpr int STATUSBARHEIGHT = 32;
inline constexpr int PANELDIGITUNLITPIC = 76;  // weapon-panel digits 2 to 7, weapon not owned
inline constexpr int PANELDIGITLITPIC = 107;   // the same, owned
inline constexpr int HUDHEALTHPIC = 82;
inline constexpr int HUDARMORPIC = 83;  // 84 above 100 armour
inline constexpr int HUDAMMOPIC = 85;   // bullets, shells, rockets, cells
inline constexpr int KEYPIC = 89;       // yellow, blue, red
inline constexpr int BIGBLANKPIC = 92;
inline constexpr int BIGDIGITPIC = 93;
inline constexpr int PERCENTPIC = 103;
inline constexpr int SMALLBLANKPIC = 104;
inline constexpr int SMALLDIGITPIC = 105;
inline constexpr int FACEPIC = 115;  // 5 health bands x 3 glances
inline constexpr int DEADFACEPIC = 130;
inline constexpr int GRINFACEPIC = 131;  // by health band
inline constexpr int GODFACEPIC = 136;
inline constexpr int OUCHFACEPIC = 137;  // by health band

extern std::int32_t facecount;  // tics since the last glance change

// The face picture the game state calls for, or -1 when none is drawn (a grin at health 0).
int FacePicture();
// The health band of the face pictures: 0 above 80 up to 4 at 20 and below.
int HealthBand(int health);

// Status-bar positions are design coordinates from the bar's top-left corner; the bar sits at the
// bottom of the screen, centred across its width.
void StatusDrawPic(int x, int y, int chunk);
void StatusDrawFace(int chunk);
// Big numbers (digits 14 apart, 12 after a 1) and small ones (4 apart), right-aligned in `places`
// places behind blank digits; only the last `places` digits of a longer number show.
void LatchNumber(int x, int y, int places, std::int32_t value);
void LatchSNumber(int x, int y, int places, std::int32_t value);
// The same on the head-up display, at design coordinates of the whole screen. On a screen that is
// not an exact multiple of 320 x 200 the left half keeps to the left edge and the right half to the
// right edge, the top half to the top and the bottom half to the bottom.
void LatchNumberHERE(int x, int y, int places, std::int32_t value);
void LatchSNumberHERE(int x, int y, int places, std::int32_t value);

void DrawFace();
void EvilFace();
void DrawOuchFace();
void DrawHealth();
void DrawArmor();
void DrawLives();
void DrawAmmo();
void DrawKeys();
void DrawWeapon();
void DrawScore();  // the score is not on the bar
// The whole bar: background, then every element.
void DrawPlayScreen();
// The head-up display: the numbers, then the pictures (FullScreenDraw).
void ShowActStatus();
void FullScreenDraw();

// Once per frame of play, from the player's think routines: the floors, the grin and pain
// counters, and a new glance now and then.
void UpdateFace();
