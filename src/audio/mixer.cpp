#include "audio/mixer.h"

#include <algorithm>
#include <array>

std::uint8_t sndvol;
std::uint8_t musvol;

namespace {
bool deviceopen;
int origchannels;
int maxchannels;
int lastchan;
bool reversemode;
Mix_Music* music;
// Written by the game thread and by the channel-finished notification; both hold the audio lock
// (the mixer calls its notification with that lock held).
std::array<bool, ASM_MAXCHANNELS> chanused;
// Game thread only.
std::array<const sample*, ASM_MAXCHANNELS> channelSound;

void FreeMusic() {
  if (!music) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  music = nullptr;
}
}  // namespace

bool ASM_Open(int rate, int minchannels, int maxchans, int chunksize, std::uint8_t soundvolume,
              std::uint8_t musicvolume, bool reverse) {
  if (deviceopen) return false;
  // Mixed as signed 16-bit stereo: the mixer's panning of signed 8-bit stereo swaps the sides
  // and garbles the samples, and 16 bits also keep many overlapping sounds from clipping.
  if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, chunksize) < 0) return false;
  if (maxchans > ASM_MAXCHANNELS || maxchans < minchannels) return false;
  Mix_AllocateChannels(minchannels);
  {
    ASM_AudioLock lock;
    chanused.fill(false);
  }
  channelSound.fill(nullptr);
  origchannels = lastchan = minchannels;
  maxchannels = maxchans;
  reversemode = reverse;
  deviceopen = true;
  ASM_ChangeVolume(soundvolume, musicvolume);
  Mix_ChannelFinished(ASM_ChannelDone);
  return true;
}

void ASM_Close() {
  if (!deviceopen) return;
  FreeMusic();
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  Mix_CloseAudio();
  deviceopen = false;
}

bool ASM_IsOpen() { return deviceopen; }

sample ASM_Cache(const char* path, const char* name) {
  if (!deviceopen) return {};
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (!file) return {};
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
  if (!chunk) return {};
  return sample{chunk, name};
}

void ASM_Uncache(sample& s) {
  if (!deviceopen || !s.loaded()) return;
  // Freeing halts every channel still playing the chunk.
  Mix_FreeChunk(s.chunk);
  for (const sample*& playing : channelSound)
    if (playing == &s) playing = nullptr;
  s = sample{};
}

int ASM_CurChannels() { return lastchan; }

void ASM_AdjustChannels(int n) {
  if (n > maxchannels) return;
  const int m = std::max(n, origchannels);
  Mix_AllocateChannels(m + 1);
  // The pool now holds m + 1 channels and all of them are usable; counting the top one keeps
  // positioned sounds on it following the player.
  lastchan = m + 1;
}

int ASM_GetFreeChannel() {
  ASM_AudioLock lock;
  for (int i = 0; i < maxchannels; ++i) {
    if (chanused[i]) continue;
    chanused[i] = true;
    if (i >= lastchan) ASM_AdjustChannels(i);
    return i;
  }
  return -1;
}

void ASM_ChannelDone(int channel) {
  if (channel >= 0 && channel < ASM_MAXCHANNELS) chanused[channel] = false;
}

bool ASM_ChannelUsed(int channel) {
  if (channel < 0 || channel >= ASM_MAXCHANNELS) return false;
  ASM_AudioLock lock;
  return chanused[channel];
}

int ASM_PlaySound(sample& s, int angle, std::uint8_t distance, bool loop, bool overlap) {
  if (!deviceopen || !s.loaded()) return -1;
  // The lock keeps the notification from clearing the new channel's mark half-way through.
  ASM_AudioLock lock;
  const int c = ASM_GetFreeChannel();
  if (c < 0) return -1;
  if (!overlap) {
    for (int i = 0; i < lastchan; ++i) {
      if (i == c || channelSound[i] != &s) continue;
      Mix_HaltChannel(i);
      channelSound[i] = nullptr;
    }
  }
  channelSound[c] = &s;
  Mix_Volume(c, sndvol);
  if (Mix_PlayChannelTimed(c, s.chunk, loop ? -1 : 0, -1) < 0) {
    // Nothing plays there, so no notification will ever free the channel: free it here.
    chanused[c] = false;
    return -1;
  }
  Mix_SetPosition(c, static_cast<Sint16>(angle), distance);
  Mix_SetReverseStereo(c, reversemode ? 1 : 0);
  return c;
}

void ASM_HaltSound() {
  if (!deviceopen) return;
  ASM_AudioLock lock;
  Mix_HaltChannel(-1);
  chanused.fill(false);
  ASM_AdjustChannels(0);
}

bool ASM_PlayMusic(const char* path) {
  if (!deviceopen) return false;
  FreeMusic();
  music = Mix_LoadMUS(path);
  if (!music) return false;
  Mix_VolumeMusic(musvol);
  return Mix_PlayMusic(music, -1) == 0;
}

bool ASM_MusicPlaying() { return deviceopen && music && Mix_PlayingMusic(); }

void ASM_ChangeVolume(std::uint8_t soundVolume, std::uint8_t musicVolume) {
  if (!deviceopen) return;
  sndvol = std::min<std::uint8_t>(soundVolume, MIX_MAX_VOLUME);
  musvol = std::min<std::uint8_t>(musicVolume, MIX_MAX_VOLUME);
  Mix_Volume(-1, sndvol);
  Mix_VolumeMusic(musvol);
}

void ASM_ReverseStereo(bool on) {
  if (!deviceopen) return;
  Mix_SetReverseStereo(MIX_CHANNEL_POST, on ? 1 : 0);
}
