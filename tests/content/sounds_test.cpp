/*
 * Renders each sound effect in memory and measures its length, peak and loudness, then checks the
 * WAV encoding byte by byte on four hand-picked samples. The last test takes the whole path: it
 * writes the files, starts the sound system and expects each effect to be loaded.
 */
#include "content/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "audio/sound.h"
#include "support/fixtures.h"

namespace {

using namespace content;

// Root mean square over the half-open range [from, to), where to must not exceed s.size(). The
// divisor is at least 1, so an empty range gives 0 instead of 0 / 0.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double{s[i]} * s[i];
  return std::sqrt(sum / std::max<std::size_t>(1, to - from));
}

TEST(ContentSounds, EveryEffectIsAudibleUnclippedAndStartsAtOnce) {
  // Samples are compared exactly, so two effects that differ in a single sample already count as
  // different.
  std::set<std::vector<float>> distinct;
  for (int sound = 0; sound < NUMSOUNDS; ++sound) {
    const std::vector<float> s = RenderSound(sound);
    const double seconds = static_cast<double>(s.size()) / kSoundRate;
    EXPECT_GE(seconds, 0.08) << soundFileNames[sound];
    EXPECT_LE(seconds, 2.5) << soundFileNames[sound];
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.9f + 1e-4f) << soundFileNames[sound] << " leaves headroom";
    EXPECT_GE(peak, 0.6f) << soundFileNames[sound];
    EXPECT_GE(Rms(s, 0, s.size()), 0.05) << soundFileNames[sound] << " is not near silence";
    // An effect answers its event at once: the first 60 ms already carry sound.
    EXPECT_GE(Rms(s, 0, static_cast<std::size_t>(0.06 * kSoundRate)), 0.02) << soundFileNames[sound];
    distinct.insert(s);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(NUMSOUNDS)) << "no two effects are the same";
  EXPECT_EQ(RenderSound(SND_PISTOL), RenderSound(SND_PISTOL)) << "rendering is deterministic";
}

TEST(ContentSounds, WavEncodingIs16BitMonoPcm) {
  const std::vector<std::uint8_t> wav = EncodeWav16({0.0f, 1.0f, -1.0f, 2.0f}, 22050);
  // A 44-byte header and four samples of two bytes each; the indexing below reaches byte 51, so a
  // wrong size must stop the test.
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(wav[22], 1) << "mono";
  EXPECT_EQ(wav[34], 16) << "bits";
  EXPECT_EQ(wav[44 + 2] | (wav[44 + 3] << 8), 32767);
  // 0x8001 is -32767 in two's complement: full scale is symmetric, and -1.0 does not reach -32768.
  EXPECT_EQ(wav[44 + 4] | (wav[44 + 5] << 8), 0x8001);
  EXPECT_EQ(wav[44 + 6] | (wav[44 + 7] << 8), 32767) << "clamped";
}

class ContentSoundsLoad : public EngineTest {};

TEST_F(ContentSoundsLoad, GeneratedFilesLoadInTheGame) {
  ScratchDir dir;
  GenerateSounds(dir.path());
  param_samplerate = 22050;
  param_audiobuffer = 1024;
  SD_Startup();
  ASSERT_TRUE(ASM_IsOpen());
  CA_LoadAllSounds();
  for (int sound = 0; sound < NUMSOUNDS; ++sound)
    EXPECT_TRUE(ASM_Audiosegs[sound].loaded()) << soundFileNames[sound];
  SD_Shutdown();
  EXPECT_EQ(SoundManifestItems().size(), static_cast<std::size_t>(NUMSOUNDS));
  EXPECT_EQ(SoundRole(SND_DOOR_OPEN), "sound effect: door open");
}

}  // namespace
