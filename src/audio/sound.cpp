/*
 * Turns requests for effects and music into calls on the mixer layer, deciding whether anything
 * plays and how loud each side is. A positioned request goes through SetSoundLoc, which turns map
 * coordinates into two attenuations for the present view, and SD_PositionSound, which leaves them
 * for StartSound to pick up. The coordinates stay in channelSoundPos until the channel finishes,
 * so UpdateSoundLoc can redo the balance as the view moves. Samples can be loaded only after
 * SD_Startup has opened the device, and SD_Shutdown frees them before closing it.
 */
#include "audio/sound.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "data/datafile.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "view/geometry.h"

SDMode SoundMode = sdm_On;
SMMode MusicMode = smm_On;
std::array<sample, NUMSOUNDS> ASM_Audiosegs;
int leftchannel;
int rightchannel;
std::array<SoundPosition, ASM_MAXCHANNELS> channelSoundPos;

// An entry n becomes a side volume of 255 - 16 * n in SD_SetPosition. Row 0 is at full volume in
// columns 14 to 18, sides -1 to 3. From row 8 on both tables hold 8 throughout, so a sound 8 or
// more tiles deep plays at 127 on both sides and no longer tells its direction.
const std::uint8_t righttable[15][30] = {
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 7, 6, 0, 0, 0, 0, 0, 1, 3, 5, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 6, 4, 0, 0, 0, 0, 0, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 4, 1, 0, 0, 0, 1, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 5, 4, 2, 1, 0, 1, 2, 3, 5, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 5, 4, 3, 2, 2, 3, 3, 5, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 4, 4, 4, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 5, 5, 6, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

// Nearly a mirror of righttable: row 0 is at full volume in columns 11 to 15, sides -4 to 0, so
// negative sides lie to the left.
const std::uint8_t lefttable[15][30] = {
    {8, 8, 8, 8, 8, 8, 8, 8, 5, 3, 1, 0, 0, 0, 0, 0, 6, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 0, 0, 0, 0, 0, 4, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 1, 0, 0, 0, 1, 4, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 5, 3, 2, 1, 0, 1, 2, 4, 5, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 5, 3, 3, 2, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 4, 4, 4, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 6, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

namespace {
// Balance waiting for the next sound StartSound takes up; 0 is full volume.
int LeftPosition;
int RightPosition;
bool musicAvailable;
bool toldNoSoundFont;

// Only regular files count, links followed, so a directory named in a font list is passed over.
bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Tells SDL_mixer which soundfont music plays on; says once when there is none, and the game
// then plays without music. The choice goes through Mix_SetSoundFonts because some builds of
// SDL_mixer ignore SDL_SOUNDFONTS in favour of their own default.
void ChooseSoundFont() {
  const std::string chosen = SD_ChooseSoundFont(std::getenv("SDL_SOUNDFONTS"), SD_SoundFontCandidates());
  // A list the mixer refuses counts as no music, just like an empty choice.
  musicAvailable = !chosen.empty() && Mix_SetSoundFonts(chosen.c_str());
  if (musicAvailable || toldNoSoundFont) return;
  std::printf(
      "No General MIDI soundfont found: playing without music (install timgm6mb-soundfont "
      "or set SDL_SOUNDFONTS).\n");
  std::fflush(stdout);
  toldNoSoundFont = true;
}

SoundPlayedHook soundPlayedHook = nullptr;

// Starts an effect with the balance set up beforehand by SD_PositionSound.
int StartSound(soundnames sound, bool overlap) {
  if (SoundMode != sdm_On) return -1;
  const int left = LeftPosition;
  const int right = RightPosition;
  // Zeroed before the sound number is checked, so a sound turned down below cannot pass its
  // balance on to the next one.
  LeftPosition = RightPosition = 0;
  if (sound < 0 || sound >= NUMSOUNDS || !ASM_Audiosegs[sound].loaded()) return -1;
  // ASM_PlaySound takes this lock again, which works because SDL's audio lock is recursive.
  // Holding it here keeps a very short sound from finishing before its balance is set.
  ASM_AudioLock lock;
  const int c = ASM_PlaySound(ASM_Audiosegs[sound], 0, 0, false, overlap);
  if (c < 0) return -1;
  // A fresh start on the channel: whatever was positioned there before no longer applies.
  channelSoundPos[c].valid = 0;
  // Comes after the start because ASM_PlaySound needs to pick the channel first.
  SD_SetPosition(c, left, right);
  return c;
}
}  // namespace

std::vector<std::string>& SD_SoundFontCandidates() {
  // The small font first: the synthesiser holds a whole soundfont in memory, and the 6 MB one
  // keeps the game near 60 MB where the 148 MB one takes it to 200 MB.
  static std::vector<std::string> candidates = {
      "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
  return candidates;
}

std::string SD_ChooseSoundFont(const char* playerFonts, const std::vector<std::string>& candidates) {
  std::string chosen;
  // The player's list, ":" or ";" between files as SDL_mixer reads it, without the files that
  // are missing: the synthesiser would fail on them.
  const std::string list = playerFonts ? playerFonts : "";
  // Empty pieces are skipped: "a.sf2;;b.sf2" gives "a.sf2:b.sf2" when both files exist. An empty
  // list makes one pass with an empty piece and falls through to the candidates.
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find_first_of(":;", start);
    // Without this the last file would end at npos, and end + 1 would wrap to 0 and start the list
    // over.
    if (end == std::string::npos) end = list.size();
    const std::string file = list.substr(start, end - start);
    if (!file.empty() && FileExists(file)) chosen += (chosen.empty() ? "" : ":") + file;
    start = end + 1;
  }
  if (!chosen.empty()) return chosen;
  for (const std::string& candidate : candidates)
    if (FileExists(candidate)) return candidate;
  return {};
}

bool SD_MusicAvailable() { return musicAvailable; }

void SD_Startup() {
  if (nosound) return;
  // Before the device opens: the mixer's MIDI start-up reads the soundfont setting, and opens
  // its own default as well when it has none yet.
  ChooseSoundFont();
  if (!ASM_Open(param_samplerate, 8, 128, param_audiobuffer, 128, 128, false)) {
    std::printf("SD_Startup: Unable to open audio device. Trying defaults.\n");
    std::fflush(stdout);
    // The second try replaces the configured rate and buffer size with fixed ones, in case the
    // device refused those.
    if (!ASM_Open(22050, 16, 128, 2048, 128, 128, false)) {
      Quit(
          "SD_Startup: Unable to open audio device with defaults.\n"
          "            Try closing any other applications that might\n"
          "            be using the audio driver and try again, or\n"
          "            start the program with the '--nosound' switch.");
    }
  }
  // Replaces the notification ASM_Open registered, so it has to follow a successful open.
  // SD_ChannelDone calls ASM_ChannelDone itself, which keeps channels returning to the pool.
  Mix_ChannelFinished(SD_ChannelDone);
  {
    ASM_AudioLock lock;
    channelSoundPos.fill({});
  }
  for (sample& s : ASM_Audiosegs) s = sample{};
}

// Runs on the audio thread when a sound ends by itself, with the audio lock held by the mixer.
// Clearing the position stops UpdateSoundLoc from rebalancing a channel that has gone quiet.
void SD_ChannelDone(int channel) {
  ASM_ChannelDone(channel);
  if (channel >= 0 && channel < ASM_MAXCHANNELS) channelSoundPos[channel].valid = 0;
}

void SD_Shutdown() {
  // Must precede ASM_Close: ASM_Uncache does nothing once the device is closed, and the chunks
  // would stay allocated.
  for (sample& s : ASM_Audiosegs) ASM_Uncache(s);
  ASM_Close();
}

bool CA_CacheAudioChunk(int sound) {
  if (sound < 0 || sound >= NUMSOUNDS) return false;
  // Loading again would overwrite the chunk pointer and leave the first chunk with no owner to
  // free it.
  if (ASM_Audiosegs[sound].loaded()) return true;
  const std::string path = CAL_DataPath(std::string(SOUND_DIRECTORY) + "/" + soundFileNames[sound]);
  // A file that cannot be loaded leaves the slot unloaded, and StartSound then answers -1 for that
  // sound.
  ASM_Audiosegs[sound] = ASM_Cache(path.c_str(), soundFileNames[sound]);
  return true;
}

// Needs the open device, as ASM_Cache returns an empty sample without it.
void CA_LoadAllSounds() {
  for (int sound = 0; sound < NUMSOUNDS; ++sound)
    if (!ASM_Audiosegs[sound].loaded()) CA_CacheAudioChunk(sound);
}

bool SD_SetSoundMode(SDMode mode) {
  const SDMode wanted = mode != sdm_Off ? sdm_On : sdm_Off;
  if (wanted != SoundMode) {
    // Only a real change of mode cuts off playing effects; setting the same mode again leaves them
    // alone.
    ASM_HaltSound();
    SoundMode = wanted;
  }
  return true;
}

bool SD_SetMusicMode(SMMode mode) {
  const SMMode wanted = mode != smm_Off ? smm_On : smm_Off;
  if (wanted == MusicMode) return true;
  // Stored before the switch below, because SD_MusicOn resumes only when MusicMode is already on.
  MusicMode = wanted;
  if (wanted == smm_On)
    SD_MusicOn();
  else
    SD_MusicOff();
  return true;
}

bool SD_SndIsOn() { return SoundMode == sdm_On; }
bool SD_MusIsOn() { return MusicMode == smm_On; }

void SD_PositionSound(int left, int right) {
  LeftPosition = left;
  RightPosition = right;
}

void SD_SetPosition(int channel, int left, int right) {
  // Values outside 0 to 15, or 15 on both sides, leave the channel's balance as it was. The range
  // also keeps the volumes below within a byte.
  if (left < 0 || left > 15 || right < 0 || right > 15 || (left == 15 && right == 15)) return;
  Mix_SetPanning(channel, static_cast<Uint8>(255 - 16 * left), static_cast<Uint8>(255 - 16 * right));
}

SoundPlayedHook SetSoundPlayedHook(SoundPlayedHook hook) {
  const SoundPlayedHook previous = soundPlayedHook;
  soundPlayedHook = hook;
  return previous;
}

int SD_PlaySound(soundnames sound, bool overlap) {
  if (soundPlayedHook) soundPlayedHook({sound, false, 0, 0, overlap});
  return StartSound(sound, overlap);
}

// Rotates the offset from the viewer into depth along the view and side across it, then reads both
// tables. For example, depth 3 and side -2 select column 13 of row 3: left 0 and right 4, which
// SD_SetPosition turns into volumes 255 and 191.
void SetSoundLoc(std::int32_t x, std::int32_t y) {
  const std::int32_t dx = x - viewx;
  const std::int32_t dy = y - viewy;
  int depth = (FixedMul(dx, viewcos) - FixedMul(dy, viewsin)) >> 16;
  int side = (FixedMul(dx, viewsin) + FixedMul(dy, viewcos)) >> 16;
  // The clamps keep side + 15 within columns 0 to 29 and depth within rows 0 to 14, however far
  // away the sound is.
  if (side > 14) side = 14;
  if (side < -14) side = -15;
  // A sound behind the viewer is balanced like one the same distance ahead: depth -3 reads row 3.
  if (depth < 0) depth = -depth;
  if (depth > 14) depth = 14;
  leftchannel = lefttable[depth][side + 15];
  rightchannel = righttable[depth][side + 15];
}

void PlaySoundLocGlobal(std::uint16_t sound, std::int32_t x, std::int32_t y, bool overlap) {
  SetSoundLoc(x, y);
  SD_PositionSound(leftchannel, rightchannel);
  // Held across the start and the record, so a sound that ends at once cannot leave a stale entry.
  ASM_AudioLock lock;
  if (soundPlayedHook) soundPlayedHook({static_cast<soundnames>(sound), true, x, y, overlap});
  const int c = StartSound(static_cast<soundnames>(sound), overlap);
  // Recorded after StartSound, which clears the channel's entry; the other order would lose the
  // position and freeze the balance.
  if (c >= 0) channelSoundPos[c] = {1, x, y};
}

void UpdateSoundLoc() {
  if (!ASM_IsOpen()) return;
  ASM_AudioLock lock;
  const int channels = ASM_CurChannels();
  for (int c = 0; c < channels; ++c) {
    if (!channelSoundPos[c].valid) continue;
    // The source stays where the sound began; only the view has changed since. Sounds started by
    // SD_PlaySound have no valid entry and keep their balance.
    SetSoundLoc(channelSoundPos[c].x, channelSoundPos[c].y);
    SD_SetPosition(c, leftchannel, rightchannel);
  }
}

void SD_StopSound() {
  if (ASM_IsOpen()) ASM_HaltSound();
}

void SD_StartMusic(int track) {
  if (!ASM_IsOpen() || MusicMode != smm_On || track < 0 || track >= LASTMUSIC || !musicAvailable) return;
  const std::string path = CAL_DataPath(std::string(MUSIC_DIRECTORY) + "/" + musicFileNames[track]);
  // The previous track is freed before the new one loads, so a file that fails to load leaves
  // silence. The track repeats until replaced or stopped.
  ASM_PlayMusic(path.c_str());
}

void SD_MusicOn() {
  if (ASM_IsOpen() && MusicMode == smm_On) Mix_ResumeMusic();
}

// Pauses rather than halts, so SD_MusicOn continues from the same point.
void SD_MusicOff() {
  if (ASM_IsOpen()) Mix_PauseMusic();
}
