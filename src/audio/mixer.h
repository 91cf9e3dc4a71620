// The mixer layer over SDL_mixer: the audio device, a pool of mixing channels that grows as sounds
// pile up, the two master volumes, loaded samples and the one music stream. The channel marks are
// shared with the mixer's channel-finished notification on the audio thread and are only touched
// under SDL's audio lock.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <string>

// A loaded effect: the mixer chunk (none when not loaded) and the name it was loaded under.
struct sample {
  Mix_Chunk* chunk = nullptr;
  std::string name;
  bool loaded() const { return chunk != nullptr; }
};

inline constexpr int ASM_MAXCHANNELS = 256;

extern std::uint8_t sndvol;  // 0 to 128
extern std::uint8_t musvol;  // 0 to 128

bool ASM_Open(int rate, int minchannels, int maxchannels, int chunksize, std::uint8_t soundvolume,
              std::uint8_t musicvolume, bool reverse);
void ASM_Close();
bool ASM_IsOpen();

sample ASM_Cache(const char* path, const char* name);
void ASM_Uncache(sample& s);

// Starts s on a free channel and returns the channel, or -1 when nothing was played. Without
// overlap, earlier starts of the same sample are stopped first.
int ASM_PlaySound(sample& s, int angle, std::uint8_t distance, bool loop, bool overlap);
void ASM_HaltSound();

bool ASM_PlayMusic(const char* path);
bool ASM_MusicPlaying();

void ASM_ChangeVolume(std::uint8_t sound, std::uint8_t music);
void ASM_ReverseStereo(bool on);

// The number of channels the mixer has allocated: channels 0 to ASM_CurChannels() - 1 exist.
int ASM_CurChannels();
int ASM_GetFreeChannel();
void ASM_AdjustChannels(int n);
// Runs inside the mixer's channel-finished notification: clears the channel's use mark and calls
// no mixer function.
void ASM_ChannelDone(int channel);
bool ASM_ChannelUsed(int channel);

// Holds SDL's audio lock for a scope, so the audio thread's notification cannot run meanwhile.
class ASM_AudioLock {
 public:
  ASM_AudioLock() { SDL_LockAudio(); }
  ~ASM_AudioLock() { SDL_UnlockAudio(); }
  ASM_AudioLock(const ASM_AudioLock&) = delete;
  ASM_AudioLock& operator=(const ASM_AudioLock&) = delete;
};
