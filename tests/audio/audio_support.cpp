/*
 * Lets audio tests examine what the mixer really produced. Begin saves the environment and selects
 * SDL's disk driver, then StartSoundManager or OpenMixer opens the device and installs a callback
 * that counts mixed bytes. Tests wait on that count, and CloseAndReadMix loads the recorded file
 * for PeakOf to measure. End closes the audio and restores the saved variables. Two writers make
 * small WAV and MIDI inputs.
 */
#include "audio/audio_support.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio/mixer.h"
#include "audio/sound.h"

namespace {
std::atomic<std::size_t> mixedBytes{0};

// SDL_mixer calls this from its audio thread while tests read the total, hence the atomic counter.
void CountMixed(void*, Uint8*, int len) { mixedBytes.fetch_add(static_cast<std::size_t>(len)); }

void Put16(std::ofstream& out, std::uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
}  // namespace

void WriteWav8(const std::filesystem::path& path, const std::vector<std::uint8_t>& samples, int rate) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const auto size = static_cast<std::uint32_t>(samples.size());
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8, plus the samples.
  Put32(out, 36 + size);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate));
  Put16(out, 1);
  Put16(out, 8);
  out.write("data", 4);
  Put32(out, size);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(size));
}

// 128 is silence in unsigned 8-bit sound. Amplitude 100 with period 4 gives 228, 228, 28, 28. The
// period must be at least 2, since half of it is a divisor, and the amplitude at most 127 to fit a
// byte.
std::vector<std::uint8_t> SquareWave(int amplitude, int frames, int period) {
  std::vector<std::uint8_t> wave(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    wave[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(128 + ((i / (period / 2)) % 2 ? -amplitude : amplitude));
  return wave;
}

void WriteTinyMidi(const std::filesystem::path& path) {
  std::string track;
  for (int note : {60, 64, 67, 72}) {
    // The explicit length keeps the leading zero byte, which would otherwise end the string.
    track += std::string("\x00\x90", 2) + static_cast<char>(note) + '\x60';
    // The delay is a variable-length number: 0x83 0x60 is 3 * 128 + 96 = 480.
    track += std::string("\x83\x60\x80", 3) + static_cast<char>(note) + '\x40';  // 480 ticks later
  }
  track += std::string("\x00\xFF\x2F\x00", 4);
  std::string file = "MThd";
  PutBig32(file, 6);
  file += std::string("\x00\x00\x00\x01\x01\xE0", 6);  // format 0, one track, 480 ticks per beat
  file += "MTrk";
  PutBig32(file, static_cast<std::uint32_t>(track.size()));
  file += track;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << file;
}

StereoPeak PeakOf(const MixOutput& mix, std::size_t fromByte, std::size_t toByte) {
  StereoPeak peak;
  const std::vector<std::int16_t>& stream = mix.samples;
  const std::size_t to = std::min((toByte + mix.countedFrom) / 2, stream.size());
  // Positions are relative to the first counted byte, so countedFrom is added before bytes become
  // samples. Clearing the low bit starts on a left sample: 203 becomes 202.
  for (std::size_t i = ((fromByte + mix.countedFrom) / 2) & ~std::size_t{1}; i + 1 < to; i += 2) {
    peak.left = std::max(peak.left, std::abs(int{stream[i]}));
    peak.right = std::max(peak.right, std::abs(int{stream[i + 1]}));
  }
  return peak;
}

// Each old value is kept with a flag, so End can tell an unset variable from an empty one.
void DiskAudio::Begin(const std::filesystem::path& folder) {
  folder_ = folder;
  if (const char* driver = std::getenv("SDL_AUDIODRIVER")) {
    hadDriver_ = true;
    savedDriver_ = driver;
  }
  if (const char* fonts = std::getenv("SDL_SOUNDFONTS")) {
    hadSoundFonts_ = true;
    savedSoundFonts_ = fonts;
  }
  UseDriver("disk");
  mixedBytes = 0;
}

void DiskAudio::End() {
  SD_Shutdown();
  if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
  Mix_SetPostMix(nullptr, nullptr);
  // SDL chooses its driver when the audio subsystem starts, so it must stop here for the restored
  // variable to count next time.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (hadDriver_)
    setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  if (hadSoundFonts_)
    setenv("SDL_SOUNDFONTS", savedSoundFonts_.c_str(), 1);
  else
    unsetenv("SDL_SOUNDFONTS");
}

void AudioTest::SetUp() {
  EngineTest::SetUp();
  scratch_ = std::make_unique<ScratchDir>();
  Begin(scratch_->path());
  // A view in the middle of the map facing east.
  viewx = 32 * kTile + kTile / 2;
  viewy = 32 * kTile + kTile / 2;
  viewsin = 0;
  viewcos = kTile;
  SoundMode = sdm_On;
  MusicMode = smm_On;
}

void AudioTest::TearDown() {
  // The device must close before the scratch folder holding its output goes away.
  End();
  scratch_.reset();
  EngineTest::TearDown();
}

void DiskAudio::UseDriver(const char* driver, const char* file, int delayMs) {
  setenv("SDL_AUDIODRIVER", driver, 1);
  const std::string out = file[0] == '/' ? std::string(file) : (folder_ / file).string();
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
}

bool DiskAudio::UseInstalledSoundFont() {
  for (const std::string& candidate : SD_SoundFontCandidates()) {
    if (!std::filesystem::is_regular_file(candidate)) continue;
    setenv("SDL_SOUNDFONTS", candidate.c_str(), 1);
    return true;
  }
  return false;
}

void DiskAudio::StartSoundManager() {
  param_samplerate = kTestRate;
  param_audiobuffer = kTestBuffer;
  SD_Startup();
  // A failed ASSERT leaves only this function; the calling test goes on unless it checks for a
  // fatal failure.
  ASSERT_TRUE(ASM_IsOpen());
  Mix_SetPostMix(CountMixed, nullptr);
}

void DiskAudio::OpenMixer(int minchannels, int maxchannels) {
  ASSERT_TRUE(ASM_Open(kTestRate, minchannels, maxchannels, kTestBuffer, 128, 128, false)) << Mix_GetError();
  Mix_SetPostMix(CountMixed, nullptr);
}

std::size_t DiskAudio::MixedBytes() {
  ASM_AudioLock lock;
  return mixedBytes.load();
}

bool DiskAudio::WaitUntilDone(int channel, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (ASM_ChannelUsed(channel)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Counts from the moment of the call, not from the start, and gives up quietly after ten seconds.
void DiskAudio::WaitForMixed(std::size_t bytes) {
  const std::size_t target = MixedBytes() + bytes;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (MixedBytes() < target && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

MixOutput DiskAudio::CloseAndReadMix() {
  // Every buffer mixed is written before the device closes.
  SD_Shutdown();
  Mix_SetPostMix(nullptr, nullptr);
  std::ifstream in(folder_ / "mix.raw", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MixOutput mix;
  mix.samples.resize(bytes.size() / 2);
  // Low byte first: 0x34, 0x12 becomes 0x1234. The unsigned casts stop a negative char from
  // filling the high bits.
  for (std::size_t i = 0; i < mix.samples.size(); ++i)
    mix.samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  // The file can also hold sound written before the counter was installed: 10000 bytes with 9600
  // counted puts the start at 400.
  mix.countedFrom = bytes.size() - std::min(bytes.size(), mixedBytes.load());
  return mix;
}
