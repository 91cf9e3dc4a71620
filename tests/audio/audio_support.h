// Helpers for the audio tests: tiny WAV and MIDI fixtures, and a fixture that runs the real
// mixer on SDL's disk driver so the test can read back exactly what was mixed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "view/geometry.h"

inline constexpr std::int32_t kTile = TILEGLOBAL;

inline constexpr int kTestRate = 22050;
inline constexpr int kTestBuffer = 512;  // sample frames per mixed buffer

// Writes an 8-bit unsigned mono WAV file.
void WriteWav8(const std::filesystem::path& path, const std::vector<std::uint8_t>& samples,
               int rate = kTestRate);
// A square wave of the given amplitude (in 8-bit steps around the centre) and length.
std::vector<std::uint8_t> SquareWave(int amplitude, int frames, int period = 50);
// A one-track MIDI file holding a few long notes.
void WriteTinyMidi(const std::filesystem::path& path);

// One window's loudest sample on each side of the signed 16-bit stereo output.
struct StereoPeak {
  int left = 0;
  int right = 0;
};
// The whole output of a test. The mixer starts writing before the test starts counting, so
// `counted` says where the counting began.
struct MixOutput {
  std::vector<std::int16_t> samples;
  std::size_t countedFrom = 0;  // bytes written before the count began
  std::size_t countedEnd() const { return samples.size() * 2 - countedFrom; }
};
// The loudest sample of each side between two counts of mixed bytes (4 per stereo frame).
StereoPeak PeakOf(const MixOutput& mix, std::size_t fromByte, std::size_t toByte);

// The real mixer on SDL's disk driver, writing the mix to "mix.raw" in a folder, for a test to
// read back exactly what was heard. The bytes mixed are counted on the audio thread, so a test
// can mark where in the output a game-side change took effect.
class DiskAudio {
 public:
  // Saves the driver settings and chooses the disk driver; End shuts sound down and restores them.
  void Begin(const std::filesystem::path& folder);
  void End();

  // Chooses the driver before anything opens the device.
  void UseDriver(const char* driver, const char* file = "mix.raw", int delayMs = 10);
  // Points SDL_SOUNDFONTS at an installed soundfont; false when there is none.
  bool UseInstalledSoundFont();
  // Starts the sound manager at the test rate and buffer size, as start-up would.
  void StartSoundManager();
  // Opens the device through the mixer layer as the sound manager would, at the test rate.
  void OpenMixer(int minchannels = 8, int maxchannels = 128);
  // Bytes the mixer has produced so far (read under the audio lock).
  std::size_t MixedBytes();
  // Waits (real time) until the channel's use mark clears; false on time-out.
  bool WaitUntilDone(int channel, int timeoutMs = 5000);
  // Waits until at least `bytes` more have been mixed.
  void WaitForMixed(std::size_t bytes);
  // Closes the device and returns the whole mix.
  MixOutput CloseAndReadMix();

 private:
  std::filesystem::path folder_;
  std::string savedDriver_;
  bool hadDriver_ = false;
  std::string savedSoundFonts_;
  bool hadSoundFonts_ = false;
};

// Every test runs in a scratch folder with the disk driver.
class AudioTest : public EngineTest, public DiskAudio {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<ScratchDir> scratch_;
};
