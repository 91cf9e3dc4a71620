// Writes the help article's pages as PNG screenshots.
#pragma once

#include <filesystem>

// Lays out every page of the article in the data folder at the given screen size and writes
// OUT/help-page-N.png; a malformed article ends through Quit with its message. Returns the exit code.
int WriteHelpPages(const std::filesystem::path& data, const std::filesystem::path& out, unsigned width,
                   unsigned height);
