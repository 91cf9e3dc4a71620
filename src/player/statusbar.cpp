/*
 * Draws the player's numbers, keys, weapons and face, either on the bar or straight over a
 * full-screen view. The bar's functions place pictures through StatusDrawPic in bar coordinates,
 * while ShowActStatus and FullScreenDraw use HudNumber and HudDrawPic in screen coordinates;
 * DrawDigits lays out the numbers for both. StatusRestore puts background back where an old
 * picture could show through. UpdateFace draws nothing: it advances the counters and the glance
 * that the drawing functions read.
 */
#include "player/statusbar.h"

#include <algorithm>

#include "input/frametics.h"
#include "player/damage.h"
#include "player/items.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/latches.h"
#include "video/pictures.h"
#include "video/primitives.h"
#include "video/random.h"
#include "view/geometry.h"

std::int32_t facecount;

namespace {
constexpr int AMMOX = 2, HEALTHX = 49, ARMORX = 179, NUMBERY = 3, NUMBERWIDTH = 42, NUMBERHEIGHT = 16;
constexpr int HEALTHPERCENTX = 90, ARMORPERCENTX = 221;
constexpr int FACEX = 144, FACEY = 1, FACEWIDTH = 32, FACEHEIGHT = 31;
constexpr int LIVESX = 144, LIVESY = 25, LIVESWIDTH = 4, LIVESHEIGHT = 6;
constexpr int KEYX = 239, KEYWIDTH = 7, KEYHEIGHT = 5;
constexpr int KEYY[3] = {4, 14, 24};
constexpr int TABLECOUNTX = 276, TABLECAPACITYX = 302, TABLEY = 5, TABLEROW = 6;
constexpr int TABLEWIDTH = 12, TABLEHEIGHT = 24;
constexpr int BIGSTEP = 14, BIGSTEPAFTERONE = 12, SMALLSTEP = 4;

// Head-up display positions.
constexpr int HUDAMMOX = 4, HUDAMMOY = 12, HUDAMMOSYMBOLX = 50;
constexpr int HUDAMMOSYMBOLY[NUMAMMOTYPES] = {14, 16, 5, 13};
constexpr int HUDHEALTHX = 4, HUDARMORX = 258, HUDNUMBERY = 181;
constexpr int HUDHEALTHPERCENTX = 46, HUDARMORPERCENTX = 300;
constexpr int HUDHEALTHSYMBOLX = 66, HUDHEALTHSYMBOLY = 178, HUDARMORSYMBOLX = 222, HUDARMORSYMBOLY = 179;
constexpr int HUDSCOREX = 4, HUDSCOREY = 172;
constexpr int HUDKEYX[3] = {272, 286, 300};
constexpr int HUDKEYY = 200 - STATUSBARHEIGHT + 6;  // placed like the bar's row 6

// The weapon panel: its digits 2 to 7 and the weapons that light each.
struct PanelDigit {
  int x, y;
  int weapons;  // bits of weaponsowned
};
// Kept in the order of the digits, as DrawWeapon adds the index to the picture number. Digit 3
// lights for either the shotgun or the Twinbore.
constexpr PanelDigit panel[6] = {
    {111, 4, 1 << wp_pistol},     {123, 4, (1 << wp_shotgun) | (1 << wp_twinbore)},
    {135, 4, 1 << wp_chaingun},   {111, 14, 1 << wp_rocketlauncher},
    {123, 14, 1 << wp_plasmagun}, {135, 14, 1 << wp_novacannon},
};

int Scale() { return static_cast<int>(scaleFactor); }
int BarX() { return (static_cast<int>(screenWidth) - STATUSBARWIDTH * Scale()) / 2; }
int BarY() { return static_cast<int>(screenHeight) - STATUSBARHEIGHT * Scale(); }
// On a screen 1024 wide at scale 3, x 4 lands at 12 and x 300 at 1024 - 20 * 3 = 964, so both keep
// their distance from their own edge.
int HudX(int x) { return x < 160 ? x * Scale() : static_cast<int>(screenWidth) - (320 - x) * Scale(); }
int HudY(int y) { return y < 100 ? y * Scale() : static_cast<int>(screenHeight) - (200 - y) * Scale(); }

bool BarHidden() { return viewsize > 20 && ingame; }

// Puts the bar's background back over a rectangle of the bar.
void StatusRestore(int x, int y, int width, int height) {
  int barwidth, barheight;
  const unsigned char* background = VWL_PictureData(STATUSBARPIC, &barwidth, &barheight);
  // A rectangle reaching past the picture's right or bottom edge is skipped whole, as is a missing
  // picture; the callers' constants keep x and y from being negative.
  if (!background || x + width > barwidth || y + height > barheight) return;
  VL_MemToScreenScaledCoord(background, barwidth, barheight, x, y, BarX() + x * Scale(), BarY() + y * Scale(),
                            width, height);
}

// Writes value in `places` places, calling draw(offset, chunk) with each digit's offset in design
// pixels from the number's start.
template <class Draw>
void DrawDigits(int places, std::int32_t value, bool big, Draw draw) {
  char digits[12];
  int count = 0;
  // Negative values are shown as 0. The digits come out lowest first, and testing at the end of
  // the loop lets 0 produce one digit.
  for (std::uint32_t v = static_cast<std::uint32_t>(std::max<std::int32_t>(value, 0));;) {
    digits[count++] = static_cast<char>('0' + v % 10);
    v /= 10;
    if (v == 0) break;
  }
  int offset = 0;
  for (int k = count; k < places; ++k) {
    draw(offset, big ? BIGBLANKPIC : SMALLBLANKPIC);
    offset += big ? BIGSTEP : SMALLSTEP;
  }
  // Starts at the highest digit that fits: 1234 in three places shows 234. A big 41 in three
  // places has its blank at 0, the 4 at 14 and the 1 at 28.
  for (int k = std::min(count, places) - 1; k >= 0; --k) {
    const int d = digits[k] - '0';
    draw(offset, (big ? BIGDIGITPIC : SMALLDIGITPIC) + d);
    offset += !big ? SMALLSTEP : d == 1 ? BIGSTEPAFTERONE : BIGSTEP;
  }
}

void HudDrawPic(int x, int y, int chunk) { LatchDrawPicScaledCoord(HudX(x), HudY(y), chunk); }

void HudNumber(int x, int y, int places, std::int32_t value, bool big) {
  // The start is placed once and the digits follow from it, so a number near the middle is not
  // split between the two halves of the screen.
  const int px = HudX(x), py = HudY(y);
  DrawDigits(places, value, big,
             [&](int offset, int chunk) { LatchDrawPicScaledCoord(px + offset * Scale(), py, chunk); });
}

// Sets kind to -1 and returns 0 for a weapon without ammunition; callers test kind, since a count
// of 0 is also valid.
std::int32_t SelectedAmmo(int& kind) {
  kind = AmmoKindOf(gamestate.selectedweapon);
  return kind < 0 ? 0 : AmmoCount(kind);
}
}  // namespace

int HealthBand(int health) {
  if (health >= 100) return 0;
  // Health 81 gives 19 / 20 = 0, 80 gives 1 and 20 gives 4; the clamp holds health 0 and below,
  // which would give 5 or more, in the last band.
  return std::clamp((100 - health) / 20, 0, 4);
}

// The order of the tests sets the priority: grin, pain, death, god mode, glance. Pain therefore
// still shows at health 0 until ouchcount runs out.
int FacePicture() {
  const int health = gamestate.health;
  if (evilcount > 0) return health > 0 ? GRINFACEPIC + HealthBand(health) : -1;
  if (ouchcount > 0) return OUCHFACEPIC + HealthBand(health);
  if (health <= 0) return DEADFACEPIC;
  if (gamestate.godmode || gamestate.invulnerable) return GODFACEPIC;
  const int glance = std::clamp<int>(gamestate.faceindex, 0, 2);
  // Health 55 is band 2, so glance 1 gives 115 + 6 + 1 = 122.
  return FACEPIC + 3 * HealthBand(health) + glance;
}

void StatusDrawPic(int x, int y, int chunk) {
  LatchDrawPicScaledCoord(BarX() + x * Scale(), BarY() + y * Scale(), chunk);
}

void StatusDrawFace(int chunk) {
  if (viewsize <= 20 && ingame) StatusRestore(FACEX, FACEY, FACEWIDTH, FACEHEIGHT);
  StatusDrawPic(FACEX, FACEY, chunk);
}

void LatchNumber(int x, int y, int places, std::int32_t value) {
  DrawDigits(places, value, true, [&](int offset, int chunk) { StatusDrawPic(x + offset, y, chunk); });
}

void LatchSNumber(int x, int y, int places, std::int32_t value) {
  DrawDigits(places, value, false, [&](int offset, int chunk) { StatusDrawPic(x + offset, y, chunk); });
}

void LatchNumberHERE(int x, int y, int places, std::int32_t value) { HudNumber(x, y, places, value, true); }
void LatchSNumberHERE(int x, int y, int places, std::int32_t value) { HudNumber(x, y, places, value, false); }

// At health 0 nothing is drawn and the previous face stays, matching the -1 of FacePicture.
void EvilFace() {
  if (gamestate.health > 0) StatusDrawFace(GRINFACEPIC + HealthBand(gamestate.health));
}

void DrawOuchFace() { StatusDrawFace(OUCHFACEPIC + HealthBand(gamestate.health)); }

void DrawFace() {
  if (evilcount > 0) {
    EvilFace();
  } else if (ouchcount > 0) {
    DrawOuchFace();
  } else {
    StatusDrawFace(FacePicture());
  }
}

void DrawHealth() {
  if (BarHidden()) return;
  // A 1 is narrower, so 100 takes 40 pixels and 200 takes 42; without the restore, remains of a
  // wider number could stay visible.
  StatusRestore(HEALTHX, NUMBERY, NUMBERWIDTH, NUMBERHEIGHT);
  LatchNumber(HEALTHX, NUMBERY, 3, gamestate.health);
  StatusDrawPic(HEALTHPERCENTX, NUMBERY, PERCENTPIC);
}

void DrawArmor() {
  if (BarHidden()) return;
  StatusRestore(ARMORX, NUMBERY, NUMBERWIDTH, NUMBERHEIGHT);
  LatchNumber(ARMORX, NUMBERY, 3, gamestate.armor);
  StatusDrawPic(ARMORPERCENTX, NUMBERY, PERCENTPIC);
}

void DrawLives() {
  if (BarHidden()) return;
  if (viewsize == 20) StatusRestore(LIVESX, LIVESY, LIVESWIDTH, LIVESHEIGHT);
  LatchSNumber(LIVESX, LIVESY, 1, gamestate.lives);
}

void DrawAmmo() {
  if (BarHidden()) return;
  StatusRestore(AMMOX, NUMBERY, NUMBERWIDTH, NUMBERHEIGHT);
  int kind;
  const std::int32_t ammo = SelectedAmmo(kind);
  // Without an ammunition kind the field stays blank; the table below lists the four kinds
  // regardless.
  if (kind >= 0) LatchNumber(AMMOX, NUMBERY, 3, ammo);

  StatusRestore(TABLECOUNTX, TABLEY, TABLEWIDTH, TABLEHEIGHT);
  StatusRestore(TABLECAPACITYX, TABLEY, TABLEWIDTH, TABLEHEIGHT);
  for (int k = 0; k < NUMAMMOTYPES; ++k) {
    LatchSNumber(TABLECOUNTX, TABLEY + k * TABLEROW, 3, AmmoCount(k));
    LatchSNumber(TABLECAPACITYX, TABLEY + k * TABLEROW, 3, AmmoCapacity(k));
  }
}

void DrawKeys() {
  for (int k = 0; k < 3; ++k) {
    if (gamestate.keys & (1 << k))
      StatusDrawPic(KEYX, KEYY[k], KEYPIC + k);
    else
      StatusRestore(KEYX, KEYY[k], KEYWIDTH, KEYHEIGHT);
  }
}

void DrawWeapon() {
  if (BarHidden()) return;
  for (int d = 0; d < 6; ++d) {
    const bool owned = gamestate.weaponsowned & panel[d].weapons;
    StatusDrawPic(panel[d].x, panel[d].y, (owned ? PANELDIGITLITPIC : PANELDIGITUNLITPIC) + d);
  }
}

void DrawScore() {}

void DrawPlayScreen() {
  VWB_DrawPicScaledCoord(BarX(), BarY(), STATUSBARPIC);
  DrawFace();
  DrawHealth();
  DrawArmor();
  DrawLives();
  DrawAmmo();
  DrawKeys();
  DrawWeapon();
  DrawScore();
}

void ShowActStatus() {
  int kind;
  const std::int32_t ammo = SelectedAmmo(kind);
  if (kind >= 0) LatchNumberHERE(HUDAMMOX, HUDAMMOY, 3, ammo);
  LatchNumberHERE(HUDARMORX, HUDNUMBERY, 3, gamestate.armor);
  LatchNumberHERE(HUDHEALTHX, HUDNUMBERY, 3, gamestate.health);
  LatchSNumberHERE(HUDSCOREX, HUDSCOREY, 6, gamestate.score);
  FullScreenDraw();
}

void FullScreenDraw() {
  int kind;
  SelectedAmmo(kind);
  if (kind >= 0) HudDrawPic(HUDAMMOSYMBOLX, HUDAMMOSYMBOLY[kind], HUDAMMOPIC + kind);
  HudDrawPic(HUDHEALTHPERCENTX, HUDNUMBERY, PERCENTPIC);
  HudDrawPic(HUDHEALTHSYMBOLX, HUDHEALTHSYMBOLY, HUDHEALTHPIC);
  HudDrawPic(HUDARMORPERCENTX, HUDNUMBERY, PERCENTPIC);
  HudDrawPic(HUDARMORSYMBOLX, HUDARMORSYMBOLY, gamestate.armor > 100 ? HUDARMORPIC + 1 : HUDARMORPIC);
  for (int k = 0; k < 3; ++k)
    if (gamestate.keys & (1 << k)) HudDrawPic(HUDKEYX[k], HUDKEYY, KEYPIC + k);
}

void UpdateFace() {
  DamageableFloors();
  // Both counters drop by one per call, whatever the frame's length, while facecount adds tics.
  if (ouchcount > 0) ouchcount -= 1;
  if (evilcount > 0) evilcount -= 1;
  facecount += tics;
  // US_RndT gives 0 to 255, so the chance of a change grows with the time since the last one and
  // is certain from 256 tics on.
  if (US_RndT() < facecount) {
    // The shift gives 0 to 3 and 3 becomes 1, so glance 1 comes up about twice as often as 0 or 2.
    const int glance = US_RndT() >> 6;
    gamestate.faceindex = static_cast<std::int16_t>(glance == 3 ? 1 : glance);
    facecount = 0;
  }
}
