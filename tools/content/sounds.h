// The sound effects of the default content: all 88 synthesized by code (gunshots, explosions,
// mechanisms, monster voices, pick-ups) and written as 16-bit mono WAV files into OUT/sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/manifest.h"

namespace content {

inline constexpr int kSoundRate = 22050;

// Renders one effect: mono samples from -1 to 1 at kSoundRate, the same every time.
std::vector<float> RenderSound(int sound);
// What each effect is, for the manifest.
std::string SoundRole(int sound);
std::vector<ManifestItem> SoundManifestItems();

// A 16-bit PCM mono WAV file of the samples (clamped to -1 to 1).
std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& samples, int rate);

// Writes sounds/NAME.wav for every sound number under out.
void GenerateSounds(const std::filesystem::path& out);

}  // namespace content
