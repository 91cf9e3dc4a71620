// The wall-texture pages of the page file: every wall number's two faces, the sky and animated
// floor pages among them, and the patch, door and door-side pages.
#pragma once

#include <filesystem>
#include <vector>

#include "content/texture_kit.h"

namespace content {

// How much darker a horizontal face is than the vertical face of the same wall.
inline constexpr float kHorizontalFaceShade = 0.78f;
// The horizontal page of a floor or ceiling texture.
inline constexpr float kFlatSecondShade = 0.9f;

// Pages 0 to kWallPageCount - 1 as 128 x 128 images; x is the texture column, y the texel.
std::vector<Indexed> BuildTexturePages();

// Writes the pages as pages/NNNN.png under out.
void GenerateTextures(const std::filesystem::path& out);

}  // namespace content
