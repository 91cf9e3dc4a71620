// The default content generator: writes our original game content, deterministically, as the
// open-format source folder that `karnok-data pack` turns into data files.
#pragma once

#include <filesystem>

// Writes the whole default content set into out (created if needed).
void GenerateContent(const std::filesystem::path& out);
