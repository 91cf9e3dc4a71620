// The only source of randomness: a fixed table of 256 bytes stepped by an index, so that a game
// runs the same way from the same seed.
#pragma once

#include <array>
#include <cstdint>

extern const std::array<std::uint8_t, 256> rndtable;
extern int rndindex;

// Seeds the index from the clock when randomize is true, else restarts it at 0.
void US_InitRndT(bool randomize);
// The next number, 0 to 255.
int US_RndT();
