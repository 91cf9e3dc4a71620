// The music of the default content: 25 General MIDI tracks composed by code, each with a form
// (intro, themes, bridge, return, outro), a bass line, drums, harmony and a melody, in a tempo
// and mood that fit its role (title, menu and statistics, victory, levels).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/manifest.h"

namespace content {

// A standard MIDI file (format 1) of the track, the same bytes every time.
std::vector<std::uint8_t> ComposeMusic(int track);
// Beats per minute the track is written in.
int MusicTempo(int track);
std::string MusicRole(int track);
std::vector<ManifestItem> MusicManifestItems();

// Writes music/NAME.mid for every music number under out.
void GenerateMusic(const std::filesystem::path& out);

}  // namespace content
