// Shared pieces of the sprite art: the list of render jobs the families add to, the palette of
// materials, and the helpers that turn models into sprite images.
#pragma once

#include <functional>
#include <numbers>
#include <vector>

#include "content/sprites_model.h"

// One unit of rendering work: writes images for some sprite numbers into the sheet (indexed by
// sprite number). Jobs write disjoint numbers, so they may run in parallel.
using SpriteJob = std::function<void(std::vector<Image>& sheet)>;

void AddMonsterJobs(std::vector<SpriteJob>& jobs);
void AddFloaterJobs(std::vector<SpriteJob>& jobs);
void AddBeastJobs(std::vector<SpriteJob>& jobs);
void AddEffectJobs(std::vector<SpriteJob>& jobs);
void AddItemJobs(std::vector<SpriteJob>& jobs);
void AddDecorationJobs(std::vector<SpriteJob>& jobs);
void AddWeaponJobs(std::vector<SpriteJob>& jobs);

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float Deg(float d) { return d * kPi / 180.0f; }

// Materials used across the families.
inline Material Mat(Rgb c, float noise = 0, float shine = 0) { return {c, 0, noise, shine}; }
inline Material Glow(Rgb c) { return {c, 1, 0, 0}; }
inline Material Metal(Rgb c) { return {c, 0, 0.08f, 0.7f}; }

// Standard placement of world sprites: 64 texels are one tile, the model origin stands on the
// floor line at the centre column.
inline View SpriteView(float yaw = 0, float pitch = 0) {
  View v;
  v.yaw = yaw;
  v.pitch = pitch;
  return v;
}

// The eight rotations of a frame: view angle r is seen from r x 45 degrees counter-clockwise of
// the model's forward direction, so 0 is the front and 2 its left side.
inline float RotationYaw(int r) { return Deg(45.0f * r); }

// Renders the eight view angles of a model into sprites first .. first + 7.
void RenderRotations(std::vector<Image>& sheet, int first, const Model& m, float pitch = 0);

// Deterministic pseudo-random numbers for scattering pieces.
struct Lcg {
  uint32_t s;
  explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  float Next() {
    s = s * 1664525u + 1013904223u;
    return ((s >> 8) & 0xFFFF) / 65535.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};
