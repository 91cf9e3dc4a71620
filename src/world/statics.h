// Static objects: the things that stand on a tile and never move (decorations, blocking furniture,
// every pick-up and the invisible secret-area marker), the fixed list that holds them, the table
// that maps plane-1 codes to their sprites and kinds, and the routines that place them.
#pragma once

#include <array>
#include <cstdint>

#include "world/worldmap.h"

enum statflags : std::uint32_t {
  SF_BONUS = 0x002,       // a pick-up, handed to the item logic when the player reaches it
  SF_FULLBRIGHT = 0x100,  // drawn without distance shading
  SF_PLANE_MID = 0x200,   // a flat plane through the middle of the tile
  SF_PLANE_FAR = 0x400,   // a flat plane just before the tile's east (or south) edge
  SF_PLANE_NEAR = 0x600,  // a flat plane just after the tile's west (or north) edge
  SF_PLANE_POSITION = 0x600,
  SF_PLANE_NS = 0x800,  // the plane runs north-south; without it, east-west
};
// The flag bits that make a static a flat plane rather than a sprite facing the viewer.
inline constexpr std::uint32_t SF_PLANE_ANY = SF_PLANE_MID | SF_PLANE_FAR | SF_PLANE_NS;

// Item kinds.
enum qx_stat_t : std::int32_t {
  it_none,   // decoration
  it_block,  // blocking decoration
  it_yellowkey,
  it_bluekey,
  it_redkey,
  it_clip,
  it_clipdrop,  // a clip dropped by a zombie
  it_ammobox,
  it_shells,
  it_shellbox,
  it_rocket,
  it_rocketbox,
  it_cell,
  it_cellpack,
  it_shotgun,
  it_twinbore,
  it_chaingun,
  it_launcher,
  it_plasmagun,
  it_novacannon,
  it_chainsaw,
  it_aegisplate,
  it_armor,
  it_armorbonus,
  it_healthbonus,
  it_stimpack,
  it_healthpack,
  it_berserk,
  it_backpack,
  it_godsphere,
  it_omniglobe,
  it_gleamvisor,
  it_shadowveil,
  it_vitaglobe,
  it_biosuit,
  it_specialexit,  // leads to the special level
  it_secret,       // the invisible secret-area marker
};

// Kinds that count towards the level's item ratio when the map places them.
constexpr bool IsCountableItem(int kind) {
  return kind == it_armorbonus || kind == it_healthbonus || (kind >= it_berserk && kind <= it_biosuit);
}

// What blocks a tile holding a blocking decoration in the actor map: neither a wall nor an actor,
// it stops the player and walking monsters but lets projectiles pass.
inline constexpr actorat_t BLOCKINGSTATIC = 0x80;

#pragma pack(push, 1)
// The static record's reference to the visible-tile mark of its tile, in the 4 bytes the saved-game
// layout gives it: the index x * 64 + y into spotvis.
struct VisTileRef {
  std::uint32_t index;

  static VisTileRef Of(int tilex, int tiley) { return {static_cast<std::uint32_t>(tilex * MAPSIZE + tiley)}; }
  std::uint8_t* get() const { return &spotvis[0][0] + index % MAPAREA; }
  std::uint8_t operator*() const { return *get(); }
};

// Stored byte for byte in saved games: the order and the widths are part of that file format.
struct statstruct {
  std::uint8_t tilex, tiley;
  std::int16_t sprite;  // -1: a free slot (a pick-up that has been taken)
  VisTileRef vistile;
  std::uint32_t flags;
  std::uint8_t itemtype;  // the item kind of a pick-up (SF_BONUS set)
};

struct statinfo_t {
  std::int16_t sprite;
  std::int32_t kind;
  std::uint32_t flags;
};
#pragma pack(pop)

static_assert(sizeof(VisTileRef) == 4);
static_assert(sizeof(statstruct) == 13);
static_assert(sizeof(statinfo_t) == 10);

inline constexpr int MAXSTATS = 100000;
inline constexpr int NUMSTATINFO = 86;
inline constexpr int FIRSTSTATICCODE = 23;  // plane-1 code of statinfo row 0
inline constexpr int SECRETMARKERROW = 84;  // the row plane-1 code 107 places

extern statstruct statobjlist[MAXSTATS];
extern statstruct* laststatobj;  // the first record never used on this level
extern const std::array<statinfo_t, NUMSTATINFO> statinfo;

// Empties the list for a new level.
void InitStaticList();
// Places the object of statinfo row `row` at a tile, counting a countable item unless a saved game
// is being loaded and marking a blocking one in the actor map.
void SpawnStatic(int tilex, int tiley, int row);
// Places a pick-up of the given kind at run time (a monster's drop), reusing a taken pick-up's slot.
// Nothing is placed when every slot is in use.
void PlaceItemType(int kind, int tilex, int tiley);
