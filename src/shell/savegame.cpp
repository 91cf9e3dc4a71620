#include "shell/savegame.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <type_traits>

#include "data/datafile.h"
#include "menus/menu.h"
#include "player/damage.h"
#include "player/movement.h"
#include "player/use.h"
#include "player/weapons.h"
#include "shell/demo.h"
#include "shell/gameloop.h"
#include "shell/level.h"
#include "shell/quit.h"
#include "video/display.h"
#include "video/pictures.h"
#include "world/seentiles.h"
#include "world/statetables.h"

// Records are written as they lie in memory, which is the file's little-endian order only here.
static_assert(std::endian::native == std::endian::little);
// areabyplayer is written as raw bytes, so its size in memory is part of the file format.
static_assert(sizeof(areabyplayer) == SAVE_AREABYPLAYER_BYTES && sizeof(bool) == 1);

namespace {

constexpr int DISKPIC = 48;
constexpr int DISKPIC2 = 49;
// Marks an actor map entry as a position in the saved actor list: 0x8003 is the fourth actor,
// while a value without this bit is a plain tile mark.
constexpr std::uint16_t ACTORREF = 0x8000;
// A push wall moves three tiles of 128 steps; its state never passes this.
constexpr std::uint16_t PWALLLASTSTATE = 383;
// These counts rest on the last enumerator. A class added after oc_missile, or an item after
// it_secret, would be refused on loading until the count follows.
constexpr int NUMCLASSES = oc_missile + 1;
constexpr int NUMITEMKINDS = it_secret + 1;
// Numbers count from s_mutantstand, which is 0, so states earlier in the table are negative.
constexpr int FIRSTOTHERSTATE = -st_mutantstand;  // the numbers of actorstates, from s_mutantstand
constexpr int LASTOTHERSTATE = NUMACTORSTATES - 1 - st_mutantstand;

bool diskframe = false;

SaveNoticeHandler notice = ShowNotice;

template <class T>
ByteSpan BytesOf(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
}

// The body under construction, with the checksum of the blocks that count.
struct BodyWriter {
  Bytes out;
  std::int32_t sum = 0;
  void Block(ByteSpan bytes, bool summed) {
    // DoChecksum pairs neighbouring bytes within one block only, so the result depends on where
    // blocks are cut. The reader must use the same cuts, which is why both sides handle actorat
    // one 16-bit value at a time.
    if (summed) sum = DoChecksum(bytes.data(), bytes.size(), sum);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  template <class T>
  void Value(const T& value, bool summed) {
    Block(BytesOf(value), summed);
  }
};

// The number a state is stored as: its position in its table, from the base the actor's kind uses.
bool StateNumber(const objstruct& ob, bool isPlayer, std::int32_t& number) {
  const statestruct* state = ob.state;
  if (isPlayer) {
    for (int i = 0; i < 2; ++i)
      if (state == &playerstates[i]) return number = i, true;
    return false;
  }
  // A state outside actorstates, a player state included, has no number for other actors, and the
  // save fails.
  if (state < &actorstates[0] || state >= &actorstates[NUMACTORSTATES]) return false;
  number = static_cast<std::int32_t>(state - &actorstates[0]) - st_mutantstand;
  return true;
}

// The inverse of StateNumber; null means that the number lies outside the table.
const statestruct* StateOfNumber(std::int32_t number, bool isPlayer) {
  if (isPlayer) return number >= 0 && number < 2 ? &playerstates[number] : nullptr;
  if (number < FIRSTOTHERSTATE || number > LASTOTHERSTATE) return nullptr;
  return &actorstates[number + st_mutantstand];
}

// Reads a block into a value, adding it to the checksum when it counts.
struct BodyReader {
  ByteReader in;
  std::int32_t sum = 0;
  bool Block(void* into, std::size_t n, bool summed) {
    ByteSpan s = in.Span(n);
    // A short read leaves both the destination and the checksum as they were.
    if (in.failed()) return false;
    if (summed) sum = DoChecksum(s.data(), s.size(), sum);
    std::memcpy(into, s.data(), n);
    return true;
  }
  template <class T>
  bool Value(T& value, bool summed) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Block(&value, sizeof value, summed);
  }
};

// Every count of open doors joining two areas is accepted: two doors between the same areas count
// 2, a door with one area on both sides 2 in its own entry, and nothing indexes by the count.
std::string CheckTileMaps(const SavedGame& s) {
  for (int x = 0; x < MAPSIZE; ++x) {
    for (int y = 0; y < MAPSIZE; ++y) {
      // Walls below 0x100 (the door-side bit included), doors 0x100 + door number.
      if (s.tilemap[x][y] >= 2 * DOORTILEBIT) return "wall or door value outside the tables";
      if (s.switchmap[x][y] > 0 && (s.switchmap[x][y] < FIRSTSWITCH || s.switchmap[x][y] > LASTSWITCHVALUE))
        return "switch value outside the switches";
    }
  }
  return {};
}

// A reference to an actor the file does not hold (a file that names table slots rather than list
// positions) becomes an empty tile; the actor it meant marks its tile again when it next moves.
void DropMissingActorReferences(SavedGame& s) {
  for (auto& column : s.actorat)
    for (std::uint16_t& at : column)
      if ((at & ACTORREF) && (at & ~ACTORREF) >= s.actors.size()) at = 0;
}

std::string CheckActor(const objstruct& ob, bool isPlayer) {
  if (ob.objclass < 0 || ob.objclass >= NUMCLASSES) return "actor class outside the classes";
  // The player is the first record and no other; both a missing and a second player are refused.
  if (isPlayer != (ob.objclass == oc_player)) return "player record out of place";
  if (ob.tilex >= MAPSIZE || ob.tiley >= MAPSIZE) return "actor tile off the map";
  // Positions carry the tile in the upper 16 bits, so the first value off the map is MAPSIZE <<
  // 16.
  constexpr std::int32_t edge = MAPSIZE << 16;
  if (ob.x < 0 || ob.y < 0 || ob.x >= edge || ob.y >= edge) return "actor position off the map";
  if (ob.dir < east || ob.dir > nodir) return "actor direction outside the directions";
  if (ob.angle < 0 || ob.angle >= 360) return "actor angle outside 0 to 359";
  // A negative distance names a door as -distance - 1: -1 is door 0 and -3 is door 2. INT32_MIN is
  // caught first because negating it would overflow.
  if (ob.distance < 0 && (ob.distance == INT32_MIN || -ob.distance - 1 >= MAXDOORS))
    return "actor waits for a door outside the door table";
  return {};
}

// Only the slots in use are read before they are filled again; the ones past them are not checked.
std::string CheckStatics(const SavedGame& s) {
  // Every 16-bit count of used static slots lies inside the table.
  static_assert(MAXSTATS > UINT16_MAX);
  for (std::size_t i = 0; i < s.laststatobj; ++i) {
    const statstruct& st = s.statics[i];
    if (st.tilex >= MAPSIZE || st.tiley >= MAPSIZE) return "static object off the map";
    if (st.vistile.index >= MAPAREA) return "static object's tile mark off the map";
    if (st.sprite < -1) return "static sprite outside the sprites";
    if (st.itemtype >= NUMITEMKINDS) return "item kind outside the kinds";
  }
  return {};
}

std::string CheckDoorsAndPushWall(const SavedGame& s) {
  for (const doorstruct& d : s.doors) {
    if (d.tilex >= MAPSIZE || d.tiley >= MAPSIZE) return "door off the map";
    if (d.vertical > 1 || d.lock > 7) return "door kind outside the doors";
    if (d.status < door_open || d.status > door_closing) return "door status outside the states";
  }
  if (s.pwallstate > PWALLLASTSTATE) return "push wall past the end of its run";
  if (s.pwalldir > 3) return "push wall direction outside the directions";
  if (s.pwallpos > 63) return "push wall position outside its tile";
  if (s.pwalltile >= DOORTILEBIT) return "push wall texture outside the walls";
  // A moving wall reaches the next tile in its direction, which must lie on the map.
  if (s.pwallstate) {
    // The direction was limited to 0 to 3 above, which must come first because it indexes dirs
    // here.
    const int nx = s.pwallx + dirs[s.pwalldir].dx, ny = s.pwally + dirs[s.pwalldir].dy;
    if (!OnMap(s.pwallx, s.pwally) || !OnMap(nx, ny)) return "push wall off the map";
  }
  return {};
}

// Frees push-wall tiles whose wall has moved away, or is moving away: each takes a neighbour's area
// and cannot be pushed again.
void RepairMovedPushWalls() {
  for (int y = 0; y < MAPSIZE; ++y) {
    for (int x = 0; x < MAPSIZE; ++x) {
      // A pushable tile counts as moved when its wall is gone from tilemap or is the moving push
      // wall; one still standing keeps its wall number and is passed over.
      if (MapSpot(x, y, 1) != PUSHABLETILE || (tilemap[x][y] != 0 && tilemap[x][y] != PUSHWALLTILE)) continue;
      if (AreaOfCode(MapSpot(x, y, 0)) >= 0) continue;
      MapSpot(x, y, 0) = static_cast<std::uint16_t>(AmbushAreaCode(x, y));
      MapSpot(x, y, 1) = 0;
    }
  }
}

}  // namespace

// Adds the XOR of each pair of neighbouring bytes to the sum so far: 1, 2, 4 adds 3 + 6 = 9. A
// block of one byte or none adds nothing. The sum is unsigned inside so that it can wrap without
// signed overflow.
std::int32_t DoChecksum(const std::uint8_t* bytes, std::size_t length, std::int32_t sum) {
  std::uint32_t total = static_cast<std::uint32_t>(sum);
  for (std::size_t i = 0; i + 1 < length; ++i) total += bytes[i] ^ bytes[i + 1];
  return static_cast<std::int32_t>(total);
}

bool FindSavedGameLayout(ByteSpan body, SavedGameLayout& layout) {
  // The first record is the player's; the marker is the first record after it whose `active` is -1.
  for (std::size_t at = SavedGameLayout::actors + SAVE_ACTOR_BYTES; at + SAVE_ACTOR_BYTES <= body.size();
       at += SAVE_ACTOR_BYTES) {
    std::int32_t active;
    std::memcpy(&active, body.data() + at + offsetof(objstruct, active), sizeof active);
    if (active == -1) {
      layout.marker = at;
      return layout.end() <= body.size();
    }
  }
  return false;
}

std::int32_t SavedGameChecksum(ByteSpan body, const SavedGameLayout& layout) {
  std::int32_t sum = 0;
  auto blocks = [&](std::size_t from, std::size_t bytes, std::size_t each) {
    for (std::size_t at = from; at < from + bytes; at += each) sum = DoChecksum(body.data() + at, each, sum);
  };
  blocks(SavedGameLayout::gamestate, SAVE_GAMESTATE_BYTES, SAVE_GAMESTATE_BYTES);
  blocks(SavedGameLayout::ratios, SAVE_RATIOS_BYTES, SAVE_RATIOS_BYTES);
  blocks(SavedGameLayout::tilemap, SAVE_TILEMAP_BYTES, SAVE_TILEMAP_BYTES);
  blocks(SavedGameLayout::actorat, SAVE_ACTORAT_BYTES, 2);
  blocks(layout.laststatobj(), 2, 2);
  blocks(layout.statics(), SAVE_STATICS_BYTES, sizeof(statstruct));
  blocks(layout.doorposition(), SAVE_DOORPOS_BYTES, SAVE_DOORPOS_BYTES);
  blocks(layout.doors(), SAVE_DOORS_BYTES, SAVE_DOORS_BYTES);
  blocks(layout.pwall(), SAVE_PWALL_BYTES, 2);
  return sum;
}

// Position 0, 0 means no animation, for callers that show no disk picture.
void DiskFlopAnim(int x, int y) {
  if (!x && !y) return;
  VWB_DrawPic(x, y, diskframe ? DISKPIC2 : DISKPIC);
  diskframe = !diskframe;
  VH_UpdateScreen();
}

// Returns an empty body when the level cannot be stored, which SaveTheGame reports as a failure.
Bytes SaveGameBody(int x, int y) {
  // Each actor's position in the list is the slot it takes when loaded.
  std::vector<std::int32_t> position(MAXACTORS, -1);
  std::vector<objstruct> actors;
  // The player heads the list and so gets position 0, the place ParseSavedGame expects it in.
  for (objstruct* ob = player; ob; ob = ob->next) {
    position[static_cast<std::size_t>(ob - objlist)] = static_cast<std::int32_t>(actors.size());
    actors.push_back(*ob);
  }
  // The highest position, 0x7FFF, still fits beside the ACTORREF bit as 0xFFFF; one actor more
  // would overflow the 16-bit entry.
  if (actors.empty() || actors.size() > ACTORREF) return {};
  // The file counts used static slots in 16 bits.
  if (laststatobj - statobjlist > UINT16_MAX) return {};

  BodyWriter w;
  w.out.reserve(SavedGameBytes(actors.size() - 1));
  DiskFlopAnim(x, y);
  w.Value(gamestate, true);
  DiskFlopAnim(x, y);
  w.Value(LevelRatios, true);
  DiskFlopAnim(x, y);
  w.Value(tilemap, true);
  DiskFlopAnim(x, y);
  for (int i = 0; i < MAPSIZE; ++i) {
    for (int j = 0; j < MAPSIZE; ++j) {
      const actorat_t at = actorat[i][j];
      std::uint16_t value = static_cast<std::uint16_t>(at);
      if (objstruct* ob = ActorRef(at)) {
        const std::int32_t pos = position[static_cast<std::size_t>(ob - objlist)];
        // A mark left by an actor no longer in the list holds nothing.
        value = pos >= 0 ? static_cast<std::uint16_t>(ACTORREF + pos) : 0;
      }
      w.Value(value, true);
    }
  }
  w.Value(areaconnect, false);
  w.Value(areabyplayer, false);
  DiskFlopAnim(x, y);
  for (std::size_t i = 0; i < actors.size(); ++i) {
    if (i == 1) DiskFlopAnim(x, y);
    std::int32_t number;
    if (!StateNumber(actors[i], i == 0, number)) return {};
    // The number goes into the copy, so the live actor keeps its state. StateNumber must have read
    // the state before this write.
    actors[i].state.offset = number;
    w.Value(actors[i], false);
  }
  DiskFlopAnim(x, y);
  // A whole record with active at -1 ends the actor list, since the file stores no actor count.
  objstruct marker{};
  marker.active = -1;
  w.Value(marker, false);
  DiskFlopAnim(x, y);
  w.Value(static_cast<std::uint16_t>(laststatobj - statobjlist), true);
  DiskFlopAnim(x, y);
  for (const statstruct& st : statobjlist) w.Value(st, true);
  DiskFlopAnim(x, y);
  w.Value(doorposition, true);
  DiskFlopAnim(x, y);
  w.Value(doorobjlist, true);
  DiskFlopAnim(x, y);
  for (std::uint16_t v : {pwallstate, pwalltile, pwallx, pwally, pwalldir, pwallpos}) w.Value(v, true);
  // Taken here, the sum covers the counted blocks up to the push wall; the checksum itself and the
  // two blocks after it stay outside.
  const std::int32_t checksum = w.sum;
  w.Value(checksum, false);
  w.Value(lastgamemusicoffset, false);
  w.Value(switchmap, false);
  // A member is not moved implicitly on return, so without std::move the whole body would be
  // copied.
  return std::move(w.out);
}

std::string ParseSavedGame(ByteSpan body, SavedGame& s) {
  BodyReader r{ByteReader(body)};
  const char* truncated = "the file ends inside a block";
  if (!r.Value(s.gamestate, true) || !r.Value(s.ratios, true) || !r.Value(s.tilemap, true)) return truncated;
  for (auto& column : s.actorat)
    for (std::uint16_t& at : column)
      if (!r.Value(at, true)) return truncated;
  if (!r.Value(s.areaconnect, false)) return truncated;
  std::uint8_t byplayer[NUMAREAS];
  if (!r.Value(byplayer, false)) return truncated;
  for (int a = 0; a < NUMAREAS; ++a) {
    if (byplayer[a] > 1) return "area mark outside 0 and 1";
    s.areabyplayer[a] = byplayer[a] != 0;
  }

  s.actors.clear();
  for (;;) {
    objstruct ob;
    if (!r.Value(ob, false)) return truncated;
    if (ob.active == -1 && !s.actors.empty()) break;
    if (s.actors.size() >= static_cast<std::size_t>(MAXACTORS))
      return "more actors than the actor table holds";
    const bool isPlayer = s.actors.empty();
    if (std::string why = CheckActor(ob, isPlayer); !why.empty()) return why;
    if (!StateOfNumber(ob.state.offset, isPlayer)) return "actor state outside the state tables";
    s.actors.push_back(ob);
  }

  if (!r.Value(s.laststatobj, true)) return truncated;
  s.statics.resize(MAXSTATS);
  for (statstruct& st : s.statics)
    if (!r.Value(st, true)) return truncated;
  if (!r.Value(s.doorposition, true) || !r.Value(s.doors, true)) return truncated;
  for (std::uint16_t* v : {&s.pwallstate, &s.pwalltile, &s.pwallx, &s.pwally, &s.pwalldir, &s.pwallpos})
    if (!r.Value(*v, true)) return truncated;
  s.computedchecksum = r.sum;
  if (!r.Value(s.storedchecksum, false) || !r.Value(s.musicoffset, false) || !r.Value(s.switchmap, false))
    return truncated;

  for (std::string why :
       {CheckGameState(s.gamestate), CheckTileMaps(s), CheckStatics(s), CheckDoorsAndPushWall(s)})
    if (!why.empty()) return why;
  DropMissingActorReferences(s);
  return {};
}

// Expects a SavedGame that ParseSavedGame accepted, as its indices are used unchecked here. The
// world is replaced in either case; false only says that the checksum differs.
bool CommitSavedGame(const SavedGame& s, int x, int y) {
  gamestate = s.gamestate;
  std::memcpy(LevelRatios.data(), s.ratios, sizeof s.ratios);
  // Must be set before SetupGameLevel, which then leaves the statistics alone. That call also
  // takes the episode and map from the gamestate copied above.
  loadedgame = true;
  killerobj = nullptr;  // an actor of the level before
  SetupGameLevel();
  DiskFlopAnim(x, y);

  std::memcpy(tilemap, s.tilemap, sizeof tilemap);
  for (int i = 0; i < MAPSIZE; ++i) {
    for (int j = 0; j < MAPSIZE; ++j) {
      const std::uint16_t at = s.actorat[i][j];
      // Points at slots that are filled further down. This holds because the actor list is rebuilt
      // in file order, so that record i lands in objlist[i].
      actorat[i][j] = (at & ACTORREF) ? ActorAtValue(&objlist[at & ~ACTORREF]) : at;
    }
  }
  std::memcpy(areaconnect, s.areaconnect, sizeof areaconnect);
  std::memcpy(areabyplayer, s.areabyplayer, sizeof areabyplayer);
  DiskFlopAnim(x, y);

  // Every record keeps the links of the list it joins; the file's carry no meaning.
  constexpr std::size_t fields = offsetof(objstruct, next);
  // Drops the actors that SetupGameLevel has just spawned from the map, making room for the saved
  // ones.
  InitActorList();
  for (std::size_t i = 0; i < s.actors.size(); ++i) {
    if (i > 0) GetNewActor();
    objstruct* ob = i == 0 ? player : newobj;
    std::memcpy(static_cast<void*>(ob), &s.actors[i], fields);
    // The copied record holds a state number; this turns it back into a pointer. ParseSavedGame
    // has refused numbers without a state.
    ob->state = StateOfNumber(s.actors[i].state.offset, i == 0);
  }
  DiskFlopAnim(x, y);

  laststatobj = &statobjlist[s.laststatobj];
  std::memcpy(statobjlist, s.statics.data(), sizeof statobjlist);
  std::memcpy(doorposition, s.doorposition, sizeof doorposition);
  std::memcpy(doorobjlist, s.doors, sizeof doorobjlist);
  pwallstate = s.pwallstate;
  pwalltile = s.pwalltile;
  pwallx = s.pwallx;
  pwally = s.pwally;
  pwalldir = s.pwalldir;
  pwallpos = s.pwallpos;
  DiskFlopAnim(x, y);

  // Needs the saved tilemap in place, since that shows which walls have moved, while the planes
  // are still as the map file has them.
  RepairMovedPushWalls();
  // Settles the player's tile and area; the weapon's bob stays where the save left it.
  Thrust(0, 0);
  gamestate.boby = s.gamestate.boby;
  gamestate.bobx = s.gamestate.bobx;
  gamestate.bobxdir = s.gamestate.bobxdir;
  gamestate.bobydir = s.gamestate.bobydir;

  // A negative offset starts the music from its beginning.
  lastgamemusicoffset = s.musicoffset < 0 ? 0 : s.musicoffset;
  std::memcpy(switchmap, s.switchmap, sizeof switchmap);
  for (int i = 0; i < MAPSIZE; ++i)
    for (int j = 0; j < MAPSIZE; ++j)
      if (switchmap[i][j] > 0) MapSpot(i, j, 2) = static_cast<std::uint16_t>(switchmap[i][j]);
  return s.storedchecksum == s.computedchecksum;
}

// Has to run after CommitSavedGame, which overwrites gamestate with the saved values.
void ApplyCorruptionPenalty() {
  gamestate.score = gamestate.startscore = 0;
  gamestate.lives = 1;
  gamestate.weaponsowned = 5;
  gamestate.pendingweapon = gamestate.selectedweapon = gamestate.weaponinhand = wp_pistol;
  gamestate.bullets = 10;
}

SaveNoticeHandler SetSaveNoticeHandler(SaveNoticeHandler handler) {
  const SaveNoticeHandler previous = notice;
  notice = handler ? handler : ShowNotice;
  return previous;
}

bool LoadSavedGame(ByteSpan body, int x, int y) {
  auto staged = std::make_unique<SavedGame>();
  if (const std::string why = ParseSavedGame(body, *staged); !why.empty()) {
    writeLog("LoadTheGame", why.c_str());
    notice(SAVE_REFUSED_TEXT);
    return false;
  }
  // A demo holds one game from its start, never a loaded one; a refused file leaves it recording.
  EndDemoRecording();
  if (!CommitSavedGame(*staged, x, y)) {
    notice(SAVE_CORRUPTED_TEXT);
    ApplyCorruptionPenalty();
  }
  return true;
}

bool SaveTheGame(FILE* file, int x, int y) {
  const Bytes body = SaveGameBody(x, y);
  return !body.empty() && std::fwrite(body.data(), 1, body.size(), file) == body.size();
}

namespace {
// The rest of the file from its position, or as much of it as a body can be.
Bytes ReadBody(FILE* file) {
  Bytes body;
  std::uint8_t chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    body.insert(body.end(), chunk, chunk + n);
    // No body comes near this; a longer file is no saved game.
    if (body.size() > SavedGameBytes(MAXACTORS)) break;
  }
  return body;
}

int LevelOfGameState() { return gamestate.episode * MAPSPEREPISODE + gamestate.mapnum; }

// The hash that ties the map's marks to the body they were saved with.
std::uint32_t BodyHash(ByteSpan body) {
  return SeenTilesGameHash(body.first(std::min(body.size(), SAVE_GAMESTATE_BYTES)));
}

// The map's marks beside a slot file; the slot file itself is as it always was.
void SaveSeenTiles(const std::string& savePath, ByteSpan body) {
  const Bytes marks = SeenTilesFile(LevelOfGameState(), BodyHash(body));
  if (!WriteFileWhole(SeenTilesPath(savePath), {marks}))
    writeLog("SaveSeenTiles", "The map of the level could not be saved beside the game.");
}

// After a body has been loaded: the map's marks from beside its slot file, or an empty map.
void LoadSeenTiles(const std::string& savePath, ByteSpan body) {
  const std::string path = SeenTilesPath(savePath);
  std::string why;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    Bytes marks(SEENTILES_FILE_BYTES + 1);
    marks.resize(std::fread(marks.data(), 1, marks.size(), file));
    std::fclose(file);
    why = ReadSeenTilesFile(marks, LevelOfGameState(), BodyHash(body));
  } else {
    why = "there is none";
  }
  if (why.empty()) return;
  ClearSeenTiles();
  writeLog("LoadSeenTiles", ("The map of the saved game starts empty: " + why + ".").c_str());
}
}  // namespace

std::string SeenTilesPath(const std::string& savePath) {
  return std::filesystem::path(savePath).replace_extension(".seen").string();
}

bool LoadTheGame(FILE* file, int x, int y) { return LoadSavedGame(ReadBody(file), x, y); }

Bytes SaveHeader(const char* name, const char* date) {
  Bytes header(SAVEHEADERBYTES, 0);
  // The header starts out zeroed and each copy stops one byte short of its field, so both texts
  // stay terminated even when cut.
  std::strncpy(reinterpret_cast<char*>(header.data()), name, SAVENAMEBYTES - 1);
  std::strncpy(reinterpret_cast<char*>(header.data()) + SAVENAMEBYTES, date, SAVEDATEBYTES - 1);
  return header;
}

bool WriteSaveFile(const std::string& path, const char* name, const char* date, int x, int y) {
  const Bytes body = SaveGameBody(x, y);
  if (body.empty() || !WriteFileWhole(path, {SaveHeader(name, date), body})) return false;
  SaveSeenTiles(path, body);
  return true;
}

bool LoadSaveFile(const std::string& path, int x, int y) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  Bytes body;
  const bool seeked = std::fseek(file, static_cast<long>(SAVEHEADERBYTES), SEEK_SET) == 0;
  if (seeked) body = ReadBody(file);
  std::fclose(file);
  if (!seeked) {
    notice(SAVE_REFUSED_TEXT);
    return false;
  }
  if (!LoadSavedGame(body, x, y)) return false;
  LoadSeenTiles(path, body);
  return true;
}
