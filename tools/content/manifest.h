// The content manifest: every page, sprite, picture, chunk, sound and music number the engine refers
// to, with its role. The generators make each of them, and the data check reports any a data set
// lacks (MissingContent).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

// ---- Page file: wall textures ----

inline constexpr int kWallNumberCount = 127;
// Pages below the first sprite page: two faces for each wall number, then the patch, door and
// door-side pages, whose roles are counted back from the first sprite page.
inline constexpr int kWallPageCount = 314;
inline constexpr int kFirstPatch = 2;
inline constexpr int kLastPatch = 19;
inline constexpr int kLockCount = 8;

constexpr int HorizWallPage(int wall) { return 2 * (wall - 1); }
constexpr int VertWallPage(int wall) { return 2 * (wall - 1) + 1; }
constexpr int PatchPage(int patch, bool vertical, int spriteStart = kWallPageCount) {
  return spriteStart - 56 + 2 * (patch - 2) + (vertical ? 1 : 0);
}
// The patches that turn to the next number when used.
constexpr bool IsSwitchPatch(int patch) {
  return patch == 2 || patch == 4 || patch == 6 || patch == 8 || patch == 12 || patch == 14 || patch == 16 ||
         patch == 18;
}
// The door's own page; eastWest is true for a door met from the east or west (a vertical door).
int DoorPage(int lock, bool eastWest, int spriteStart = kWallPageCount);
// The page of a wall face beside a door of the lock; vertical for faces along vertical grid lines.
int DoorSidePage(int lock, bool vertical, int spriteStart = kWallPageCount);

// First pages of the five sky pairs (the sky uses the page and the next).
inline constexpr std::array<int, 5> kSkyFirstPages = {130, 134, 136, 138, 140};
struct AnimatedFloor {
  int firstPage;
  int frames;
  bool hurts;
};
inline constexpr std::array<AnimatedFloor, 3> kAnimatedFloors = {
    {{144, 4, false}, {148, 3, true}, {151, 4, true}}};

// What a wall number's two pages are used for. Sky and animated-floor pages are wall pages too,
// so those wall numbers must not be placed as walls; flats are floor and ceiling textures that
// also work as walls.
enum class WallUse { Wall, Flat, Sky, AnimatedFloor };
WallUse UseOfWall(int wall);
// The family and variant of a wall number, for instance "red brick, cracked".
std::string WallName(int wall);

// Floor and ceiling pages (plane-2 bytes) with their look, for the map makers.
struct FlatPage {
  int page;
  std::string_view look;
};
std::vector<FlatPage> FlatPages();

// ---- Graphics file ----

inline constexpr int kChunkCount = 274;
inline constexpr int kPictureCount = 268;  // picture-table entries: chunks 3 to 270 (267 pictures)
inline constexpr int kChunkPictureTable = 0;
inline constexpr int kChunkFont0 = 1;
inline constexpr int kChunkFont1 = 2;
inline constexpr int kFirstPicture = 3;
inline constexpr int kLastPicture = 269;
inline constexpr int kChunkTiles = 270;
inline constexpr int kChunkHelpArticle = 271;
inline constexpr int kTileCount = 72;

// Pictures named by number in the engine.
inline constexpr int kPicMenuTitle = 3;
inline constexpr int kPicCursor = 15;
inline constexpr int kPicCursorBlink = 16;
inline constexpr int kPicSlotBar = 47;
inline constexpr int kPicDisk = 48;
inline constexpr int kPicDiskTurned = 49;
inline constexpr int kPicHelpTop = 50;
inline constexpr int kPicHelpLeft = 51;
inline constexpr int kPicHelpRight = 52;
inline constexpr int kPicHelpBottom = 53;
inline constexpr int kPicStatsColon = 56;
inline constexpr int kPicStatsDigit0 = 57;
inline constexpr int kPicStatsPercent = 67;
inline constexpr int kPicOpeningNotice = 68;
inline constexpr int kPicStatusBar = 69;
inline constexpr int kPicTitle = 70;
inline constexpr int kPicCreditsBackground = 71;
inline constexpr int kPicPanelDigitUnlit2 = 76;
inline constexpr int kPicHudHealth = 82;
inline constexpr int kPicHudArmour = 83;
inline constexpr int kPicHudArmourHigh = 84;
inline constexpr int kPicHudAmmo = 85;  // bullets, shells, rockets, cells
inline constexpr int kPicKeyYellow = 89;
inline constexpr int kPicBigBlank = 92;
inline constexpr int kPicBigDigit0 = 93;
inline constexpr int kPicBigPercent = 103;
inline constexpr int kPicSmallBlank = 104;
inline constexpr int kPicSmallDigit0 = 105;
inline constexpr int kPicFace = 115;  // 5 health bands x 3 glances
inline constexpr int kPicFaceDead = 130;
inline constexpr int kPicFaceGrin = 131;
inline constexpr int kPicFaceGod = 136;
inline constexpr int kPicFacePain = 137;
inline constexpr int kPicLevelTitle = 143;  // + level number 0 to 40
inline constexpr int kPicStatsHeading = 183;
inline constexpr int kPicMenuBackground = 184;
inline constexpr int kPicSliderBar = 185;
inline constexpr int kPicSliderKnob = 186;
inline constexpr int kPicMenuGlyph = 206;  // glyphs of character codes 33 to 95, then "|"
inline constexpr int kPicMenuGlyphBar = 269;
inline constexpr int kFirstLatchedPicture = 76;
inline constexpr int kLastLatchedPicture = 141;

// The role of a graphics chunk, and the size of a picture where the screens fix it.
std::string ChunkRole(int chunk);
std::optional<std::pair<int, int>> FixedPictureSize(int chunk);

// ---- The whole manifest ----

struct ManifestItem {
  int number;
  std::string role;
};
struct SpriteItem {
  int number;
  std::string role;
  bool rotates = false;     // drawn from eight angles
  bool largeTexel = false;  // drawn at the large-texel size
  bool eyeLevel = false;    // hung at eye level
};
struct ContentManifest {
  std::vector<ManifestItem> pages;  // wall-texture pages 0 to kWallPageCount - 1
  std::vector<SpriteItem> sprites;  // sprite numbers, counted from the first sprite page
  std::vector<ManifestItem> chunks;
  std::vector<ManifestItem> sounds;
  std::vector<ManifestItem> music;
};
// Each content family adds its own section in BuildContentManifest.
ContentManifest BuildContentManifest();

// What a data set holds, as the data check sees it.
struct DataSetContents {
  int spriteStart = 0;  // PMSpriteStart
  int soundStart = 0;   // PMSoundStart
  std::function<bool(int page)> pagePresent;
  std::function<bool(int chunk)> chunkPresent;
  std::function<std::optional<std::pair<int, int>>(int chunk)> pictureSize;
  std::function<bool(int sound)> soundPresent;
  std::function<bool(int music)> musicPresent;
};
// One message for every manifest item the data set lacks or holds in the wrong shape; empty when
// the set is complete. Missing callbacks skip their part of the check.
std::vector<std::string> MissingContent(const DataSetContents& data);

}  // namespace content
