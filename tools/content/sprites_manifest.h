// The sprite part of the content manifest: every sprite number the state tables, the static table,
// the weapon table, the effects and the animations name, grouped by what they show, with the
// drawing rules the 3D view applies to them (eight view angles, texel size, eye-level hanging).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

enum SpriteFlags : uint8_t {
  kSpriteRotates = 1,  // each frame is eight consecutive numbers, one per view angle (front first)
};

// A run of sprite numbers: frames consecutive numbers (or consecutive blocks of eight when rotating).
struct SpriteGroup {
  const char* name;
  int16_t first;
  int8_t frames;
  uint8_t flags;
  int16_t step;  // distance between frames; 0 means packed (1, or 8 when rotating)
};

// All sprite groups of the game, in sprite-number order of their first number.
std::span<const SpriteGroup> SpriteGroups();

// Every sprite number that must exist in the data set, ascending and without repeats.
std::vector<int> RequiredSpriteNumbers();

// Numbers of the sprites drawn one texel per wall texel (a 128-texel sprite is one wall high);
// all others are drawn with texels twice as large (64 texels make one wall height).
constexpr bool SpriteIsFineTexel(int n) {
  return n == 50 || (n >= 57 && n <= 60) || (n >= 1212 && n <= 1239) || (n >= 1255 && n <= 1260) || n == 1266;
}
// Sprites whose 128-texel grid is centred on the horizon instead of standing on the floor.
constexpr bool SpriteHangsAtEyeLevel(int n) { return n >= 65 && n <= 75; }
// The highest sprite number the game names.
constexpr int kLastSpriteNumber = 1461;
