// Writes the control panel's screens and the title loop's screens as PNG screenshots.
#pragma once

#include <filesystem>

// Draws every menu screen, the questions they ask, and the title, credits and high-score screens
// of the data folder's graphics at the given screen size, and writes OUT/NAME.png for each.
// Returns the exit code.
int WriteMenuScreens(const std::filesystem::path& data, const std::filesystem::path& out, unsigned width,
                     unsigned height);
