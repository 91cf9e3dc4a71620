// The configuration file: the high-score table and the player's settings (sound and music
// switches and volumes, stereo order, input devices and bindings, view size, mouse sensitivity,
// the two game options), read once at start-up and written once at a normal end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/bytes.h"

extern std::uint8_t soundvol;  // sound-effect volume, 0 to 100
extern std::uint8_t musicvol;  // music volume, 0 to 100
extern bool reversestereo;     // left and right of the mix swapped

inline constexpr std::uint16_t CONFIG_MAGIC = 0xFEFA;
inline constexpr std::size_t CONFIG_SIZE = 728;

// Where each value lies in the file (little-endian throughout).
namespace configlayout {
inline constexpr std::size_t MAGIC = 0;
inline constexpr std::size_t SCORES = 2;
inline constexpr std::size_t SOUNDMODE = 464;
inline constexpr std::size_t MUSICMODE = 468;
inline constexpr std::size_t MOUSEENABLED = 472;
inline constexpr std::size_t JOYSTICKENABLED = 473;
inline constexpr std::size_t RESERVED = 474;  // written as 0, ignored when read
inline constexpr std::size_t RESERVED_SIZE = 6;
inline constexpr std::size_t DIRSCAN = 480;
inline constexpr std::size_t BUTTONSCAN = 496;
inline constexpr std::size_t BUTTONMOUSE = 568;
inline constexpr std::size_t BUTTONJOY = 584;
inline constexpr std::size_t VIEWSIZE = 712;
inline constexpr std::size_t MOUSEADJUSTMENT = 716;
inline constexpr std::size_t SOUNDVOL = 720;
inline constexpr std::size_t MUSICVOL = 721;
inline constexpr std::size_t REVERSESTEREO = 722;
inline constexpr std::size_t OPTIONSTATE = 723;
}  // namespace configlayout

// Reads the configuration file from the configuration directory, or takes the defaults when it is
// missing or foreign; then applies the sound settings. Needs input and sound started.
void ReadConfig();
// Writes the current settings and scores over the start of the file (created with mode 0644).
// A file that cannot be opened is skipped silently.
void WriteConfig();

// What ReadConfig does with the contents of a file: any length, only the first CONFIG_SIZE bytes
// count. A short file with the right magic number gives what it holds; every value that does not
// lie wholly inside it keeps its default (or, for scores and bindings, what is in memory).
void ApplyConfig(ByteSpan file);
// The file's bytes for the current values.
Bytes ConfigBytes();

// A volume of 0 to 100 as the mixer's 0 to 128: x 1.28, truncated (above 100 counts as 100).
std::uint8_t MixerVolume(std::uint8_t percent);
