/*
 * Drives the mixer layer directly, without the sound manager, and compares its answers with what
 * SDL_mixer reports. Files are written to the scratch folder, cached with ASM_Cache and started
 * with ASM_PlaySound, which answers a channel number or -1. The loudness test keeps the disk
 * driver and reads the mix back, while tests that hold long sounds on several channels pick the
 * dummy driver before OpenMixer. Sounds end on the audio thread, so a test waits for the use mark
 * to clear before it counts on a free channel.
 */
#include "audio/mixer.h"

#include <SDL_mixer.h>

#include <fstream>
#include <vector>

#include "audio/audio_support.h"

class AudioMixerTest : public AudioTest {
 protected:
  // A sample long enough to keep playing for the whole test.
  sample LoadLong(const char* name = "long.wav") {
    // Twenty seconds of tone, 441000 frames, so that no channel frees itself while a test is
    // counting them.
    WriteWav8(name, SquareWave(60, kTestRate * 20));
    return ASM_Cache(name, name);
  }
};

TEST_F(AudioMixerTest, EverythingFailsQuietlyWhileClosed) {
  WriteWav8("beep.wav", SquareWave(60, 1000));
  sample s = ASM_Cache("beep.wav", "beep");
  EXPECT_FALSE(s.loaded());
  EXPECT_FALSE(ASM_IsOpen());
  // With nothing loaded and no device, a start answers -1, the same as for a full pool.
  EXPECT_EQ(ASM_PlaySound(s, 0, 0, false, true), -1);
  EXPECT_FALSE(ASM_PlayMusic("music/none.mid"));
  ASM_HaltSound();
  ASM_ChangeVolume(10, 10);
  ASM_ReverseStereo(true);
}

TEST_F(AudioMixerTest, OpensSigned8BitStereoAndCachesWavFiles) {
  OpenMixer();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  EXPECT_EQ(format, AUDIO_S16SYS);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, kTestRate);
  // An argument of -1 asks SDL_mixer for the count without changing it.
  EXPECT_EQ(Mix_AllocateChannels(-1), 8);
  EXPECT_EQ(ASM_CurChannels(), 8);
  EXPECT_FALSE(ASM_Open(kTestRate, 8, 128, kTestBuffer, 128, 128, false)) << "already open";

  WriteWav8("beep.wav", SquareWave(60, 1000));
  sample s = ASM_Cache("beep.wav", "beep");
  ASSERT_TRUE(s.loaded());
  EXPECT_EQ(s.name, "beep");
  EXPECT_FALSE(ASM_Cache("missing.wav", "missing").loaded());
  std::ofstream("junk.wav") << "not a wave file";
  EXPECT_FALSE(ASM_Cache("junk.wav", "junk").loaded());
  ASM_Uncache(s);
  EXPECT_FALSE(s.loaded());
  EXPECT_TRUE(s.name.empty());
}

TEST_F(AudioMixerTest, TooManyChannelsFailsAfterOpeningTheDevice) {
  // The ceiling of 300 is refused only after the device has opened, so ASM_IsOpen says false while
  // Mix_QuerySpec still finds a device. The test has to close it itself before the next try.
  EXPECT_FALSE(ASM_Open(kTestRate, 8, 300, kTestBuffer, 128, 128, false));
  EXPECT_FALSE(ASM_IsOpen());
  EXPECT_TRUE(Mix_QuerySpec(nullptr, nullptr, nullptr)) << "the device stays open";
  Mix_CloseAudio();
  // Here the minimum of 16 lies above the maximum of 8.
  EXPECT_FALSE(ASM_Open(kTestRate, 16, 8, kTestBuffer, 128, 128, false));
  Mix_CloseAudio();
}

TEST_F(AudioMixerTest, VolumesAreCappedAt128) {
  OpenMixer();
  ASM_ChangeVolume(200, 255);
  EXPECT_EQ(sndvol, 128);
  EXPECT_EQ(musvol, 128);
  EXPECT_EQ(Mix_Volume(0, -1), 128);
  ASM_ChangeVolume(64, 20);
  EXPECT_EQ(sndvol, 64);
  EXPECT_EQ(musvol, 20);
  EXPECT_EQ(Mix_Volume(5, -1), 64);
  EXPECT_EQ(Mix_VolumeMusic(-1), 20);
}

TEST_F(AudioMixerTest, PoolGrowsOneChannelAtATimeUpTo128AndShrinksOnHalt) {
  UseDriver("dummy");
  OpenMixer(8, 128);
  sample s = LoadLong();
  ASSERT_TRUE(s.loaded());
  for (int i = 0; i < 8; ++i) ASSERT_EQ(ASM_PlaySound(s, 0, 0, false, true), i);
  EXPECT_EQ(Mix_AllocateChannels(-1), 8);
  EXPECT_EQ(ASM_PlaySound(s, 0, 0, false, true), 8) << "the ninth sound";
  EXPECT_EQ(Mix_AllocateChannels(-1), 9);
  EXPECT_EQ(ASM_CurChannels(), 9);
  // Each start finds the pool full and adds one channel: at i = 9 the sound lands on channel 9 and
  // the pool becomes 10.
  for (int i = 9; i < 128; ++i) {
    ASSERT_EQ(ASM_PlaySound(s, 0, 0, false, true), i);
    ASSERT_EQ(Mix_AllocateChannels(-1), i + 1);
  }
  EXPECT_EQ(ASM_PlaySound(s, 0, 0, false, true), -1) << "the 129th sound is not played";
  EXPECT_EQ(Mix_Playing(-1), 128);

  ASM_HaltSound();
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_AllocateChannels(-1), 9);
  for (int c = 0; c < 128; ++c) ASSERT_FALSE(ASM_ChannelUsed(c));
  EXPECT_EQ(ASM_PlaySound(s, 0, 0, false, true), 0) << "the lowest free channel is taken";
  ASM_Uncache(s);
}

TEST_F(AudioMixerTest, WithoutOverlapANewStartReplacesEarlierOnesOfTheSameSample) {
  UseDriver("dummy");
  OpenMixer();
  sample a = LoadLong("a.wav");
  sample b = LoadLong("b.wav");
  const int first = ASM_PlaySound(a, 0, 0, false, true);
  const int second = ASM_PlaySound(a, 0, 0, false, true);
  const int other = ASM_PlaySound(b, 0, 0, false, true);
  ASSERT_EQ(Mix_Playing(-1), 3);

  // The last argument forbids overlap. Both earlier channels must be idle afterwards, so the new
  // start holds a channel of its own: three sounds, plus one, minus two leaves 2.
  const int replacing = ASM_PlaySound(a, 0, 0, false, false);
  ASSERT_GE(replacing, 0);
  EXPECT_FALSE(Mix_Playing(first));
  EXPECT_FALSE(Mix_Playing(second));
  EXPECT_FALSE(ASM_ChannelUsed(first)) << "the stop freed its channel";
  EXPECT_FALSE(ASM_ChannelUsed(second));
  EXPECT_TRUE(Mix_Playing(other)) << "another sample is left alone";
  EXPECT_TRUE(Mix_Playing(replacing));
  EXPECT_EQ(Mix_Playing(-1), 2);

  // The freed channels are reused next.
  EXPECT_EQ(ASM_PlaySound(b, 0, 0, false, true), first);
  ASM_Uncache(a);
  EXPECT_FALSE(Mix_Playing(replacing)) << "uncaching stops what plays the sample";
  ASM_Uncache(b);
}

TEST_F(AudioMixerTest, FinishedSoundsFreeTheirChannelOnTheAudioThread) {
  OpenMixer();
  // 300 frames fit inside one 512-frame buffer, so the sound is over almost at once.
  WriteWav8("beep.wav", SquareWave(60, 300));
  sample s = ASM_Cache("beep.wav", "beep");
  const int c = ASM_PlaySound(s, 0, 0, false, true);
  ASSERT_EQ(c, 0);
  EXPECT_TRUE(ASM_ChannelUsed(c));
  EXPECT_TRUE(WaitUntilDone(c));
  EXPECT_EQ(ASM_PlaySound(s, 0, 0, false, true), 0);
  ASM_Uncache(s);
}

TEST_F(AudioMixerTest, PlayedEffectIsHeardAndReverseStereoSwapsTheSides) {
  OpenMixer();
  WriteWav8("beep.wav", SquareWave(100, 4000));
  sample s = ASM_Cache("beep.wav", "beep");
  ASSERT_TRUE(s.loaded());
  const int c = ASM_PlaySound(s, 0, 0, false, true);
  ASSERT_GE(c, 0);
  Mix_SetPanning(c, 255, 100);
  ASSERT_TRUE(WaitUntilDone(c));
  // Two more buffers, 4096 bytes, keep the tail of the first sound clear of the mark.
  WaitForMixed(2 * kTestBuffer * 4);
  const std::size_t mark = MixedBytes();
  ASM_ReverseStereo(true);
  const int d = ASM_PlaySound(s, 0, 0, false, true);
  // SDL_mixer drops a channel's effects when its sound ends, so the pan has to be set again.
  Mix_SetPanning(d, 255, 100);
  ASSERT_TRUE(WaitUntilDone(d));
  WaitForMixed(2 * kTestBuffer * 4);
  ASM_Uncache(s);
  const MixOutput mix = CloseAndReadMix();

  const StereoPeak plain = PeakOf(mix, 0, mark);
  EXPECT_EQ(plain.left, 100 * 256);
  // A pan of 100 out of 255 leaves 25600 * 100 / 255 = 10039, and the margin of 64 takes up
  // rounding.
  EXPECT_NEAR(plain.right, 100 * 256 * 100 / 255, 64);
  const StereoPeak reversed = PeakOf(mix, mark, mix.countedEnd());
  EXPECT_NEAR(reversed.left, 100 * 256 * 100 / 255, 64);
  EXPECT_EQ(reversed.right, 100 * 256);
}

TEST_F(AudioMixerTest, MissingMusicFileFailsAndLeavesNoMusicPlaying) {
  if (!UseInstalledSoundFont()) GTEST_SKIP() << "no General MIDI soundfont installed";
  OpenMixer();
  WriteTinyMidi("music/tune.mid");
  // A tune must be playing first, or the failed start below could not show that it stops the old
  // one.
  ASSERT_TRUE(ASM_PlayMusic("music/tune.mid")) << Mix_GetError();
  EXPECT_TRUE(ASM_MusicPlaying());
  EXPECT_FALSE(ASM_PlayMusic("music/missing.mid"));
  EXPECT_FALSE(Mix_PlayingMusic()) << "the old stream was stopped first";
  EXPECT_FALSE(ASM_MusicPlaying());
}
