/*
 * Fills a fixed array with the objects standing on a level's tiles, using one table to turn a map
 * code or an item kind into a sprite, a kind and drawing flags. InitStaticList must run first for
 * a new level; SpawnStatic then appends records, while PlaceItemType fills gaps before it grows
 * the list. Both share laststatobj, the end of the used part; a sprite of -1 below it marks a gap.
 * Only SpawnStatic touches the actor map and the item total.
 */
#include "world/statics.h"

#include "shell/gamestate.h"
#include "shell/quit.h"

statstruct statobjlist[MAXSTATS];
statstruct* laststatobj = statobjlist;

// Rows 0 to 83 belong to plane-1 codes 23 to 106; row 84 is the secret-area marker of code 107;
// row 85 ends the table.
const std::array<statinfo_t, NUMSTATINFO> statinfo = {{
    {2, it_yellowkey, 0},       // 23
    {4, it_bluekey, 0},         // 24
    {6, it_redkey, 0},          // 25
    {8, it_clip, 0},            // 26
    {9, it_ammobox, 0},         // 27
    {10, it_shells, 0},         // 28
    {11, it_shellbox, 0},       // 29
    {12, it_rocket, 0},         // 30
    {13, it_rocketbox, 0},      // 31
    {14, it_cell, 0},           // 32
    {15, it_cellpack, 0},       // 33
    {16, it_shotgun, 0},        // 34
    {17, it_twinbore, 0},       // 35
    {18, it_chaingun, 0},       // 36
    {19, it_launcher, 0},       // 37
    {20, it_plasmagun, 0},      // 38
    {21, it_novacannon, 0},     // 39
    {22, it_chainsaw, 0},       // 40
    {23, it_armor, 0},          // 41
    {25, it_aegisplate, 0},     // 42
    {27, it_armorbonus, 0},     // 43
    {31, it_healthbonus, 0},    // 44
    {35, it_stimpack, 0},       // 45
    {36, it_healthpack, 0},     // 46
    {37, it_berserk, 0},        // 47
    {38, it_backpack, 0},       // 48
    {39, it_godsphere, 0},      // 49
    {43, it_none, 0x100},       // 50
    {44, it_block, 0x100},      // 51
    {45, it_block, 0x100},      // 52
    {48, it_block, 0},          // 53
    {49, it_block, 0x100},      // 54
    {50, it_block, 0},          // 55
    {51, it_block, 0},          // 56
    {52, it_block, 0},          // 57
    {53, it_block, 0x100},      // 58
    {55, it_none, 0},           // 59
    {56, it_block, 0},          // 60
    {57, it_block, 0x100},      // 61
    {61, it_omniglobe, 0},      // 62
    {1183, it_block, 0xA00},    // 63
    {1183, it_block, 0x200},    // 64
    {1184, it_block, 0xA00},    // 65
    {1184, it_block, 0x200},    // 66
    {1185, it_block, 0xA00},    // 67
    {1185, it_block, 0x200},    // 68
    {1202, it_block, 0},        // 69
    {1204, it_block, 0x100},    // 70
    {1207, it_block, 0x100},    // 71
    {1210, it_block, 0},        // 72
    {1212, it_block, 0x100},    // 73
    {1216, it_block, 0x100},    // 74
    {1220, it_block, 0x100},    // 75
    {1224, it_block, 0x100},    // 76
    {1228, it_block, 0x100},    // 77
    {1232, it_block, 0x100},    // 78
    {1236, it_block, 0x100},    // 79
    {1240, it_shadowveil, 0},   // 80
    {1244, it_gleamvisor, 0},   // 81
    {1246, it_vitaglobe, 0},    // 82
    {1250, it_none, 0},         // 83
    {1251, it_block, 0},        // 84
    {1252, it_block, 0},        // 85
    {1253, it_block, 0},        // 86
    {1254, it_block, 0},        // 87
    {1255, it_block, 0},        // 88
    {1256, it_block, 0},        // 89
    {1257, it_none, 0},         // 90
    {1258, it_none, 0},         // 91
    {1259, it_none, 0},         // 92
    {1260, it_none, 0},         // 93
    {1261, it_none, 0},         // 94
    {1262, it_none, 0},         // 95
    {1263, it_block, 0},        // 96
    {1264, it_block, 0},        // 97
    {1265, it_block, 0},        // 98
    {1266, it_block, 0},        // 99
    {1268, it_none, 0},         // 100
    {1267, it_block, 0},        // 101
    {1269, it_biosuit, 0},      // 102
    {1125, it_none, 0},         // 103
    {145, it_none, 0},          // 104
    {1270, it_specialexit, 0},  // 105
    {8, it_clipdrop, 0},        // 106, only ever dropped
    {-1, it_secret, 0},         // 107
    {-1, it_none, 0},           // end
}};

// Only the end pointer moves back; old records stay in the array. That works because both placing
// routines write every field of the record they take.
void InitStaticList() { laststatobj = statobjlist; }

// The row is the plane-1 code less 23: code 53 gives row 30, a blocking object with sprite 48. Row
// and tile index arrays directly, so callers must keep the row in 0 to 84 and the coordinates in 0
// to 63.
void SpawnStatic(int tilex, int tiley, int row) {
  const statinfo_t& info = statinfo[static_cast<std::size_t>(row)];
  statstruct& stat = *laststatobj;
  stat.sprite = info.sprite;
  stat.tilex = static_cast<std::uint8_t>(tilex);
  stat.tiley = static_cast<std::uint8_t>(tiley);
  stat.vistile = VisTileRef::Of(tilex, tiley);
  switch (info.kind) {
    case it_block:
      // 0x80 is below ACTORREFBASE, so IsActorRef does not take this mark for an actor's address.
      actorat[tilex][tiley] = BLOCKINGSTATIC;
      stat.flags = 0;
      stat.itemtype = it_none;
      break;
    case it_none:
      stat.flags = 0;
      stat.itemtype = it_none;
      break;
    case it_secret:
      // The row's own -1 would mark the record as free, and a later drop could overwrite the
      // marker.
      stat.sprite = 0;  // sprite 0 is kept empty in the data: the marker is never seen
      stat.flags = SF_BONUS;
      stat.itemtype = it_secret;
      break;
    default:
      // Kinds it_berserk to it_biosuit count by their place in the enum, so reordering it changes
      // the total.
      if (IsCountableItem(info.kind) && !loadedgame) gamestate.itemstotal += 1;
      stat.flags = SF_BONUS;
      stat.itemtype = static_cast<std::uint8_t>(info.kind);
      break;
  }
  // The OR keeps the SF_BONUS set above. Code 63 adds 0xA00, SF_PLANE_NS with SF_PLANE_MID: a
  // north-south plane through the tile's middle.
  stat.flags |= info.flags;
  ++laststatobj;
  if (laststatobj == statobjlist + MAXSTATS) Quit("Too many static objects!\n");
}

void PlaceItemType(int kind, int tilex, int tiley) {
  // The first row without a sprite ends the search, so the secret marker is never dropped.
  const statinfo_t* info = statinfo.data();
  // it_clip stops at row 3 and it_clipdrop at row 83; both show sprite 8 but remain separate
  // kinds.
  for (;; ++info) {
    if (info->sprite == -1) Quit("PlaceItemType: couldn't find type!");
    if (info->kind == kind) break;
  }

  // With five records and the third one taken, the drop goes into the third and laststatobj stays
  // put.
  statstruct* spot = statobjlist;
  while (spot < laststatobj && spot->sprite != -1) ++spot;
  if (spot == laststatobj) {
    if (laststatobj == statobjlist + MAXSTATS) return;  // the list is full
    ++laststatobj;
  }

  spot->sprite = info->sprite;
  spot->tilex = static_cast<std::uint8_t>(tilex);
  spot->tiley = static_cast<std::uint8_t>(tiley);
  spot->vistile = VisTileRef::Of(tilex, tiley);
  spot->flags = info->flags | SF_BONUS;
  spot->itemtype = static_cast<std::uint8_t>(kind);
}
