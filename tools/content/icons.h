// The desktop icons: the game's mark, a riveted iron disc with a fiery K, drawn afresh at each
// size the desktop asks for (so small icons stay crisp rather than shrunk).
#pragma once

#include <array>
#include <filesystem>

#include "content/texture_kit.h"

namespace content {

inline constexpr std::array<int, 6> kIconSizes = {16, 32, 48, 64, 128, 256};

// The icon of size x size pixels; index 255 (transparent) outside the disc.
Indexed Icon(int size);

// Writes icons/karnok-SIZE.png for every size.
void GenerateIcons(const std::filesystem::path& out);

}  // namespace content
