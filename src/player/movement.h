// The player's movement: the player's states, turning and thrust from the control state, collision
// with walls, doors, the moving push wall, blocking objects and shootable actors, the floor codes of
// the tile the player ends on (exits, victory, teleporters), and the weapon-bob counters.
#pragma once

#include <cstdint>

#include "world/actors.h"

inline constexpr std::int32_t PLAYERSIZE = 0x5800;  // half the side of the player's wall box
inline constexpr std::int32_t ACTORCLEARANCE = 0x10000;
inline constexpr std::int32_t MAXTHRUST = 0xafff;  // under twice the half-size: no wall is skipped
inline constexpr int ANGLESCALE = 20;              // control units per degree of turn
inline constexpr int FORWARDFACTOR = 150;
inline constexpr int BACKWARDFACTOR = 100;
inline constexpr int STRAFEFACTOR = 150;
inline constexpr int SIDESTEPWALK = 5250;  // per tic
inline constexpr int SIDESTEPRUN = 10500;

// Floor codes of plane 1 that act when the player stands on them.
inline constexpr int VICTORYTILE = 10;
inline constexpr int EASTTELEPORTER = 11;
inline constexpr int WESTTELEPORTER = 13;

// The player's two states, in this order (saved games number them from s_player).
extern const statestruct playerstates[2];
extern const statestruct& s_player;
extern const statestruct& s_attack;

extern int thrustspeed;           // speed asked of Thrust this frame, before the per-call limit
extern std::int16_t anglefrac;    // turning remainder in control units
extern std::uint16_t plux, pluy;  // the player's position in 1/256 tile

void SpawnPlayer(int tilex, int tiley, int dir);  // dir 0 north, 1 east, 2 south, 3 west
void T_Player(objstruct* ob);
void ControlMovement(objstruct* ob);
// The movement step of the player's thinks: the controls, then plux, pluy and the tile.
void MovePlayerByControls(objstruct* ob);
void Thrust(int angle, int speed);
void ClipMove(objstruct* ob, std::int32_t xmove, std::int32_t ymove);
bool TryMove(objstruct* ob);
void WarpPlayer(int kind);  // 1: to the east warp point facing east; 3: to the west one facing west
void WeaponBobbing();
