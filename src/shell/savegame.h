// Saved games: the body of a save file (everything after the 52-byte slot header) written from the
// running level and read back into it, the running checksum that detects damage, and the slot file
// written whole before it replaces the one before. A save file is outside input: it is read into a
// staging copy and checked whole before anything of the running game changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/bytes.h"
#include "shell/gamestate.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/statics.h"
#include "world/worldmap.h"

inline constexpr std::size_t SAVENAMEBYTES = 32;
inline constexpr std::size_t SAVEDATEBYTES = 20;
inline constexpr std::size_t SAVEHEADERBYTES = SAVENAMEBYTES + SAVEDATEBYTES;

// The sizes of the blocks of a body, in file order.
inline constexpr std::size_t SAVE_GAMESTATE_BYTES = sizeof(gametype);
inline constexpr std::size_t SAVE_RATIOS_BYTES = sizeof(LRstruct) * MAPSPEREPISODE;
inline constexpr std::size_t SAVE_TILEMAP_BYTES = MAPAREA * 2;
inline constexpr std::size_t SAVE_ACTORAT_BYTES = MAPAREA * 2;
inline constexpr std::size_t SAVE_AREACONNECT_BYTES = NUMAREAS * NUMAREAS;
inline constexpr std::size_t SAVE_AREABYPLAYER_BYTES = NUMAREAS;
inline constexpr std::size_t SAVE_ACTOR_BYTES = sizeof(objstruct);
inline constexpr std::size_t SAVE_STATICS_BYTES = sizeof(statstruct) * MAXSTATS;
inline constexpr std::size_t SAVE_DOORPOS_BYTES = 2 * MAXDOORS;
inline constexpr std::size_t SAVE_DOORS_BYTES = sizeof(doorstruct) * MAXDOORS;
inline constexpr std::size_t SAVE_PWALL_BYTES = 6 * 2;
inline constexpr std::size_t SAVE_SWITCHMAP_BYTES = MAPAREA;
static_assert(SAVE_GAMESTATE_BYTES == 180 && SAVE_RATIOS_BYTES == 160);
static_assert(SAVE_ACTOR_BYTES == 73 && sizeof(statstruct) == 13 && sizeof(doorstruct) == 10);
static_assert(SAVE_STATICS_BYTES == 1300000 && SAVE_DOORS_BYTES == 2560);
static_assert(sizeof(tilemap) == SAVE_TILEMAP_BYTES && sizeof(switchmap) == SAVE_SWITCHMAP_BYTES);
static_assert(sizeof(areaconnect) == SAVE_AREACONNECT_BYTES && sizeof(doorposition) == SAVE_DOORPOS_BYTES);

// The size of a body holding the player and `others` more actors.
constexpr std::size_t SavedGameBytes(std::size_t others) {
  return SAVE_GAMESTATE_BYTES + SAVE_RATIOS_BYTES + SAVE_TILEMAP_BYTES + SAVE_ACTORAT_BYTES +
         SAVE_AREACONNECT_BYTES + SAVE_AREABYPLAYER_BYTES + SAVE_ACTOR_BYTES * (others + 2) + 2 +
         SAVE_STATICS_BYTES + SAVE_DOORPOS_BYTES + SAVE_DOORS_BYTES + SAVE_PWALL_BYTES + 4 + 4 +
         SAVE_SWITCHMAP_BYTES;
}

// Where the blocks of a body lie; those after the actors move with the number of actor records.
struct SavedGameLayout {
  static constexpr std::size_t gamestate = 0;
  static constexpr std::size_t ratios = gamestate + SAVE_GAMESTATE_BYTES;
  static constexpr std::size_t tilemap = ratios + SAVE_RATIOS_BYTES;
  static constexpr std::size_t actorat = tilemap + SAVE_TILEMAP_BYTES;
  static constexpr std::size_t areaconnect = actorat + SAVE_ACTORAT_BYTES;
  static constexpr std::size_t areabyplayer = areaconnect + SAVE_AREACONNECT_BYTES;
  static constexpr std::size_t actors = areabyplayer + SAVE_AREABYPLAYER_BYTES;  // the player first
  std::size_t marker = 0;  // the end marker after the last actor
  std::size_t laststatobj() const { return marker + SAVE_ACTOR_BYTES; }
  std::size_t statics() const { return laststatobj() + 2; }
  std::size_t doorposition() const { return statics() + SAVE_STATICS_BYTES; }
  std::size_t doors() const { return doorposition() + SAVE_DOORPOS_BYTES; }
  std::size_t pwall() const { return doors() + SAVE_DOORS_BYTES; }
  std::size_t checksum() const { return pwall() + SAVE_PWALL_BYTES; }
  std::size_t musicoffset() const { return checksum() + 4; }
  std::size_t switchmap() const { return musicoffset() + 4; }
  std::size_t end() const { return switchmap() + SAVE_SWITCHMAP_BYTES; }
};
// Finds the end marker of a body's actor list; false when the body ends before it.
bool FindSavedGameLayout(ByteSpan body, SavedGameLayout& layout);
// The checksum of a whole body's blocks as the loader adds them up, for tools that change a body
// and keep it undamaged.
std::int32_t SavedGameChecksum(ByteSpan body, const SavedGameLayout& layout);

// The text shown when a file's checksum does not match; the game is loaded anyway, with a penalty.
inline constexpr const char* SAVE_CORRUPTED_TEXT =
    "Your Save Game file is,\nshall we say, \"corrupted\".\nBut I'll let you go on and\nplay anyway....";
// The text shown when a file cannot be loaded at all; the running game is left as it was.
inline constexpr const char* SAVE_REFUSED_TEXT = "This saved game is damaged\nand cannot be loaded.";

// Adds the XOR of every pair of neighbouring bytes of one block to sum.
std::int32_t DoChecksum(const std::uint8_t* bytes, std::size_t length, std::int32_t sum);

// Between the blocks of a save or load: at (x, y) the disk picture, alternating with its animation
// frame, presented at once; nothing at (0, 0).
void DiskFlopAnim(int x, int y);

// A saved game read and checked whole, waiting to replace the running level.
struct SavedGame {
  gametype gamestate;
  LRstruct ratios[MAPSPEREPISODE];
  std::uint16_t tilemap[MAPSIZE][MAPSIZE];
  std::uint16_t actorat[MAPSIZE][MAPSIZE];  // 0x8000 + position in the actor list: that actor
  std::uint8_t areaconnect[NUMAREAS][NUMAREAS];
  bool areabyplayer[NUMAREAS];
  std::vector<objstruct> actors;  // the player first, then the others in list order
  std::uint16_t laststatobj;
  std::vector<statstruct> statics;  // MAXSTATS records
  std::uint16_t doorposition[MAXDOORS];
  doorstruct doors[MAXDOORS];
  std::uint16_t pwallstate, pwalltile, pwallx, pwally, pwalldir, pwallpos;
  std::int32_t storedchecksum;
  std::int32_t computedchecksum;
  std::int32_t musicoffset;
  std::int8_t switchmap[MAPSIZE][MAPSIZE];
};

// The body of the running game. Empty when the game cannot be written (an actor without a state of
// the tables, more actors than the actor map can name, more used static slots than 16 bits count).
Bytes SaveGameBody(int x, int y);
// Reads and checks a body. Returns an empty text when the body is whole and every value it holds
// points inside its table; otherwise why it is refused. A checksum mismatch is no refusal.
std::string ParseSavedGame(ByteSpan body, SavedGame& staged);
// Replaces the running level by a staged game: sets the level up from its map, then overwrites it.
// Sets loadedgame. Returns whether the checksum matched.
bool CommitSavedGame(const SavedGame& staged, int x, int y);
// Applies the penalty of a damaged file.
void ApplyCorruptionPenalty();

// How the loader tells the player of a refused or damaged file. The default shows the notice on the
// screen and waits for a key; tests replace it.
using SaveNoticeHandler = void (*)(const char* text);
SaveNoticeHandler SetSaveNoticeHandler(SaveNoticeHandler handler);  // nullptr restores the default

// Parses, ends a demo being recorded, commits, tells of damage and applies its penalty. False, with
// the running game and its recording untouched, when the body is refused.
bool LoadSavedGame(ByteSpan body, int x, int y);

// Writes the body at the file's position; false when it cannot be made or written.
bool SaveTheGame(FILE* file, int x, int y);
// Reads the body from the file's position to its end and loads it: true when loaded (also with a
// damaged checksum), false when refused.
bool LoadTheGame(FILE* file, int x, int y);

// A slot header: the name and the date text, each NUL-padded to its field.
Bytes SaveHeader(const char* name, const char* date);
// Writes a whole slot file (header and body) beside path and renames it over path once complete,
// so that a failure never loses the save before, then the map's marks beside it (a failure there
// is logged and leaves the save good). False when the slot file failed.
bool WriteSaveFile(const std::string& path, const char* name, const char* date, int x, int y);
// Loads the slot file at path past its header; false when it cannot be opened or is refused. The
// map's marks come back from beside it; without them (or with damaged ones) the map starts empty.
bool LoadSaveFile(const std::string& path, int x, int y);
// The file beside a slot file that keeps the map's marks: its name with ".seen" for the extension.
std::string SeenTilesPath(const std::string& savePath);
