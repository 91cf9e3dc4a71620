// Saved games on the default levels: a game saved and loaded plays on exactly as if it had never
// been saved; damaged files load with a penalty, broken ones are refused and leave the game alone.
#include "shell/savegame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/savecheck.h"
#include "data/datafile.h"
#include "data/mapfile.h"
#include "player/use.h"
#include "shell/demo.h"
#include "shell/gamestate.h"
#include "support/fixtures.h"
#include "support/world_scenario.h"
#include "video/random.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/seentiles.h"
#include "world/sight.h"
#include "world/statetables.h"
#include "world/statics.h"

namespace {

// The handler collects the texts here. A load that raises no notice leaves the list empty, while a
// refusal or a penalty leaves one entry, so tests clear it before the load they check.
std::vector<std::string> notices;
void RecordNotice(const char* text) { notices.emplace_back(text); }

class SaveGameTest : public WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    CAL_SetDataDirectory(DefaultDataDir());
    std::strcpy(extension, "kzt");
    std::strcpy(graphext, "kzt");
    CA_Startup();
    previousNotice_ = SetSaveNoticeHandler(RecordNotice);
    notices.clear();
  }
  void TearDown() override {
    SetSaveNoticeHandler(previousNotice_);
    CA_Shutdown();
    CAL_SetDataDirectory("");
    WorldScenario::TearDown();
  }
  static void Load(int level) {
    NewGame(2, level / MAPSPEREPISODE);
    startgame = false;
    loadedgame = false;
    gamestate.mapnum = static_cast<std::int16_t>(level % MAPSPEREPISODE);
    if (level == 40) gamestate.episode = SPECIALEPISODE, gamestate.mapnum = SPECIALMAP;
    SetupGameLevel();
    playstate = ps_playing;
  }
  // The same scripted stretch of play every time: the random table from the same place, forward
  // with the gun firing, a turn, and the use key.
  void PlayStretch() {
    rndindex = 17;
    Hold(SDLK_UP);
    Hold(SDLK_LCTRL);
    Play(60);
    Release(SDLK_UP);
    Hold(SDLK_LEFT);
    Play(25);
    Release(SDLK_LEFT);
    Release(SDLK_LCTRL);
    Tap(SDLK_SPACE);
    Play(60);
  }

 private:
  SaveNoticeHandler previousNotice_ = nullptr;
};

// Where the blocks of a saved body lie, with its actor records counted.
struct Layout : SavedGameLayout {
  std::size_t others;  // the actors after the player
  static constexpr std::size_t player = actors;
  std::size_t actor(std::size_t i) const { return player + SAVE_ACTOR_BYTES * i; }
};

Layout LayoutOf(const Bytes& body) {
  Layout at{};
  EXPECT_TRUE(FindSavedGameLayout(body, at));
  at.others = (at.marker - Layout::player) / SAVE_ACTOR_BYTES - 1;
  return at;
}

// Overwrites bytes of a body in place. Copying avoids any need for alignment at the offset. The
// type given as T decides how many bytes are written, so it must match the field, and the caller
// must keep the whole value inside the body.
template <class T>
void Put(Bytes& body, std::size_t at, T value) {
  std::memcpy(body.data() + at, &value, sizeof value);
}

// Writes the checksum a body's blocks add up to, as if it had been saved that way.
void RewriteChecksum(Bytes& body) {
  SavedGameLayout layout;
  ASSERT_TRUE(FindSavedGameLayout(body, layout));
  Put(body, layout.checksum(), SavedGameChecksum(body, layout));
}

int OtherActors() {
  int n = 0;
  for (objstruct* ob = player->next; ob; ob = ob->next) ++n;
  return n;
}

TEST(SaveChecksum, AddsTheXorOfNeighbouringBytesWithinEachBlock) {
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  // 'a' xor 'b' is 3 and 'b' xor 'c' is 1, which add up to 4. Fed as two blocks below, 'a' alone
  // adds nothing and only the 1 is left.
  EXPECT_EQ(DoChecksum(abc, 3, 0), 4);
  EXPECT_EQ(DoChecksum(abc, 1, 7), 7) << "a one-byte block forms no pair";
  // Two blocks: no pair across them.
  EXPECT_EQ(DoChecksum(abc + 1, 2, DoChecksum(abc, 1, 0)), 1);
}

TEST_F(SaveGameTest, AGameSavedMidLevelAndLoadedPlaysOnTicForTicAsIfNeverSaved) {
  for (int level : {0, 13, 27}) {
    SCOPED_TRACE(level);
    Load(level);
    gamestate.godmode = 1;
    PlayStretch();  // doors, monsters and shots on their way
    const Bytes body = SaveGameBody(0, 0);
    ASSERT_FALSE(body.empty());
    PlayStretch();
    const WorldState unsaved = WorldState::Take();

    Load((level + 5) % 40);  // another level in between, so nothing is left over by chance
    ASSERT_TRUE(LoadSavedGame(body, 0, 0));
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(loadedgame);
    loadedgame = false;
    PlayStretch();
    EXPECT_EQ(FirstDifference(unsaved, WorldState::Take()), "");
  }
}

TEST_F(SaveGameTest, AMovingPushWallAndATurnedSwitchComeBackAndPlayOn) {
  // A push wall of a default level with open floor before it and room behind it, pushed from there.
  int level = 0, wx = -1, wy = -1, dir = 0;
  for (; level <= 40 && wx < 0; ++level) {
    Load(level);
    for (int x = 1; x < MAPSIZE - 1 && wx < 0; ++x) {
      for (int y = 1; y < MAPSIZE - 1 && wx < 0; ++y) {
        if (MapSpot(x, y, 1) != PUSHABLETILE || !tilemap[x][y] || (tilemap[x][y] & DOORTILEBIT)) continue;
        for (int d = 0; d < 4 && wx < 0; ++d) {
          const int bx = x - dirs[d].dx, by = y - dirs[d].dy, ax = x + dirs[d].dx, ay = y + dirs[d].dy;
          if (OnMap(bx, by) && OnMap(ax, ay) && !tilemap[bx][by] && AreaOfCode(MapSpot(bx, by, 0)) >= 0 &&
              !tilemap[ax][ay] && !actorat[ax][ay])
            wx = x, wy = y, dir = d;
        }
      }
    }
  }
  ASSERT_GE(wx, 0) << "a default level has a push wall to push";
  --level;
  // Saved while the wall still covers its first tile, and once it has left it.
  for (int framesBeforeSave : {20, 60}) {
    SCOPED_TRACE(framesBeforeSave);
    Load(level);
    PushWall(wx, wy, dir);
    ASSERT_NE(pwallstate, 0);
    switchmap[0][0] = 4;
    MapSpot(0, 0, 2) = 4;
    rndindex = 40;
    Play(framesBeforeSave);
    ASSERT_NE(pwallstate, 0);
    const Bytes body = SaveGameBody(0, 0);
    rndindex = 90;
    Play(80);
    const WorldState unsaved = WorldState::Take();

    Load(level);
    ASSERT_TRUE(LoadSavedGame(body, 0, 0));
    EXPECT_EQ(MapSpot(0, 0, 2), 4) << "the turned switch looks turned";
    rndindex = 90;
    Play(80);
    EXPECT_EQ(FirstDifference(unsaved, WorldState::Take()), "");
    EXPECT_EQ(tilemap[wx][wy], 0);
    EXPECT_EQ(MapSpot(wx, wy, 1), 0) << "the wall's starting tile cannot be pushed again";
    EXPECT_GE(AreaOfCode(MapSpot(wx, wy, 0)), 0) << "and belongs to an area";
  }
}

TEST_F(SaveGameTest, ASaveOfEveryDefaultLevelLoadsWithItsCountsAndChecksum) {
  for (int level = 0; level <= 40; ++level) {
    SCOPED_TRACE(level);
    Load(level);
    Play(5);
    const WorldState before = WorldState::Take();
    const Bytes body = SaveGameBody(0, 0);
    ASSERT_EQ(body.size(), SavedGameBytes(static_cast<std::size_t>(OtherActors())));
    // The layout tools find, and the checksum they add up, are the writer's.
    SavedGameLayout layout;
    ASSERT_TRUE(FindSavedGameLayout(body, layout));
    EXPECT_EQ(layout.end(), body.size());
    EXPECT_EQ(layout.marker, SavedGameLayout::actors + SAVE_ACTOR_BYTES * (1 + OtherActors()));
    std::int32_t stored;
    std::memcpy(&stored, body.data() + layout.checksum(), sizeof stored);
    EXPECT_EQ(SavedGameChecksum(body, layout), stored);
    Load(level == 0 ? 1 : 0);
    ASSERT_TRUE(LoadSavedGame(body, 0, 0));
    EXPECT_TRUE(notices.empty()) << "the checksum matches";
    EXPECT_EQ(FirstDifference(before, WorldState::Take()), "");
    EXPECT_EQ(+gamestate.killstotal, +before.game.killstotal);
    EXPECT_EQ(+gamestate.itemstotal, +before.game.itemstotal);
    EXPECT_EQ(+gamestate.secretstotal, +before.game.secretstotal);
    EXPECT_EQ(+player->area, AreaOfCode(MapSpot(player->tilex, player->tiley, 0)));
  }
}

// The two areas a door joins when it opens, -1 where a side is no area tile.
std::pair<int, int> DoorAreasOf(const doorstruct& d) {
  if (d.vertical)
    return {AreaOfCode(MapSpot(d.tilex + 1, d.tiley, 0)), AreaOfCode(MapSpot(d.tilex - 1, d.tiley, 0))};
  return {AreaOfCode(MapSpot(d.tilex, d.tiley - 1, 0)), AreaOfCode(MapSpot(d.tilex, d.tiley + 1, 0))};
}

TEST_F(SaveGameTest, TwoOpenDoorsBetweenTheSameAreasAndADoorWithOneAreaOnBothSidesLoadAndPlayOn) {
  // On the default levels: the first with two doors joining one pair of areas, and the first with
  // a door that has the same area on both sides.
  struct Case {
    const char* what;
    bool sameArea;
    int level = -1;
    std::vector<int> doors;
    int a = -1, b = -1;
  };
  Case cases[] = {{"two doors between the same two areas", false, -1, {}},
                  {"a door with one area on both sides", true, -1, {}}};
  for (Case& c : cases) {
    for (int level = 0; level <= 40 && c.level < 0; ++level) {
      Load(level);
      for (int i = 0; i < doornum && c.level < 0; ++i) {
        const auto [a1, a2] = DoorAreasOf(doorobjlist[i]);
        if (a1 < 0 || a2 < 0 || (a1 == a2) != c.sameArea) continue;
        if (c.sameArea) {
          c = {c.what, true, level, {i}, a1, a1};
          continue;
        }
        for (int j = i + 1; j < doornum && c.level < 0; ++j)
          if (DoorAreasOf(doorobjlist[j]) == std::pair(a1, a2)) c = {c.what, false, level, {i, j}, a1, a2};
      }
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.level, 0) << "a default level has such doors";
    Load(c.level);
    gamestate.godmode = 1;
    for (int door : c.doors) OpenDoor(door);
    Play(100, [&](int) {
      return !std::all_of(c.doors.begin(), c.doors.end(),
                          [](int door) { return doorobjlist[door].status == door_open; });
    });
    const int counted = 2;  // two doors each count once in both entries; one door twice in its own
    ASSERT_EQ(+areaconnect[c.a][c.b], counted);
    ASSERT_EQ(+areaconnect[c.b][c.a], counted);
    rndindex = 60;
    const Bytes body = SaveGameBody(0, 0);

    // Played on, the doors close by themselves and the count comes down to 0.
    Play(400);
    const WorldState unsaved = WorldState::Take();
    ASSERT_EQ(+areaconnect[c.a][c.b], 0);

    Load(c.level == 0 ? 1 : 0);
    ASSERT_TRUE(LoadSavedGame(body, 0, 0));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(+areaconnect[c.a][c.b], counted);
    loadedgame = false;
    rndindex = 60;
    Play(400);
    EXPECT_EQ(FirstDifference(unsaved, WorldState::Take()), "");
    EXPECT_EQ(+areaconnect[c.a][c.b], 0);
    EXPECT_EQ(+areaconnect[c.b][c.a], 0);
  }
}

TEST_F(SaveGameTest, TheSaveCheckPassesAGameThatComesBackWholeAndNamesWhatDoesNot) {
  ScratchDir dir;
  const std::string path = (dir.path() / "check.kzt").string();
  Load(6);
  gamestate.godmode = 1;
  for (int door = 0; door < doornum; ++door) OpenDoor(door);
  PlayStretch();
  EXPECT_EQ(SaveAndLoadBack(path), "");
  loadedgame = false;
  EXPECT_EQ(Play(20), 20) << "and play goes on";

  // A tile marked by a record that is not in the actor list (an actor removed without clearing its
  // mark) is written as empty: the check sees the world come back otherwise.
  int x = 1, y = 1;
  while (tilemap[x][y] || actorat[x][y]) x = x % (MAPSIZE - 2) + 1, y += x == 1;
  actorat[x][y] = ActorAtValue(&objlist[MAXACTORS - 1]);
  EXPECT_EQ(SaveAndLoadBack(path), "it came back different: the actor map at (" + std::to_string(x) + ", " +
                                       std::to_string(y) + "): 65535, then 0");
}

// What a refused file must leave alone.
struct Running {
  gametype game;
  std::int32_t x, y;
  std::uint16_t tile;
  int actors;
  // Takes a small sample instead of a whole Snapshot: the game state, the player's position, one
  // tile and the number of other actors.
  static Running Take() { return {gamestate, player->x, player->y, tilemap[5][5], OtherActors()}; }
  void ExpectUnchanged() const {
    EXPECT_EQ(std::memcmp(&game, &gamestate, sizeof game), 0);
    EXPECT_EQ(x, +player->x);
    EXPECT_EQ(y, +player->y);
    EXPECT_EQ(tile, tilemap[5][5]);
    EXPECT_EQ(actors, OtherActors());
  }
};

TEST_F(SaveGameTest, ATruncatedFileOrAReferenceOutsideItsTableIsRefusedAndPlayGoesOn) {
  Load(3);
  Play(5);
  const Bytes good = SaveGameBody(0, 0);
  const Layout at = LayoutOf(good);
  ASSERT_GE(at.others, 1u);
  const std::size_t actorState = at.actor(1) + offsetof(objstruct, state);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  const std::vector<Case> cases = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"ends in the game state", [](Bytes& b) { b.resize(100); }},
      {"ends before the end marker", [&](Bytes& b) { b.resize(at.actor(at.others + 1) + 10); }},
      {"ends in the statics", [&](Bytes& b) { b.resize(at.statics() + 5000); }},
      {"ends in the switch map", [](Bytes& b) { b.resize(b.size() - 1); }},
      {"player state number",
       [&](Bytes& b) { Put<std::int32_t>(b, at.player + offsetof(objstruct, state), 2); }},
      {"actor state past the tables", [&](Bytes& b) { Put<std::int32_t>(b, actorState, NUMACTORSTATES); }},
      {"actor state before the tables",
       [&](Bytes& b) { Put<std::int32_t>(b, actorState, -st_mutantstand - 1); }},
      {"actor tile off the map",
       [&](Bytes& b) { Put<std::uint16_t>(b, at.actor(1) + offsetof(objstruct, tilex), 64); }},
      {"actor class",
       [&](Bytes& b) { Put<std::int32_t>(b, at.actor(1) + offsetof(objstruct, objclass), 99); }},
      {"player angle", [&](Bytes& b) { Put<std::int16_t>(b, at.player + offsetof(objstruct, angle), 360); }},
      {"door an actor waits for",
       [&](Bytes& b) { Put<std::int32_t>(b, at.actor(1) + offsetof(objstruct, distance), -300); }},
      {"tile value past the doors", [](Bytes& b) { Put<std::uint16_t>(b, Layout::tilemap, 0x200); }},
      {"static tile mark", [&](Bytes& b) { Put<std::uint32_t>(b, at.statics() + 4, MAPAREA); }},
      {"static item kind", [&](Bytes& b) { b[at.statics() + 12] = 200; }},
      {"door tile", [&](Bytes& b) { b[at.doors()] = 64; }},
      {"door status", [&](Bytes& b) { Put<std::int32_t>(b, at.doors() + 4, 4); }},
      {"push wall state", [&](Bytes& b) { Put<std::uint16_t>(b, at.pwall(), 400); }},
      {"push wall direction", [&](Bytes& b) { Put<std::uint16_t>(b, at.pwall() + 8, 4); }},
      {"push wall off the map",
       [&](Bytes& b) {
         Put<std::uint16_t>(b, at.pwall(), 10), Put<std::uint16_t>(b, at.pwall() + 4, 63),
             Put<std::uint16_t>(b, at.pwall() + 8, 1);
       }},
      {"episode", [](Bytes& b) { Put<std::int16_t>(b, offsetof(gametype, episode), 4); }},
      {"map", [](Bytes& b) { Put<std::int16_t>(b, offsetof(gametype, mapnum), 10); }},
      {"weapon in hand", [](Bytes& b) { Put<std::int32_t>(b, offsetof(gametype, weaponinhand), 10); }},
      {"area mark", [](Bytes& b) { b[Layout::player - 1] = 2; }},
      {"switch value", [&](Bytes& b) { b[at.switchmap()] = 40; }},
  };
  // A game being recorded goes on being recorded through every refusal; the load that goes ahead
  // ends the recording.
  ScratchDir demos;
  StartDemoRecording((demos.path() / "play.kzt").string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.damage(bad);
    notices.clear();
    const Running before = Running::Take();
    EXPECT_FALSE(LoadSavedGame(bad, 0, 0));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], SAVE_REFUSED_TEXT);
    before.ExpectUnchanged();
    EXPECT_TRUE(DemoRecording());
  }
  // Play goes on on the level as it was.
  EXPECT_EQ(Play(10), 10);
  notices.clear();
  EXPECT_TRUE(LoadSavedGame(good, 0, 0));
  EXPECT_TRUE(notices.empty());
  EXPECT_FALSE(DemoRecording());
  EXPECT_TRUE(std::filesystem::exists(demos.path() / "play.kzt"));
}

TEST_F(SaveGameTest, AReferenceToAnActorTheFileDoesNotHoldAndAnUnusedStaticSlotLoad) {
  Load(3);
  Play(5);
  const Bytes good = SaveGameBody(0, 0);
  const Layout at = LayoutOf(good);
  const std::size_t used = laststatobj - statobjlist;
  ASSERT_LT(used + 1, static_cast<std::size_t>(MAXSTATS));
  Bytes odd = good;
  // A table slot past the list (as a writer that stores slots would), and 0x8000 + 0x7FFF.
  Put<std::uint16_t>(odd, Layout::actorat, static_cast<std::uint16_t>(0x8000 + at.others + 1));
  Put<std::uint16_t>(odd, Layout::actorat + 2, 0xFFFF);
  // The slot just past the ones in use, holding what no used slot may hold.
  const std::size_t unused = at.statics() + used * sizeof(statstruct);
  odd[unused] = 200;                         // off the map
  Put<std::uint32_t>(odd, unused + 4, ~0u);  // its tile mark off the map
  odd[unused + 12] = 250;                    // no item kind
  RewriteChecksum(odd);  // both blocks count towards the checksum: the file stays undamaged

  ASSERT_TRUE(LoadSavedGame(odd, 0, 0));
  EXPECT_TRUE(notices.empty()) << "neither refused nor damaged";
  EXPECT_EQ(actorat[0][0], 0u) << "the missing actor's tile is empty";
  EXPECT_EQ(actorat[0][1], 0u);
  EXPECT_EQ(laststatobj - statobjlist, static_cast<std::ptrdiff_t>(used));
  EXPECT_EQ(Play(20), 20) << "and play goes on";
  // A monster's drop fills the unused slot whole.
  PlaceItemType(it_clip, player->tilex, player->tiley);
  EXPECT_EQ(laststatobj - statobjlist, static_cast<std::ptrdiff_t>(used + 1));
  EXPECT_EQ(+statobjlist[used].tilex, +player->tilex);
  EXPECT_EQ(+statobjlist[used].itemtype, +it_clip);
  EXPECT_EQ(Play(5), 5);
}

TEST_F(SaveGameTest, AChangedByteOfTheGameStateLoadsWithTheCorruptedMessageAndThePenalty) {
  Load(2);
  // Each value is set apart from what the penalty leaves, so every reset shows: lives go from 5 to
  // 1 and bullets from 150 to 10. The weapon mask 0x3FF has ten bits set, and the 5 that remains
  // is bits 0 and 2.
  gamestate.score = 12345;
  gamestate.startscore = 12000;
  gamestate.lives = 5;
  gamestate.weaponsowned = 0x3FF;
  gamestate.weaponinhand = gamestate.selectedweapon = gamestate.pendingweapon = wp_shotgun;
  gamestate.bullets = 150;
  Play(3);
  const Bytes good = SaveGameBody(0, 0);
  const Layout at = LayoutOf(good);

  Bytes bad = good;
  // Flipping the lowest bit moves health by just one, so no range check can object and the
  // checksum has to notice.
  bad[offsetof(gametype, health)] ^= 0x01;  // also a change that leaves every value valid
  ASSERT_TRUE(LoadSavedGame(bad, 0, 0));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], SAVE_CORRUPTED_TEXT);
  EXPECT_EQ(+gamestate.score, 0);
  EXPECT_EQ(+gamestate.startscore, 0);
  EXPECT_EQ(+gamestate.lives, 1);
  EXPECT_EQ(+gamestate.weaponsowned, 5);
  EXPECT_EQ(+gamestate.weaponinhand, wp_pistol);
  EXPECT_EQ(+gamestate.selectedweapon, wp_pistol);
  EXPECT_EQ(+gamestate.pendingweapon, wp_pistol);
  EXPECT_EQ(+gamestate.bullets, 10);
  EXPECT_EQ(Play(5), 5) << "and play goes on";

  // Blocks outside the checksum: the area table, an actor record and the switch map.
  for (std::size_t offset :
       {Layout::areaconnect + 40, at.actor(1) + offsetof(objstruct, hitpoints), at.switchmap() + 70}) {
    SCOPED_TRACE(offset);
    Bytes changed = good;
    // Zero becomes 1 and anything else becomes 0, so the byte differs whatever it held.
    changed[offset] = changed[offset] ? 0 : 1;
    if (offset == at.switchmap() + 70) changed[offset] = 0xF0;  // a negative byte turns nothing
    notices.clear();
    ASSERT_TRUE(LoadSavedGame(changed, 0, 0));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(+gamestate.score, 12345);
  }
}

TEST_F(SaveGameTest, ASlotFileIsReplacedOnlyOnceWrittenWhole) {
  ScratchDir dir;
  const std::string path = (dir.path() / "savegam0.kzt").string();
  Load(1);
  ASSERT_TRUE(WriteSaveFile(path, "Before the gate", "12/20/26 01:20 PM ", 0, 0));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being read as the declaration of a function.
  const Bytes file((std::istreambuf_iterator<char>(in)), {});
  // The header must be complete, with a body after it, before the lines below read its two texts
  // and take the rest as the body.
  ASSERT_GT(file.size(), SAVEHEADERBYTES);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "Before the gate");
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + SAVENAMEBYTES), "12/20/26 01:20 PM ");
  EXPECT_EQ(file[SAVENAMEBYTES - 1], 0);
  EXPECT_EQ(Bytes(file.begin() + SAVEHEADERBYTES, file.end()), SaveGameBody(0, 0));

  // The temporary file cannot be made: the old save stays as it was.
  std::filesystem::create_directory(path + ".tmp");
  // A different level is running now, so a write that reached the slot would change its contents,
  // and the map number 1 checked after loading can only come from the old file.
  Load(2);
  EXPECT_FALSE(WriteSaveFile(path, "Later", "12/20/26 01:30 PM ", 0, 0));
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(again)), {}), file);
  EXPECT_TRUE(std::filesystem::is_directory(path + ".tmp"));

  ASSERT_TRUE(LoadSaveFile(path, 0, 0));
  EXPECT_EQ(+gamestate.mapnum, 1);
  EXPECT_FALSE(LoadSaveFile((dir.path() / "savegam5.kzt").string(), 0, 0)) << "no such slot file";
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(SaveGameTest, TheMapsMarksComeBackFromBesideTheSlotAndABadFileStartsTheMapEmpty) {
  ScratchDir dir;
  const std::string path = (dir.path() / "savegam3.kzt").string();
  const std::filesystem::path marks = dir.path() / "savegam3.seen";
  Load(1);
  seentiles[10][10] = TILE_SEEN;
  seentiles[11][10] = TILE_SEEN | TILE_PUSHED;
  ASSERT_TRUE(WriteSaveFile(path, "Marks", "12/20/26 01:20 PM ", 0, 0));
  EXPECT_EQ(std::filesystem::file_size(path), SAVEHEADERBYTES + SaveGameBody(0, 0).size())
      << "the slot file holds its header and body, nothing more";
  EXPECT_EQ(std::filesystem::file_size(marks), SEENTILES_FILE_BYTES);

  auto loadWithMarks = [&] {
    ClearSeenTiles();
    seentiles[1][1] = TILE_SEEN;
    ASSERT_TRUE(LoadSaveFile(path, 0, 0));
  };
  loadWithMarks();
  EXPECT_EQ(seentiles[10][10], TILE_SEEN);
  EXPECT_EQ(seentiles[11][10], TILE_SEEN | TILE_PUSHED);
  EXPECT_EQ(seentiles[1][1], 0);
  EXPECT_EQ(ReadText("log.txt").find("LoadSeenTiles"), std::string::npos);

  // Another save of the same level, a little later: its marks do not fit this slot's game.
  const std::string later = (dir.path() / "savegam4.kzt").string();
  gamestate.leveltics += 1;
  ASSERT_TRUE(WriteSaveFile(later, "Later", "12/20/26 01:21 PM ", 0, 0));
  const Bytes good = [&] {
    std::ifstream in(marks, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
  }();
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* logged;
  };
  const Case cases[] = {
      {"damaged",
       [&] {
         Bytes bad = good;
         bad[200] ^= 1;
         std::ofstream(marks, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), bad.size());
       },
       "the file is damaged"},
      {"another game's",
       [&] {
         std::filesystem::copy_file(dir.path() / "savegam4.seen", marks,
                                    std::filesystem::copy_options::overwrite_existing);
       },
       "the file belongs to another saved game"},
      {"missing", [&] { std::filesystem::remove(marks); }, "there is none"},
  };
  for (const Case& c : cases) {
    c.spoil();
    loadWithMarks();
    EXPECT_EQ(seentiles[10][10], 0) << c.what;
    EXPECT_EQ(seentiles[1][1], 0) << c.what;
    EXPECT_NE(ReadText("log.txt").find(
                  std::string("LoadSeenTiles: The map of the saved game starts empty: ") + c.logged + "."),
              std::string::npos)
        << c.what;
    EXPECT_EQ(+gamestate.mapnum, 1) << c.what << ": the game itself is loaded";
  }
}

}  // namespace
