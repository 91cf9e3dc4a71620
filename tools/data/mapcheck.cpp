/*
 * Judges a 64 by 64 map of three planes by walking it from the player start and by collecting the
 * pages and sprites its tiles refer to. Both walks share the helpers that decide whether a tile
 * can be entered and which keys are held afterwards. AnalyseMapReach repeats a flood fill until
 * the keys stop changing, while ShortestRoute searches over pairs of tile and keys. CheckMap uses
 * the first walk, adds scans of its own and gathers findings in a Report. The last two functions
 * copy the game's loaded globals into the values these checks take, so the data must be loaded
 * before they are called.
 */
#include "data/mapcheck.h"

#include <deque>
#include <memory>
#include <set>

#include "data/pagefile.h"
#include "shell/level.h"
#include "world/statics.h"

namespace mapcode {
bool IsBlockingStatic(uint16_t code) {
  // The range test has to come first, since the code minus kFirstStatic is used as an index into
  // statinfo.
  return code >= kFirstStatic && code <= kLastStatic && statinfo[code - kFirstStatic].kind == it_block;
}
int StaticSprite(uint16_t code) {
  if (code < kFirstStatic || code > kLastStatic) return -1;
  return statinfo[code - kFirstStatic].sprite;
}
}  // namespace mapcode

using namespace mapcode;

namespace {

bool IsWallTile(uint16_t v) { return WallNumber(v) != 0; }
int Index(int x, int y) { return y * kMapSide + x; }
bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kMapSide && y < kMapSide; }

// A door opens for the player when it has no lock or its key has been found; lock 4 asks for
// key bit 3, which no item gives.
bool DoorOpens(uint16_t v, unsigned keys) {
  // Lock n tests bit n - 1: door codes 94 and 95 give lock 2, which needs bit 1, the blue key.
  // Locks 0 and 5 to 7 open without a key.
  int lock = DoorLock(v);
  if (lock >= 1 && lock <= 4) return (keys >> (lock - 1)) & 1;
  return true;
}

// Bosses whose death drops the yellow key (the lord only on the first episode's last map).
bool DropsYellowKey(uint16_t code, int mapNumber) {
  return code == kBossTyrx || code == kBossOssivar || (code == kBossLord && mapNumber == 8);
}

bool IsSwitch(uint16_t patch) { return patch >= 2 && patch <= 19; }

// Whether the player can step onto the tile holding these keys.
bool Passable(const MapPlanes& map, int x, int y, unsigned keys, bool pushWallsOpen) {
  // The planes reuse the same numbers, so the order matters: 95 is a door in plane 0 but a static
  // object in plane 1. Walls and doors are settled by plane 0 first, and blocking objects count on
  // the remaining tiles.
  uint16_t v = map.at(0, x, y), code = map.at(1, x, y);
  if (IsWallTile(v)) return pushWallsOpen && code == kPushWall;
  if (IsDoor(v)) return DoorOpens(v, keys);
  return !IsBlockingStatic(code);
}

// The keys the player holds after stepping onto a tile with this plane-1 code.
unsigned KeysAfter(uint16_t code, int mapNumber, unsigned keys) {
  // Bits are only added, never removed, and three bits keep the result between 0 and 7; both walks
  // depend on this.
  if (code == kYellowKey || DropsYellowKey(code, mapNumber)) keys |= 1;
  if (code == kBlueKey) keys |= 2;
  if (code == kRedKey) keys |= 4;
  return keys;
}

// The player's start, or false when the map has none.
bool FindStart(const MapPlanes& map, int& startX, int& startY) {
  // Scans row by row and takes the first start, the same one AnalyseMapReach picks when a map has
  // several.
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x) {
      uint16_t code = map.at(1, x, y);
      if (code >= kFirstStart && code <= kLastStart) {
        startX = x;
        startY = y;
        return true;
      }
    }
  return false;
}

// Problems of one kind are reported once with a count, so a broken map does not flood the output.
class Report {
 public:
  // Keeps a reference to the output vector, which must outlive the report.
  Report(int mapNumber, std::vector<std::string>& out) : map_(mapNumber), out_(out) {}
  // The kind is the grouping key and is not printed; of each kind, the text of the first finding
  // is kept.
  void add(const std::string& kind, const std::string& first) {
    for (auto& entry : entries_)
      if (entry.kind == kind) {
        ++entry.count;
        return;
      }
    entries_.push_back({kind, first, 1});
  }
  // Nothing reaches the output before this call. Three findings of one kind become the first text
  // followed by "(and 2 more)".
  void flush() {
    for (const auto& entry : entries_) {
      std::string line = "map " + std::to_string(map_) + ": " + entry.first;
      if (entry.count > 1) line += " (and " + std::to_string(entry.count - 1) + " more)";
      out_.push_back(line);
    }
  }

 private:
  struct Entry {
    std::string kind, first;
    int count;
  };
  int map_;
  std::vector<std::string>& out_;
  std::vector<Entry> entries_;
};

std::string At(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

MapReach AnalyseMapReach(const MapPlanes& map, int mapNumber, bool pushWallsOpen) {
  MapReach reach;
  int startX = -1, startY = -1;
  int warpEast = -1, warpWest = -1;
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x) {
      uint16_t code = map.at(1, x, y);
      // The first start wins, whereas for warp points the last one in row order is kept.
      if (code >= kFirstStart && code <= kLastStart && startX < 0) startX = x, startY = y;
      if (code == kWarpEast) warpEast = Index(x, y);
      if (code == kWarpWest) warpWest = Index(x, y);
    }
  // Without a start the result stays empty and anyEnd() is false.
  if (startX < 0) return reach;

  auto passable = [&](int x, int y, unsigned keys) { return Passable(map, x, y, keys, pushWallsOpen); };

  // Keys only ever open more doors, so walking again with the new keys until none is found
  // gives everything the player can reach.
  unsigned walkedWith = ~0u;
  // The initial ~0u cannot equal a three-bit key set, so the first pass always runs. A further
  // pass needs a newly found key, which limits the loop to four: for example with keys 0, 1, 3 and
  // 7.
  while (walkedWith != reach.keys) {
    walkedWith = reach.keys;
    // The marks must be cleared, or tiles already walked would not be expanded again and doors
    // refused earlier would not be retried. The end flags can stay, because more keys never close
    // a way.
    reach.reached.fill(false);
    std::deque<int> open{Index(startX, startY)};
    // Tiles are marked when queued, not when taken out, so each enters the queue at most once per
    // pass.
    reach.reached[open.front()] = true;
    while (!open.empty()) {
      int here = open.front();
      open.pop_front();
      int x = here % kMapSide, y = here / kMapSide;
      uint16_t code = map.at(1, x, y);
      // New keys count at once for the rest of this pass; doors turned down before that wait for
      // the next one.
      reach.keys = KeysAfter(code, mapNumber, reach.keys);
      if (code == kGateway) reach.gateway = true;
      if (code == kBossPyrr) reach.finalBoss = true;
      // The level ends on these tiles, and a teleporter moves the player on at once.
      if (code == kExit) reach.exit = true;
      if (code == kSecretExit) reach.secretExit = true;
      if (code == kVictory) reach.victory = true;
      // The walk does not go on from an end tile, so whatever lies only behind it stays unreached.
      if (code == kExit || code == kSecretExit || code == kVictory) continue;
      if (code == kTeleportEast || code == kTeleportWest) {
        int to = code == kTeleportEast ? warpEast : warpWest;
        // The target must be enterable like any other tile. Whether or not the jump works, the
        // teleporter's own neighbours are not visited from here.
        if (to >= 0 && !reach.reached[to] && passable(to % kMapSide, to / kMapSide, reach.keys))
          reach.reached[to] = true, open.push_back(to);
        continue;
      }
      constexpr int kSteps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
      for (const auto& step : kSteps) {
        int nx = x + step[0], ny = y + step[1];
        if (!Inside(nx, ny)) continue;
        uint16_t wall = map.at(0, nx, ny), wallCode = map.at(1, nx, ny);
        // An exit can also be a switch on a wall, used from the tile beside it. This is tested
        // apart from passable(), which refuses such a wall.
        if (IsWallTile(wall) && IsSwitch(map.at(2, nx, ny))) {
          if (wallCode == kExit) reach.exit = true;
          if (wallCode == kSecretExit) reach.secretExit = true;
        }
        int next = Index(nx, ny);
        if (!reach.reached[next] && passable(nx, ny, reach.keys)) {
          reach.reached[next] = true;
          open.push_back(next);
        }
      }
    }
  }
  return reach;
}

int ShortestRoute(const MapPlanes& map, int mapNumber) {
  int startX, startY;
  if (!FindStart(map, startX, startY)) return -1;
  int warpEast = -1, warpWest = -1;
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x) {
      if (map.at(1, x, y) == kWarpEast) warpEast = Index(x, y);
      if (map.at(1, x, y) == kWarpWest) warpWest = Index(x, y);
    }
  // A breadth-first walk over (tile, keys held): the first end reached is the shortest way.
  constexpr int kKeySets = 8;
  // One entry per tile and key set, 4096 * 8 in all, with -1 for not yet visited. Tile 65 with
  // keys 3 is entry 65 * 8 + 3 = 523. Keeping the key sets apart lets the route cross a tile again
  // after fetching a key.
  std::vector<int> steps(size_t(kMapTiles) * kKeySets, -1);
  auto state = [](int tile, unsigned keys) { return size_t(tile) * kKeySets + keys; };
  std::deque<std::pair<int, unsigned>> open;
  const unsigned startKeys = KeysAfter(map.at(1, startX, startY), mapNumber, 0);
  steps[state(Index(startX, startY), startKeys)] = 0;
  open.push_back({Index(startX, startY), startKeys});
  while (!open.empty()) {
    const int here = open.front().first;  // not a structured binding: clang 14 cannot capture one
    const unsigned keys = open.front().second;
    open.pop_front();
    const int walked = steps[state(here, keys)];
    const int x = here % kMapSide, y = here / kMapSide;
    const uint16_t code = map.at(1, x, y);
    // States leave the queue in order of steps, so the first end found has the fewest. The secret
    // exit and the gateway do not end this search.
    if (code == kExit || code == kVictory || code == kBossPyrr) return walked;
    auto visit = [&](int tile) {
      const int tx = tile % kMapSide, ty = tile / kMapSide;
      // The door test uses the keys held before the step; a key lying on the tile counts only from
      // there on. Push walls stay closed.
      if (!Passable(map, tx, ty, keys, false)) return;
      const unsigned held = KeysAfter(map.at(1, tx, ty), mapNumber, keys);
      if (steps[state(tile, held)] >= 0) return;
      steps[state(tile, held)] = walked + 1;
      open.push_back({tile, held});
    };
    // A teleporter moves the player on at once.
    const int warp = code == kTeleportEast ? warpEast : code == kTeleportWest ? warpWest : -1;
    // A teleporter without a warp point is walked over like plain floor, so its neighbours are
    // visited below.
    if (warp >= 0) {
      visit(warp);
      continue;
    }
    constexpr int kSteps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (const auto& step : kSteps) {
      const int nx = x + step[0], ny = y + step[1];
      if (!Inside(nx, ny)) continue;
      // The switch is used from the current tile, so no step is added for the wall itself.
      if (IsWallTile(map.at(0, nx, ny)) && IsSwitch(map.at(2, nx, ny)) && map.at(1, nx, ny) == kExit)
        return walked;
      visit(Index(nx, ny));
    }
  }
  // Each pair of tile and keys is queued at most once, so the search ends even when no way exists.
  return -1;
}

std::vector<std::string> CheckMap(const MapPlanes& map, int mapNumber, const MapAssets& assets) {
  std::vector<std::string> problems;
  Report report(mapNumber, problems);

  int starts = 0;
  // Sets, because many tiles share a texture or sprite and each number needs only one lookup.
  std::set<int> pages, sprites;
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x) {
      uint16_t v = map.at(0, x, y), code = map.at(1, x, y), look = map.at(2, x, y);
      if (code >= kFirstStart && code <= kLastStart) {
        ++starts;
        if (IsWallTile(v)) report.add("start-wall", "the player start at " + At(x, y) + " is inside a wall");
      }
      if (int wall = WallNumber(v)) {
        // Wall n uses the page pair starting at 2 * (n - 1): wall 5 uses pages 8 and 9.
        pages.insert(2 * (wall - 1));
        pages.insert(2 * (wall - 1) + 1);
        if (IsSwitch(look)) {
          // Switch patches 2 to 19 take 18 page pairs counted back from the first sprite page,
          // from spriteStart - 56 up to spriteStart - 21, directly below the door pages.
          pages.insert(assets.spriteStart - 56 + 2 * (look - 2));
          pages.insert(assets.spriteStart - 55 + 2 * (look - 2));
        }
        // On a wall, plane 2 is read as a patch number, so it must not reach the floor and ceiling
        // decoding below.
        continue;
      }
      if (IsDoor(v)) {
        const int s = assets.spriteStart;
        // Door pages are also counted back from the first sprite page: with spriteStart 100, an
        // unlocked door uses pages 80 to 83. The default case is lock 7.
        switch (DoorLock(v)) {
          case 0:
            pages.insert({s - 20, s - 19, s - 18, s - 17});
            break;
          case 1:
            pages.insert({s - 14, s - 12, s - 11});
            break;
          case 2:
            pages.insert({s - 14, s - 10, s - 9});
            break;
          case 3:
            pages.insert({s - 14, s - 8, s - 7});
            break;
          case 4:
            pages.insert({s - 4, s - 18, s - 17});
            break;
          case 5:
            pages.insert({s - 16, s - 18, s - 17});
            break;
          case 6:
            pages.insert({s - 2, s - 18, s - 17});
            break;
          default:
            pages.insert({s - 14, s - 18, s - 17});
            break;
        }
      } else if (v == kAmbush) {
        bool besideArea = false;
        constexpr int kSteps[4][2] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};
        for (const auto& step : kSteps) {
          int nx = x + step[0], ny = y + step[1];
          if (Inside(nx, ny) && IsArea(map.at(0, nx, ny))) besideArea = true;
        }
        if (!besideArea)
          report.add("ambush", "the ambush tile at " + At(x, y) + " has no area tile beside it");
      } else if (!IsArea(v)) {
        report.add("area", "the free tile at " + At(x, y) + " has area code " + std::to_string(v) +
                               ", outside 107 to 143");
      }
      // Floor and ceiling pages of a free tile (doors included); three floors animate.
      int floor = look & 0xFF, ceiling = look >> 8;
      // The low byte of plane 2 is the floor page and the high byte the ceiling page, with 0 for
      // none. 0x0590 gives ceiling 5 and floor 144, which animates through pages 144 to 147.
      if (ceiling) pages.insert(ceiling);
      if (floor == 144 || floor == 151)
        for (int i = 0; i < 4; ++i) pages.insert(floor + i);
      else if (floor == 148)
        for (int i = 0; i < 3; ++i) pages.insert(floor + i);
      else if (floor)
        pages.insert(floor);
      int sprite = StaticSprite(code);
      if (code == kSecretMarker) sprite = 0;
      if (sprite > 0) sprites.insert(sprite);
    }

  // Warp points and lift markers are kept from the level before when a map has none, so a
  // teleporter or a lift switch without its own would move the player or a wall somewhere else.
  bool warp[2] = {false, false}, marker[4] = {false, false, false, false};
  // A pass of its own, because a warp point or marker may lie further down the map than the
  // teleporter or switch that needs it.
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x) {
      const uint16_t code = map.at(1, x, y);
      if (code == kWarpEast) warp[0] = true;
      if (code == kWarpWest) warp[1] = true;
      // Code 713 is 13 past the first lift code: 13 / 8 gives group 1, and the remainder 5 makes
      // it a marker. Messages count from 1, so this is lift 2.
      if (IsLiftMarker(code)) marker[LiftGroup(code)] = true;
    }
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x) {
      const uint16_t code = map.at(1, x, y);
      if ((code == kTeleportEast && !warp[0]) || (code == kTeleportWest && !warp[1]))
        report.add(code == kTeleportEast ? "warp-east" : "warp-west",
                   std::string("the ") + (code == kTeleportEast ? "east" : "west") + " teleporter at " +
                       At(x, y) + " has no warp point on this map");
      // A lift switch code counts only on a wall that shows a switch patch. The group is part of
      // the kind, so each lift gets its own line.
      if (IsLiftSwitch(code) && IsWallTile(map.at(0, x, y)) && IsSwitch(map.at(2, x, y)) &&
          !marker[LiftGroup(code)])
        report.add("lift" + std::to_string(LiftGroup(code)), "the switch at " + At(x, y) + " moves lift " +
                                                                 std::to_string(LiftGroup(code) + 1) +
                                                                 ", which has no marker on this map");
    }

  if (starts == 0) report.add("start", "there is no player start");
  if (starts > 1) report.add("start", "there are " + std::to_string(starts) + " player starts, not one");
  if (starts >= 1) {
    // Push walls are closed in this walk by default, so an exit reachable only through a secret
    // wall is reported.
    MapReach reach = AnalyseMapReach(map, mapNumber);
    if (!reach.anyEnd()) report.add("end", "no exit can be reached from the player start on foot");
  }
  // The set is in ascending order, so the line names the lowest missing page and counts the
  // others. A page at or above spriteStart is a sprite page and counts as missing without asking
  // hasPage.
  for (int page : pages)
    // Patch and door pages below 0 mean a page file too short for them, which the page
    // file's own check reports.
    if (assets.hasPage && page >= 0 && (page >= assets.spriteStart || !assets.hasPage(page)))
      report.add("page", "texture page " + std::to_string(page) + " is missing from the data set");
  for (int sprite : sprites)
    if (assets.hasSprite && !assets.hasSprite(sprite))
      report.add("sprite", "sprite " + std::to_string(sprite) + " is missing from the data set");
  // The findings exist only inside the report until this call, so it has to come after the last
  // add().
  report.flush();
  return problems;
}

MapAssets MapAssetsOfPageFile() {
  // The callbacks outlive this function and may be copied, so they share ownership of the list. It
  // is a snapshot: a page file loaded later does not change the answers.
  auto present = std::make_shared<std::vector<bool>>();
  for (int page = 0; page < ChunksInFile; ++page) present->push_back(PM_GetPageSize(page) > 0);
  const int spriteStart = PMSpriteStart;
  auto has = [present](int page) {
    return page >= 0 && page < static_cast<int>(present->size()) && (*present)[page];
  };
  // Sprites are numbered from the first sprite page: with spriteStart 100, sprite 5 is looked up
  // as page 105.
  return {spriteStart, has, [has, spriteStart](int sprite) { return has(spriteStart + sprite); }};
}

MapPlanes PlanesOfCurrentMap() {
  MapPlanes map;
  // Copies the tiles, so the result keeps its values when mapsegs changes. All three planes must
  // be loaded with at least kMapTiles values.
  for (int p = 0; p < 3; ++p) std::copy(mapsegs[p], mapsegs[p] + kMapTiles, map.plane[p].begin());
  return map;
}
