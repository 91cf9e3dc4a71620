// A saved game's body (everything after the slot header) as the loader reads it. An input is a short
// list of changes to one of a few real saves of the default levels (at their start, and one in the
// middle of play with doors open and a push wall moving), so that each run reads a whole file that
// mostly passes the checks; the format of the list is below. The body is checked whole, and when
// accepted, put in place over a level set up from the default maps, then played on for a few frames
// (doors, the push wall, every actor) and drawn, so that any reference the checks let through is
// used the way play uses it. The maps and the walls come from the default data set, read from
// KARNOK_FUZZ_DATA (build/dataset when unset).
//
// Byte 0 picks the save (its low bits); with bit 7 set, the changed body gets the checksum its
// blocks add up to, so that the loader takes it as undamaged. Each change that follows starts with a
// byte whose low two bits are its kind and whose other bits pick the block it works on (the game
// state, the ratios, the tile map, the actor map, the area table, the area marks, the actor records
// with their end marker, the static count, the statics, the door positions, the doors, the push
// wall, the checksum, the music offset, the switch map):
//   0  overwrite: a 24-bit offset into the block (modulo its size), a length byte (1 to 8 bytes), the bytes;
//   1  a telling value: a 24-bit offset and a byte choosing one of the values below and its width;
//   2  the actor records: a byte choosing a record after the player's, and a byte whose low bit
//      copies it in place (0) or removes it (1);
//   3  cut: the body ends at a 24-bit offset into the block.
// The changes stop where the input ends or once the body has been cut.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/datafile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "fuzz_support.h"
#include "input/controls.h"
#include "input/frametics.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "view/geometry.h"
#include "view/shade.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

constexpr int kFrames = 8;
std::vector<std::uint8_t> pixels;
std::vector<Bytes> saves;

void SetUpLevel(int level) {
  NewGame(2, level / MAPSPEREPISODE);
  gamestate.mapnum = static_cast<std::int16_t>(level % MAPSPEREPISODE);
  if (level == 40) gamestate.episode = SPECIALEPISODE, gamestate.mapnum = SPECIALMAP;
  startgame = loadedgame = false;
  ClearPushWall();
  SetupGameLevel();
}

void PlayFrames(int frames) {
  for (int f = 0; f < frames && playstate == ps_playing; ++f) {
    tics = 5;
    AdvanceVirtualClock(static_cast<std::uint32_t>(tics) * 1000 / TICRATE);
    MoveDoors();
    MovePWalls();
    DoActors();
  }
}

// A level in the middle of play: every door opening or open (so that areas are joined by several
// doors at once), the first push wall with room behind it on its way, the monsters awake.
Bytes MidLevelSave(int level) {
  SetUpLevel(level);
  playstate = ps_playing;
  for (int door = 0; door < doornum; ++door) OpenDoor(door);
  for (int x = 1; x < MAPSIZE - 1 && !pwallstate; ++x)
    for (int y = 1; y < MAPSIZE - 1 && !pwallstate; ++y)
      if (MapSpot(x, y, 1) == PUSHABLETILE && tilemap[x][y])
        for (int dir = 0; dir < 4 && !pwallstate; ++dir)
          if (!actorat[x + dirs[dir].dx][y + dirs[dir].dy]) PushWall(x, y, dir);
  for (objstruct* ob = player->next; ob; ob = ob->next) ob->active = 1;
  PlayFrames(12);
  return SaveGameBody(0, 0);
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* folder = std::getenv("KARNOK_FUZZ_DATA");
  CAL_SetDataDirectory(folder ? folder : "build/dataset");
  InstallVirtualClock();
  CAL_SetupMapFile();
  PM_Startup();
  BuildTables();
  SetupWalls();
  NoShading();
  screenWidth = 320;
  screenHeight = 200;
  scaleFactor = ScaleFactorFor(screenWidth, screenHeight);
  NewViewSize(21);
  for (int level : {0, 13, 40}) {
    SetUpLevel(level);
    saves.push_back(SaveGameBody(0, 0));
  }
  saves.push_back(MidLevelSave(6));
}

void DrawView() {
  pixels.assign(static_cast<std::size_t>(screenWidth) * screenHeight, 0);
  vbuf = pixels.data() + screenofs;
  vbufPitch = screenWidth;
  std::memset(spotvis, 0, sizeof spotvis);
  SetViewPose(player->x, player->y, player->angle);
  WallRefresh();
  vbuf = nullptr;
}

// The blocks a change can pick: where each starts and how long it is.
struct Block {
  std::size_t start, size;
};
constexpr int kBlocks = 15;
std::array<Block, kBlocks> BlocksOf(const SavedGameLayout& at) {
  using L = SavedGameLayout;
  return {{{L::gamestate, SAVE_GAMESTATE_BYTES},
           {L::ratios, SAVE_RATIOS_BYTES},
           {L::tilemap, SAVE_TILEMAP_BYTES},
           {L::actorat, SAVE_ACTORAT_BYTES},
           {L::areaconnect, SAVE_AREACONNECT_BYTES},
           {L::areabyplayer, SAVE_AREABYPLAYER_BYTES},
           {L::actors, at.marker + SAVE_ACTOR_BYTES - L::actors},
           {at.laststatobj(), 2},
           {at.statics(), SAVE_STATICS_BYTES},
           {at.doorposition(), SAVE_DOORPOS_BYTES},
           {at.doors(), SAVE_DOORS_BYTES},
           {at.pwall(), SAVE_PWALL_BYTES},
           {at.checksum(), 4},
           {at.musicoffset(), 4},
           {at.switchmap(), SAVE_SWITCHMAP_BYTES}}};
}

// Values that lie on the edges of the loader's checks, each written in one of three widths.
constexpr std::array<std::int64_t, 10> kTellingValues = {0,    1,      -1,     0x7F,       0x80,
                                                         0xFF, 0x7FFF, 0x8000, 0x7FFFFFFF, -0x7FFFFFFF - 1};

// Applies the changes of the input to a copy of its save.
Bytes ChangedBody(ByteReader& in) {
  const std::uint8_t head = in.U8();
  Bytes body = saves[head % saves.size()];
  SavedGameLayout layout;
  bool whole = FindSavedGameLayout(body, layout);
  while (whole && in.remaining() > 0) {
    const std::uint8_t op = in.U8();
    const Block block = BlocksOf(layout)[(op >> 2) % kBlocks];
    switch (op & 3) {
      case 0: {
        const std::size_t at = block.start + in.U24() % block.size;
        const std::size_t length = std::min<std::size_t>(in.U8() % 8 + 1, block.start + block.size - at);
        const ByteSpan bytes = in.Span(std::min(length, in.remaining()));
        std::copy(bytes.begin(), bytes.end(), body.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      }
      case 1: {
        const std::size_t at = block.start + in.U24() % block.size;
        const std::uint8_t pick = in.U8();
        const std::int64_t value = kTellingValues[pick % kTellingValues.size()];
        const std::size_t width = std::min<std::size_t>(std::size_t{1} << (pick / kTellingValues.size() % 3),
                                                        block.start + block.size - at);
        std::memcpy(body.data() + at, &value, width);
        break;
      }
      case 2: {
        const std::size_t others = (layout.marker - SavedGameLayout::actors) / SAVE_ACTOR_BYTES - 1;
        const std::uint8_t which = in.U8(), how = in.U8();
        if (!others) break;
        const auto record =
            body.begin() +
            static_cast<std::ptrdiff_t>(SavedGameLayout::actors + SAVE_ACTOR_BYTES * (1 + which % others));
        if (how & 1) {
          body.erase(record, record + SAVE_ACTOR_BYTES);
        } else {
          const Bytes copy(record, record + SAVE_ACTOR_BYTES);
          body.insert(record, copy.begin(), copy.end());
        }
        break;
      }
      default:
        body.resize(block.start + in.U24() % block.size);
        break;
    }
    if (in.failed()) break;
    whole = FindSavedGameLayout(body, layout);
  }
  if ((head & 0x80) && FindSavedGameLayout(body, layout)) {
    const std::int32_t sum = SavedGameChecksum(body, layout);
    std::memcpy(body.data() + layout.checksum(), &sum, sizeof sum);
  }
  return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  SetUpOnce();
  RunRefusable([&] {
    ByteReader in(ByteSpan(data, size));
    const Bytes body = ChangedBody(in);
    auto staged = std::make_unique<SavedGame>();
    if (!ParseSavedGame(body, *staged).empty()) return;
    CommitSavedGame(*staged, 0, 0);
    playstate = ps_playing;
    std::memset(buttonstate, 0, sizeof buttonstate);
    std::memset(buttonheld, 0, sizeof buttonheld);
    controlx = controly = 0;
    DrawView();
    for (int f = 0; f < kFrames && playstate == ps_playing; ++f) {
      PlayFrames(1);
      DrawView();
    }
  });
  return 0;
}
