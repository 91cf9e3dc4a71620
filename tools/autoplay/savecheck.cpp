/*
 * Flattens the running world, read from the game's globals, into plain values and byte strings,
 * then compares two such copies part by part. Pointers are cut off or turned into numbers, since
 * the same actor has another address after a load. SaveAndLoadBack takes one copy, writes and
 * loads the file, takes a second copy and hands both to FirstDifference. Throughout, an empty
 * string means no difference, and a text is the reason to report.
 */
#include "autoplay/savecheck.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "player/movement.h"
#include "shell/savegame.h"
#include "world/actors.h"
#include "world/seentiles.h"
#include "world/statetables.h"

namespace {

template <class T>
std::vector<std::uint8_t> BytesOf(const T* values, std::size_t count) {
  // Reads the raw object representation, padding included, so a pointer inside T would be compared
  // by its address.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(values);
  return {bytes, bytes + sizeof(T) * count};
}

// Where two byte strings first differ, as "what, byte N" (or their lengths).
std::string ByteDifference(const char* what, const std::vector<std::uint8_t>& a,
                           const std::vector<std::uint8_t>& b) {
  // Checked first because std::mismatch below is bounded by a's end alone and would read past a
  // shorter b.
  if (a.size() != b.size())
    return std::string(what) + ": " + std::to_string(a.size()) + " bytes, then " + std::to_string(b.size());
  const auto at = std::mismatch(a.begin(), a.end(), b.begin());
  if (at.first == a.end()) return {};
  return std::string(what) + ", byte " + std::to_string(at.first - a.begin());
}

// Where two tables by tile (x outer, y inner) first differ, as "what at (x, y)".
template <class T>
std::string TileDifference(const char* what, const std::vector<T>& a, const std::vector<T>& b) {
  // There is no length check here: b must hold at least as many entries as a.
  const auto at = std::mismatch(a.begin(), a.end(), b.begin());
  if (at.first == a.end()) return {};
  // The tables are filled x by x, so entry MAPSIZE + 5 is reported as (1, 5).
  const auto tile = at.first - a.begin();
  return std::string(what) + " at (" + std::to_string(tile / MAPSIZE) + ", " +
         std::to_string(tile % MAPSIZE) + "): " + std::to_string(*at.first) + ", then " +
         std::to_string(*at.second);
}

}  // namespace

WorldState WorldState::Take() {
  WorldState s;
  s.game = gamestate;
  s.ratios = LevelRatios;
  std::vector<const objstruct*> order;
  for (const objstruct* ob = player; ob; ob = ob->next) {
    objstruct copy = *ob;
    // The state pointer becomes a distance from a fixed state, with one base for the player and
    // another for all other actors.
    copy.state.offset = StateDistance(ob->state, ob == player ? &s_player : &s_mutantstand);
    std::vector<std::uint8_t> record = BytesOf(&copy, 1);
    // Cuts the record off at next, as the list links hold addresses that a load changes.
    record.resize(offsetof(objstruct, next));
    s.actors.push_back(std::move(record));
    // The whole list must be gathered before the map is walked, since a tile may refer to any
    // actor in it.
    order.push_back(ob);
  }
  for (int x = 0; x < MAPSIZE; ++x) {
    for (int y = 0; y < MAPSIZE; ++y) {
      s.tiles.push_back(tilemap[x][y]);
      std::uint16_t value = static_cast<std::uint16_t>(actorat[x][y]);
      // Where ActorRef gives null, the tile's own value stays, narrowed to 16 bits.
      if (const objstruct* there = ActorRef(actorat[x][y])) {
        const auto place = std::find(order.begin(), order.end(), there);
        // The third actor in the list has place 2 and is written as 0x8002.
        value = place == order.end() ? 0xFFFF : static_cast<std::uint16_t>(0x8000 + (place - order.begin()));
      }
      s.actormap.push_back(value);
    }
  }
  s.statics.assign(statobjlist, laststatobj);
  s.doorpositions.assign(doorposition, doorposition + MAXDOORS);
  s.doors = BytesOf(doorobjlist, MAXDOORS);
  s.pwall = {pwallstate, pwalltile, pwallx, pwally, pwalldir, pwallpos};
  s.areaconnect = BytesOf(&::areaconnect[0][0], NUMAREAS * NUMAREAS);
  s.areabyplayer = BytesOf(::areabyplayer, NUMAREAS);
  s.switches = BytesOf(&switchmap[0][0], MAPAREA);
  return s;
}

std::string FirstDifference(const WorldState& a, const WorldState& b) {
  std::string why = ByteDifference("the game state", BytesOf(&a.game, 1), BytesOf(&b.game, 1));
  if (why.empty())
    why = ByteDifference("the level records", BytesOf(a.ratios.data(), a.ratios.size()),
                         BytesOf(b.ratios.data(), b.ratios.size()));
  // Equal counts make it valid to index b.actors with a's index in the loop that follows.
  if (why.empty() && a.actors.size() != b.actors.size())
    why = std::to_string(a.actors.size()) + " actors, then " + std::to_string(b.actors.size());
  for (std::size_t i = 0; why.empty() && i < a.actors.size(); ++i)
    why = ByteDifference(("actor " + std::to_string(i)).c_str(), a.actors[i], b.actors[i]);
  if (why.empty()) why = TileDifference("the tile map", a.tiles, b.tiles);
  if (why.empty()) why = TileDifference("the actor map", a.actormap, b.actormap);
  if (why.empty()) why = TileDifference("the switches", a.switches, b.switches);
  if (why.empty())
    why = ByteDifference("the statics", BytesOf(a.statics.data(), a.statics.size()),
                         BytesOf(b.statics.data(), b.statics.size()));
  if (why.empty())
    why = ByteDifference("the door positions", BytesOf(a.doorpositions.data(), a.doorpositions.size()),
                         BytesOf(b.doorpositions.data(), b.doorpositions.size()));
  if (why.empty()) why = ByteDifference("the doors", a.doors, b.doors);
  // Six 16-bit values make 12 bytes, in the order Take lists them: byte 4 is the first of pwallx.
  if (why.empty())
    why = ByteDifference("the push wall", BytesOf(a.pwall.data(), 6), BytesOf(b.pwall.data(), 6));
  if (why.empty()) why = ByteDifference("the area connections", a.areaconnect, b.areaconnect);
  if (why.empty()) why = ByteDifference("the areas joined to the player's", a.areabyplayer, b.areabyplayer);
  return why;
}

std::string SaveAndLoadBack(const std::string& path) {
  const WorldState before = WorldState::Take();
  // Kept apart because WorldState does not hold the map's marks.
  const std::vector<std::uint8_t> seen = BytesOf(&seentiles[0][0], MAPAREA);
  if (!WriteSaveFile(path, "Save check", "", 0, 0)) return "it could not be saved";
  // The loader's notice is the player's to read; here it tells why the load went wrong.
  static const char* told;
  // The static outlives the call, so a notice from an earlier check must be cleared.
  told = nullptr;
  const SaveNoticeHandler previous = SetSaveNoticeHandler([](const char* text) { told = text; });
  const bool loaded = LoadSaveFile(path, 0, 0);
  // Put back before any of the returns below, so that the caller's handler is in place whatever
  // the outcome.
  SetSaveNoticeHandler(previous);
  if (!loaded) return "it was refused";
  // A load that succeeds but raises a notice still counts as a failure.
  if (told) return std::string("it loaded with the notice \"") + told + "\"";
  std::string why = FirstDifference(before, WorldState::Take());
  if (why.empty()) why = TileDifference("the map's marks", seen, BytesOf(&seentiles[0][0], MAPAREA));
  return why.empty() ? why : "it came back different: " + why;
}
