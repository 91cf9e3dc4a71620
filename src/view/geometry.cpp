/*
 * Holds the numbers the view is drawn from, in plain global variables: lookup tables, the
 * projection of the current view width, the view rectangle and the pose of the eye. A change of
 * size runs from NewViewSize through SetViewSize to CalcProjection, which copies the result of
 * ProjectionFor into the globals. SetViewPoseFine then fills the pose for a frame. It reads the
 * sine table and focallength, so BuildTables and a view size must come first.
 */
#include "view/geometry.h"

#include <algorithm>
#include <cmath>

#include "shell/settings.h"
#include "video/display.h"
#include "video/primitives.h"
#include "video/textwin.h"

// The extra quarter repeats the first 90 entries, so costable, starting 90 entries in, takes every
// whole degree without wrapping: costable[359] is sintable[449].
fixed sintable[ANGLES + ANGLES / 4];
fixed* const costable = sintable + ANGLES / 4;
fixed finetangent[FINEANGLES / 4];
std::vector<std::int16_t> pixelangle;
std::vector<std::int32_t> wallheight;
std::uint16_t horizwall[MAXWALLTILES];
std::uint16_t vertwall[MAXWALLTILES];

int focallength;
int scale;
int heightnumerator;
std::int16_t centerx;
int shootdelta;
int viewwidth, viewheight;
int viewscreenx, viewscreeny;
int screenofs;
int viewsize = 20;  // the status bar under the view until the configuration says otherwise

std::int16_t viewangle, midangle;
fixed viewsin, viewcos;
fixed viewx, viewy;
std::int16_t focaltx, focalty;
std::int16_t viewtx, viewty;

void BuildTables() {
  for (int i = 0; i < FINEANGLES / 8; ++i) {
    // Sampled at the middle of each tenth of a degree, so tang is never zero and the division
    // below is defined.
    double tang = std::tan((i + 0.5) / static_cast<double>(radtoint));
    finetangent[i] = static_cast<fixed>(tang * TILEGLOBAL);
    // The upper half comes from tan(90 - a) = 1 / tan(a).
    finetangent[FINEANGLES / 4 - 1 - i] = static_cast<fixed>(TILEGLOBAL / tang);
  }
  // The angle steps in single precision, as the table has always been built.
  float angle = 0;
  const float anglestep = 0.017453292f;
  for (int i = 0; i < ANGLES / 4; ++i) {
    fixed value = static_cast<fixed>(std::sin(static_cast<double>(angle)) * TILEGLOBAL);
    sintable[i] = sintable[i + ANGLES] = sintable[ANGLES / 2 - i] = value;
    sintable[ANGLES / 2 + i] = sintable[ANGLES - i] = -value;
    angle += anglestep;
  }
  // The loop stops at 89 degrees and its mirrored writes miss the two peaks, so they are set here.
  sintable[ANGLES / 4] = TILEGLOBAL;
  sintable[3 * ANGLES / 4] = -TILEGLOBAL;
}

void SetupWalls() {
  horizwall[0] = vertwall[0] = 0;
  for (int i = 1; i < MAXWALLTILES; ++i) {
    // Wall 1 gets pages 0 and 1, wall 2 pages 2 and 3.
    horizwall[i] = static_cast<std::uint16_t>((i - 1) * 2);
    vertwall[i] = static_cast<std::uint16_t>((i - 1) * 2 + 1);
  }
}

void CalcProjection(std::int32_t focal) {
  focallength = focal;
  ViewProjection projection = ProjectionFor(viewwidth, focal);
  centerx = projection.centerx;
  shootdelta = projection.shootdelta;
  scale = projection.scale;
  heightnumerator = projection.heightnumerator;
  pixelangle = std::move(projection.pixelangle);
  // ProjectionFor gives one entry per view column; the rest, up to the screen width, are zero.
  pixelangle.resize(static_cast<size_t>(std::max<int>(viewwidth, static_cast<int>(screenWidth))), 0);
}

ViewProjection ProjectionFor(int width, std::int32_t focal) {
  ViewProjection p;
  p.width = width;
  p.centerx = static_cast<std::int16_t>(width / 2 - 1);
  p.shootdelta = width / 10;
  const double facedist = focal + MINDIST;
  const int halfview = width / 2;
  p.scale = static_cast<int>(halfview * facedist / 32768.0);
  // Comes to scale * 1024 while scale is below 32768. A width of 320 with FOCALLENGTH gives scale
  // 218 and 223232 here.
  p.heightnumerator =
      static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(p.scale) << 16) >> 6);
  p.pixelangle.assign(static_cast<size_t>(std::max(width, 0)), 0);
  for (int i = 0; i < halfview; ++i) {
    // The inner division is a whole-number one. For width 320 and i = 159 it gives 32563, over
    // 44800 about 0.727, so the outermost columns get 360 and -360, 36 degrees either side.
    double tang = ((i * TILEGLOBAL) / width) / facedist;
    float angle = static_cast<float>(std::atan(tang));
    int intang = static_cast<int>(static_cast<long double>(angle) * static_cast<long double>(radtoint));
    p.pixelangle[halfview - 1 - i] = static_cast<std::int16_t>(intang);
    p.pixelangle[halfview + i] = static_cast<std::int16_t>(-intang);
  }
  return p;
}

bool SetViewSize(unsigned width, unsigned height) {
  // Width is cut to a multiple of 16 and height to an even number: 1366 becomes 1360.
  // CalcProjection reads viewwidth, so this must precede it.
  viewwidth = static_cast<int>(width & ~15u);
  viewheight = static_cast<int>(height & ~1u);
  // A full-screen view starts at the screen's corner, also when an odd screen height leaves its last
  // row unused; a smaller view is centred above the status bar.
  if (static_cast<unsigned>(viewheight) == (screenHeight & ~1u)) {
    viewscreenx = viewscreeny = screenofs = 0;
  } else {
    viewscreenx = static_cast<int>((screenWidth - static_cast<unsigned>(viewwidth)) >> 1);
    // The subtraction is unsigned, so the view must fit above the status bar's 32 * scaleFactor
    // rows.
    viewscreeny =
        static_cast<int>((screenHeight - 32 * scaleFactor - static_cast<unsigned>(viewheight)) >> 1);
    screenofs = static_cast<int>(viewscreeny * screenWidth + viewscreenx);
  }
  wallheight.assign(static_cast<size_t>(std::max<int>(viewwidth, static_cast<int>(screenWidth))), 0);
  CalcProjection(FOCALLENGTH);
  return true;
}

void NewViewSize(int size) {
  viewsize = size;
  if (size <= 20)
    SetViewSize(screenWidth, screenHeight - 32 * scaleFactor);
  else
    SetViewSize(screenWidth, screenHeight);
}

void ShowViewSize(int size) {
  const int height = static_cast<int>(size <= 20 ? screenHeight - 32 * scaleFactor : screenHeight);
  VL_BarScaledCoord(0, 0, static_cast<int>(screenWidth), height, 0);
  if (const char* caption = ViewSizeCaption(size)) {
    PrintY = 8;
    US_CPrint(caption);
  }
}

const char* ViewSizeCaption(int size) {
  if (size <= 20) return nullptr;
  return size == 21 ? "Full screen" : "Full screen/No HUD";
}

void SetViewPose(fixed x, fixed y, int angle) { SetViewPoseFine(x, y, angle * (FINEANGLES / ANGLES)); }

void SetViewPoseFine(fixed x, fixed y, int fineangle) {
  constexpr int FINEPERDEGREE = FINEANGLES / ANGLES;
  fineangle %= FINEANGLES;
  // The remainder keeps the sign: -5 becomes 3595, which lies between degree 359 and next = 0.
  if (fineangle < 0) fineangle += FINEANGLES;
  const int degree = fineangle / FINEPERDEGREE, tenths = fineangle % FINEPERDEGREE;
  const int next = (degree + 1) % ANGLES;
  // Between two whole degrees the sine and cosine run straight from one table entry to the next.
  const auto between = [tenths](fixed a, fixed b) { return a + (b - a) * tenths / FINEPERDEGREE; };
  viewangle = static_cast<std::int16_t>(tenths * 2 < FINEPERDEGREE ? degree : next);
  midangle = static_cast<std::int16_t>(fineangle);
  viewsin = between(sintable[degree], sintable[next]);
  viewcos = between(costable[degree], costable[next]);
  // The projection's eye sits focallength behind the given point; y grows southward, hence the
  // plus below. Facing east from x = 0x14000, viewx is 0xE900, so focaltx is 0 while viewtx is 1.
  viewx = x - FixedMul(focallength, viewcos);
  viewy = y + FixedMul(focallength, viewsin);
  focaltx = static_cast<std::int16_t>(viewx >> TILESHIFT);
  focalty = static_cast<std::int16_t>(viewy >> TILESHIFT);
  viewtx = static_cast<std::int16_t>(x >> TILESHIFT);
  viewty = static_cast<std::int16_t>(y >> TILESHIFT);
}
