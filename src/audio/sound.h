// The sound manager: start-up of the audio device, loading the 88 effects, playing them with a
// stereo balance from where they come from relative to the view (kept up to date while they
// play), the sound and music modes and the music tracks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audionames.h"
#include "audio/mixer.h"

enum SDMode : std::int32_t { sdm_Off = 0, sdm_On = 1 };
enum SMMode : std::int32_t { smm_Off = 0, smm_On = 1 };

extern SDMode SoundMode;
extern SMMode MusicMode;
extern std::array<sample, NUMSOUNDS> ASM_Audiosegs;

// The result of the last SetSoundLoc: attenuation of each side, 0 (full) to 15 (silent).
extern int leftchannel;
extern int rightchannel;

// Where the positioned sound on each channel comes from. Cleared by the channel-finished
// notification, so it is read and written only under the audio lock.
struct SoundPosition {
  std::int32_t valid;
  std::int32_t x;
  std::int32_t y;
};
extern std::array<SoundPosition, ASM_MAXCHANNELS> channelSoundPos;

// Attenuation by depth (rows, whole tiles) and side offset (columns, -15 to 14).
extern const std::uint8_t lefttable[15][30];
extern const std::uint8_t righttable[15][30];

void SD_Startup();
void SD_Shutdown();
void SD_ChannelDone(int channel);

bool CA_CacheAudioChunk(int sound);
void CA_LoadAllSounds();

bool SD_SetSoundMode(SDMode mode);
bool SD_SetMusicMode(SMMode mode);
bool SD_SndIsOn();
bool SD_MusIsOn();

int SD_PlaySound(soundnames sound, bool overlap = true);
// Called with every sound the game asks for, whether or not it can be heard: lets tests see what
// the game played, and from where, without a sound card. Returns the previous observer.
struct SoundRequest {
  soundnames sound;
  bool positioned;  // from PlaySoundLocGlobal, coming from (x, y)
  std::int32_t x, y;
  bool overlap;
};
using SoundPlayedHook = void (*)(const SoundRequest& request);
SoundPlayedHook SetSoundPlayedHook(SoundPlayedHook hook);
void PlaySoundLocGlobal(std::uint16_t sound, std::int32_t x, std::int32_t y, bool overlap = true);
void SD_PositionSound(int left, int right);
void SD_SetPosition(int channel, int left, int right);
void SetSoundLoc(std::int32_t x, std::int32_t y);
void UpdateSoundLoc();
void SD_StopSound();

void SD_StartMusic(int track);
void SD_MusicOn();
void SD_MusicOff();

// Music needs a General MIDI soundfont. These are the places looked at, in order, when
// SDL_SOUNDFONTS names no existing file; tests may replace them.
std::vector<std::string>& SD_SoundFontCandidates();
// The soundfont music plays on: the files of the player's list (SDL_SOUNDFONTS) that exist, or
// else the first candidate that exists; empty when there is none.
std::string SD_ChooseSoundFont(const char* playerFonts, const std::vector<std::string>& candidates);
// False when start-up found no soundfont: the game then plays without music.
bool SD_MusicAvailable();
