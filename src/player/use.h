// The use action: the player acts on the tile in front, pushing a secret wall, opening or closing
// a door, or throwing a wall switch, whose tile may end the level or start a remote push wall.
#pragma once

// Plane-2 switch values on walls: even values 2 to 18 are off, the next odd value is on.
inline constexpr int FIRSTSWITCH = 2;
inline constexpr int LASTSWITCHVALUE = 19;

void Cmd_Use();
