/*
 * Turns page, chunk, sound and music numbers into a readable list of roles and checks a data set
 * against it. Small lookup functions translate a number into its role, its page or its required
 * size. BuildContentManifest walks the number ranges through those lookups and keeps the entries
 * whose role is not empty, then adds the sprite, sound and music sections supplied elsewhere.
 * MissingContent rebuilds that list, asks the data set's callbacks about the entries and returns
 * one text for each problem found. Wall pages have fixed numbers, while patch and door pages are
 * counted back from the first sprite page.
 */
#include "content/manifest.h"

#include <algorithm>

#include "content/music.h"
#include "content/sounds.h"
#include "content/sprites.h"
#include "content/wall_catalog.h"

namespace content {

namespace {

// Follows the page order within a wall or patch pair: the even offset is the horizontal face
// (false), the odd one the vertical face (true).
std::string FaceName(bool vertical) { return vertical ? "vertical face" : "horizontal face"; }

// Roles of the pages counted back from the first sprite page S, by their distance from S.
std::string FixedPageRole(int fromEnd) {
  // With 314 wall pages and 254 of them taken by wall numbers, the first page to arrive here is
  // 254, which gives fromEnd 60 and offset 0.
  const int offset = 60 - fromEnd;  // 0 for S - 60
  if (offset < 4) return "";        // S - 60 to S - 57: not used by the renderer
  // Offsets 4 to 39 hold patches 2 to 19, two pages each. Offset 4 is patch 2's horizontal face;
  // offset 7 gives (7 - 4) / 2 + 2 = 3, the vertical face of patch 3. This must stay the inverse
  // of PatchPage in the header.
  if (fromEnd > 20) {
    const int k = (offset - 4) / 2 + kFirstPatch;
    const bool vertical = (offset - 4) % 2 == 1;
    std::string role = "patch " + std::to_string(k) + ", " + FaceName(vertical);
    if (IsSwitchPatch(k)) role += " (switch)";
    // A switch patch turns to the next number when used, so patch 3 is labelled as the turned form
    // of patch 2.
    if (k > kFirstPatch && IsSwitchPatch(k - 1)) role += " (turned switch)";
    return role;
  }
  // These distances repeat the ones in DoorPage and DoorSidePage, so a change there has to be made
  // here too. Distances without a case, such as 15 or 13, give an empty role and stay out of the
  // manifest.
  switch (fromEnd) {
    case 20:
      return "door of lock 0, met from the north or south";
    case 19:
      return "door of lock 0, met from the east or west";
    case 18:
      return "beside a door of lock 0, 4 to 7: horizontal face";
    case 17:
      return "beside a door of lock 0, 4 to 7: vertical face";
    case 16:
      return "door of lock 5";
    case 14:
      return "door of locks 1, 2, 3 and 7";
    case 12:
      return "beside a door of lock 1: horizontal face";
    case 11:
      return "beside a door of lock 1: vertical face";
    case 10:
      return "beside a door of lock 2: horizontal face";
    case 9:
      return "beside a door of lock 2: vertical face";
    case 8:
      return "beside a door of lock 3: horizontal face";
    case 7:
      return "beside a door of lock 3: vertical face";
    case 4:
      return "door of lock 4";
    case 2:
      return "door of lock 6";
    default:
      return "";
  }
}

// An inclusive range of chunk numbers that share one role; a single picture has first equal to
// last.
struct PictureRange {
  int first, last;
  const char* role;
};

// Searched from the top, with the first matching range winning. Numbers in the gaps, such as 8, 22
// or 198 to 205, have no role, so a data set may lack them without a message.
constexpr PictureRange kPictureRoles[] = {
    {3, 3, "main menu title"},
    {4, 4, "menu entry: new game"},
    {5, 5, "menu entry and title: options"},
    {6, 6, "menu entry and title: load game"},
    {7, 7, "menu entry and title: save game"},
    {9, 9, "menu entry: end game"},
    {10, 10, "menu entry: view scores"},
    {11, 11, "menu entry: back to"},
    {12, 12, "menu entry: game"},
    {13, 13, "menu entry: demo"},
    {14, 14, "menu entry: quit"},
    {15, 15, "menu cursor"},
    {16, 16, "menu cursor, blink frame"},
    {17, 17, "episode menu title"},
    {18, 21, "episode names"},
    {23, 23, "difficulty menu title"},
    {24, 27, "difficulty names"},
    {28, 28, "sound menu: reversed stereo"},
    {29, 29, "switch shown off"},
    {30, 30, "switch shown on"},
    {31, 31, "sound: menu title and entry"},
    {32, 32, "control: menu title and entry"},
    {33, 33, "options entry: view size"},
    {36, 36, "sound menu: music volume"},
    {37, 37, "control entry: customise"},
    {38, 38, "control entry: mouse"},
    {39, 39, "control entry and title: mouse sensitivity"},
    {40, 40, "options entry: automatic saving"},
    {41, 41, "options entry: after death"},
    {42, 42, "after death: restart the level"},
    {43, 43, "after death: ask"},
    {44, 44, "after death: load the last save"},
    {45, 45, "control entry: joystick"},
    {46, 46, "sound menu: volume"},
    {47, 47, "save slot bar"},
    {48, 48, "disk of the busy box"},
    {49, 49, "disk of the busy box, turned"},
    {50, 50, "help frame, top"},
    {51, 51, "help frame, left"},
    {52, 52, "help frame, right"},
    {53, 53, "help frame, bottom"},
    {56, 56, "statistics colon"},
    {57, 66, "statistics digits 0 to 9"},
    {67, 67, "statistics percent sign"},
    {68, 68, "opening notice"},
    {69, 69, "status bar"},
    {70, 70, "title screen"},
    {71, 71, "credits background and help page"},
    {72, 72, "high scores title"},
    {73, 73, "high scores heading: level"},
    {74, 74, "high scores heading: score"},
    {75, 75, "high scores heading: name"},
    {76, 81, "weapon panel digits 2 to 7, not owned"},
    {82, 82, "head-up health symbol"},
    {83, 83, "head-up armour symbol"},
    {84, 84, "head-up armour symbol, above 100"},
    {85, 88, "head-up ammunition symbols: bullets, shells, rockets, cells"},
    {89, 91, "keys: yellow, blue, red"},
    {92, 92, "big digit blank"},
    {93, 102, "big digits 0 to 9"},
    {103, 103, "big percent sign"},
    {104, 104, "small digit blank"},
    {105, 114, "small digits 0 to 9 (2 to 7 also the owned weapon-panel digits)"},
    {115, 129, "faces: 5 health bands x 3 glances"},
    {130, 130, "face: dead"},
    {131, 135, "faces: grin by health band"},
    {136, 136, "face: god mode"},
    {137, 141, "faces: pain by health band"},
    {143, 182, "level titles of levels 0 to 39"},
    {183, 183, "level statistics heading (and the title of level 40)"},
    {184, 184, "menu background"},
    {185, 185, "slider bar"},
    {186, 186, "slider knob"},
    {187, 187, "statistics label: time"},
    {188, 188, "statistics label: par"},
    {189, 189, "statistics label: kills"},
    {190, 190, "statistics label: items"},
    {191, 191, "statistics label: secrets"},
    {192, 192, "statistics label: bonus"},
    {193, 193, "episode summary: total time"},
    {194, 194, "episode summary heading"},
    {195, 195, "customise: mouse"},
    {196, 196, "customise: joystick"},
    {197, 197, "customise: keyboard"},
    {206, 268, "menu font glyphs of character codes 33 to 95"},
    {269, 269, "menu font glyph |"},
};

}  // namespace

// Locks 1, 2, 3 and 7 share the default page, as does a number outside the known locks. The
// direction of approach matters for lock 0 alone.
int DoorPage(int lock, bool eastWest, int spriteStart) {
  switch (lock) {
    case 0:
      return spriteStart - (eastWest ? 19 : 20);
    case 4:
      return spriteStart - 4;
    case 5:
      return spriteStart - 16;
    case 6:
      return spriteStart - 2;
    default:
      return spriteStart - 14;
  }
}

// The horizontal face comes first and the vertical one follows it, so lock 2 gives S - 10 and S -
// 9. Locks 0 and 4 to 7 share the default pair.
int DoorSidePage(int lock, bool vertical, int spriteStart) {
  const int v = vertical ? 1 : 0;
  switch (lock) {
    case 1:
      return spriteStart - 12 + v;
    case 2:
      return spriteStart - 10 + v;
    case 3:
      return spriteStart - 8 + v;
    default:
      return spriteStart - 18 + v;
  }
}

// Wall numbers start at 1 and the catalogue at 0, hence wall - 1. Families not named here count as
// ordinary walls.
WallUse UseOfWall(int wall) {
  switch (kWallCatalog.at(wall - 1).family) {
    case WallFamily::Flat:
      return WallUse::Flat;
    case WallFamily::Sky:
      return WallUse::Sky;
    case WallFamily::AnimatedFloor:
      return WallUse::AnimatedFloor;
    default:
      return WallUse::Wall;
  }
}

std::string WallName(int wall) { return std::string(kWallCatalog.at(wall - 1).name); }

// Lists both faces of a flat wall number, horizontal page first, in rising page order. The look is
// a string_view into the catalogue entry, not a copy of the text.
std::vector<FlatPage> FlatPages() {
  std::vector<FlatPage> out;
  for (int wall = 1; wall <= kWallNumberCount; ++wall) {
    if (UseOfWall(wall) != WallUse::Flat) continue;
    out.push_back({HorizWallPage(wall), kWallCatalog[wall - 1].name});
    out.push_back({VertWallPage(wall), kWallCatalog[wall - 1].name});
  }
  return out;
}

// An empty result means that the chunk has no role, and both the manifest and the data check then
// pass over it.
std::string ChunkRole(int chunk) {
  if (chunk == kChunkPictureTable) return "picture table";
  if (chunk == kChunkFont0) return "font 0 (small)";
  if (chunk == kChunkFont1) return "font 1 (large)";
  if (chunk == kChunkTiles) return "72 window tiles";
  if (chunk == kChunkHelpArticle) return "help article";
  for (const PictureRange& r : kPictureRoles) {
    if (chunk >= r.first && chunk <= r.last) {
      std::string role = r.role;
      // Level titles share one table range, so the level number is added here: chunk 150 becomes
      // level 7. Chunk 183 lies outside the range and keeps its own text, although it also serves
      // as the title of level 40.
      if (r.first == kPicLevelTitle) role += ": level " + std::to_string(chunk - kPicLevelTitle);
      return role;
    }
  }
  return "";
}

// No value means that the manifest sets no size for the picture, and MissingContent then accepts
// whatever size it has.
std::optional<std::pair<int, int>> FixedPictureSize(int chunk) {
  switch (chunk) {
    case kPicStatusBar:
      return std::pair{320, 32};
    case kPicTitle:
    case kPicCreditsBackground:
    case kPicMenuBackground:
      return std::pair{320, 200};
    case kPicHelpTop:
    case kPicHelpBottom:
      return std::pair{320, 12};
    case kPicHelpLeft:
    case kPicHelpRight:
      return std::pair{12, 176};
    default:
      return std::nullopt;
  }
}

ContentManifest BuildContentManifest() {
  ContentManifest m;
  for (int page = 0; page < kWallPageCount; ++page) {
    if (page < 2 * kWallNumberCount) {
      // Two pages for each wall number: page 0 is wall 1's horizontal face and page 253 is wall
      // 127's vertical face. This undoes HorizWallPage and VertWallPage.
      const int wall = page / 2 + 1;
      m.pages.push_back(
          {page, "wall " + std::to_string(wall) + " (" + WallName(wall) + "), " + FaceName(page % 2)});
      continue;
    }
    const std::string role = FixedPageRole(kWallPageCount - page);
    if (!role.empty()) m.pages.push_back({page, role});
  }
  for (int chunk = 0; chunk < kChunkCount; ++chunk) {
    const std::string role = ChunkRole(chunk);
    if (!role.empty()) m.chunks.push_back({chunk, role});
  }
  // Sprite numbers are relative to the first sprite page, unlike the page numbers above;
  // MissingContent adds the start back.
  AddSpriteManifest(m.sprites);
  m.sounds = SoundManifestItems();
  m.music = MusicManifestItems();
  return m;
}

std::vector<std::string> MissingContent(const DataSetContents& data) {
  std::vector<std::string> problems;
  const ContentManifest m = BuildContentManifest();
  const int s = data.spriteStart;
  if (data.pagePresent) {
    // With too small a start the counted-back pages run into the wall pages. At S = 300 patch 2
    // would be looked for on page 244, which belongs to wall 123, so a presence test by itself
    // could pass.
    if (s < kWallPageCount) {
      problems.push_back("the first sprite page is " + std::to_string(s) +
                         "; the wall, patch and door pages need " + std::to_string(kWallPageCount));
    }
    // Wall pages keep their numbers; the others are counted back from the data set's own S.
    for (const ManifestItem& item : m.pages) {
      // Item 294 is 20 pages before the standard start of 314; in a data set whose sprites start
      // at 320 it is looked for at page 300. A very small start can make the result negative,
      // which the next test reports as missing.
      const int page = item.number < 2 * kWallNumberCount ? item.number : s - (kWallPageCount - item.number);
      if (page < 0 || !data.pagePresent(page)) {
        problems.push_back("texture page " + std::to_string(page) + " (" + item.role + ") is missing");
      }
    }
    for (const SpriteItem& item : m.sprites) {
      const int page = s + item.number;
      // A page at or past the sound start is not a sprite even if the page itself exists, so it
      // counts as missing.
      if (page >= data.soundStart || !data.pagePresent(page)) {
        problems.push_back("sprite " + std::to_string(item.number) + " (" + item.role + ") is missing");
      }
    }
  }
  if (data.chunkPresent) {
    for (const ManifestItem& item : m.chunks) {
      if (!data.chunkPresent(item.number)) {
        problems.push_back("graphics chunk " + std::to_string(item.number) + " (" + item.role +
                           ") is missing");
        // A missing chunk gets one message; without this its size would be reported as wrong as
        // well.
        continue;
      }
      const auto want = FixedPictureSize(item.number);
      if (want && data.pictureSize) {
        const auto got = data.pictureSize(item.number);
        // A picture whose size cannot be told is reported in the same way as one of the wrong
        // size.
        if (!got || *got != *want) {
          problems.push_back("picture " + std::to_string(item.number) + " (" + item.role + ") must be " +
                             std::to_string(want->first) + " x " + std::to_string(want->second));
        }
      }
    }
  }
  if (data.soundPresent) {
    for (const ManifestItem& item : m.sounds) {
      if (!data.soundPresent(item.number)) {
        problems.push_back("sound " + std::to_string(item.number) + " (" + item.role + ") is missing");
      }
    }
  }
  if (data.musicPresent) {
    for (const ManifestItem& item : m.music) {
      if (!data.musicPresent(item.number)) {
        problems.push_back("music " + std::to_string(item.number) + " (" + item.role + ") is missing");
      }
    }
  }
  return problems;
}

}  // namespace content
