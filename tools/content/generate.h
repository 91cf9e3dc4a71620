// The content generator: writes our original game content, deterministically, as the open-format
// source folder that `karnok-data pack` turns into data files; with a seed, the levels are a new
// set and the rest is the default content.
#pragma once

#include <filesystem>

#include "content/maps.h"

// Writes the whole content set into out (created if needed). The levels are built and checked
// first: a set with a problem throws std::runtime_error before anything is written.
void GenerateContent(const std::filesystem::path& out, const MapSetOptions& maps = {});
