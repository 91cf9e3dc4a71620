/*
 * Checks the sound manager from its lookup tables through to the mixed output. A source's place
 * relative to the view becomes a step for each side in leftchannel and rightchannel, where 0 is
 * full volume and each step takes 16 off 255, and the tests follow those numbers into the peaks of
 * the recorded mix. The position table channelSoundPos is shared with the end-of-sound callback on
 * the audio thread, hence the lock around some reads. A driver or soundfont setting has to be in
 * place before StartSoundManager, since start-up acts on it.
 */
#include "audio/sound.h"

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "audio/audio_support.h"

namespace {
constexpr int kFull = 100 * 256;  // the loudest sample of the test tone in the output

// The peak expected for a panning volume out of 255: Scaled(143) is 25600 * 143 / 255 = 14356,
// with the fraction dropped.
int Scaled(int volume) { return kFull * volume / 255; }
}  // namespace

class AudioSoundTest : public AudioTest {
 protected:
  // The path is relative, so the file lands in the scratch folder the test runs in. The default
  // amplitude gives peaks of kFull.
  void WriteSound(soundnames sound, int frames, int amplitude = 100) {
    WriteWav8(std::string("sounds/") + soundFileNames[sound], SquareWave(amplitude, frames));
  }
};

TEST(AudioNames, TablesHaveTheGivenShape) {
  std::set<std::string> soundFiles(soundFileNames.begin(), soundFileNames.end());
  std::set<std::string> musicFiles(musicFileNames.begin(), musicFileNames.end());
  EXPECT_EQ(soundFiles.size(), 88u) << "one file per sound";
  EXPECT_EQ(musicFiles.size(), 25u);
  // These numbers index the file tables, so an entry added in the middle of the enum would shift
  // the later sounds to other files; 87 is the last of the 88 places.
  EXPECT_EQ(SND_PISTOL, 45);
  EXPECT_EQ(SND_WEAPON_UP, 87);
  EXPECT_EQ(MUS_VICTORY, 20);
  EXPECT_EQ(MUS_MENU, 23);
  EXPECT_EQ(MUS_TRACK24, 24);
  EXPECT_EQ(songs[0], 15);
  EXPECT_EQ(songs[19], 6);
  EXPECT_EQ(songs[40], 10) << "the special level";
  EXPECT_EQ(songs[51], 10);
  for (std::uint8_t song : songs) {
    EXPECT_LT(song, LASTMUSIC);
    EXPECT_NE(song, MUS_TRACK16) << "no level plays track 16";
    EXPECT_NE(song, MUS_TITLE);
  }
}

// One source position and the steps it must give. A larger step is quieter, so a source 3 tiles to
// the right gives 7 on the left and 0 on the right.
struct LocCase {
  const char* what;
  int sinv, cosv;       // view direction
  std::int32_t dx, dy;  // source relative to the view
  int left, right;
};

// Facing east the right-hand side is +y, facing north it is +x. Half a tile to the left must floor
// to side -1, not 0: at depth 3 that gives 1 and 2, where straight ahead gives 2 and 1.
TEST(AudioSoundLoc, BalanceFollowsDepthAndSide) {
  const LocCase cases[] = {
      {"ahead at 1 tile", 0, kTile, kTile, 0, 0, 0},
      {"3 tiles right at depth 0", 0, kTile, 0, 3 * kTile, 7, 0},
      {"3 tiles left at depth 0", 0, kTile, 0, -3 * kTile, 0, 7},
      {"behind counts as ahead", 0, kTile, -3 * kTile, 0, 2, 1},
      {"half a tile left floors to side -1", 0, kTile, 3 * kTile, -kTile / 2, 1, 2},
      {"far right clamps to column 29", 0, kTile, 0, 40 * kTile, 8, 8},
      {"20 tiles ahead", 0, kTile, 20 * kTile, 0, 8, 8},
      {"20 tiles behind", 0, kTile, -20 * kTile, 0, 8, 8},
      {"20 tiles to the side", 0, kTile, 0, -20 * kTile, 8, 8},
      {"facing north, source north", kTile, 0, 0, -3 * kTile, 2, 1},
      {"facing north, source east is on the right", kTile, 0, 3 * kTile, 0, 7, 0},
      {"facing west, source south is on the left", 0, -kTile, 0, 3 * kTile, 0, 7},
  };
  for (const LocCase& c : cases) {
    // The view stands in the middle of a tile away from the origin, so a result that forgot to
    // subtract viewx and viewy would come out wrong.
    viewx = 10 * kTile + 0x8000;
    viewy = 20 * kTile + 0x8000;
    viewsin = c.sinv;
    viewcos = c.cosv;
    SetSoundLoc(viewx + c.dx, viewy + c.dy);
    EXPECT_EQ(leftchannel, c.left) << c.what;
    EXPECT_EQ(rightchannel, c.right) << c.what;
  }
  // The view variables are globals that outlive this test. Tests that play from viewy + 3 * kTile
  // expect the right side, which is so when facing east.
  viewsin = 0;
  viewcos = kTile;
}

TEST(AudioSoundLoc, TablesHoldTheGivenValues) {
  EXPECT_EQ(righttable[0][14], 0);
  EXPECT_EQ(righttable[0][21], 5);
  EXPECT_EQ(righttable[7][15], 6);
  EXPECT_EQ(lefttable[0][8], 5);
  EXPECT_EQ(lefttable[4][13], 2);
  EXPECT_EQ(lefttable[7][16], 7);
  for (int row = 0; row < 15; ++row)
    for (int col = 0; col < 30; ++col) {
      ASSERT_LE(lefttable[row][col], 8);
      ASSERT_LE(righttable[row][col], 8);
      // No entry exceeds 8, so a sum of 16 means 8 and 8: from row 8 on, a sound no longer leans
      // to either side.
      if (row >= 8) {
        ASSERT_EQ(lefttable[row][col] + righttable[row][col], 16);
      }
    }
}

TEST_F(AudioSoundTest, NoSoundLeavesTheDeviceClosed) {
  nosound = true;
  SD_Startup();
  EXPECT_FALSE(ASM_IsOpen());
  EXPECT_EQ(SD_PlaySound(SND_PISTOL, true), -1);
  SD_StartMusic(MUS_MENU);
  UpdateSoundLoc();
  SD_StopSound();
}

TEST_F(AudioSoundTest, DeviceThatCannotOpenEndsWithTheExactMessage) {
  UseDriver("no-such-driver");
  // Start-up reports the first failure on stdout and retries with defaults; it quits when that
  // fails too, so both texts are checked.
  testing::internal::CaptureStdout();
  EXPECT_QUITS_WITH(SD_Startup(), 1,
                    "SD_Startup: Unable to open audio device with defaults.\n"
                    "            Try closing any other applications that might\n"
                    "            be using the audio driver and try again, or\n"
                    "            start the program with the '--nosound' switch.");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("SD_Startup: Unable to open audio device. Trying defaults.\n"), std::string::npos);
  EXPECT_FALSE(ASM_IsOpen());
}

TEST_F(AudioSoundTest, CachingLoadsWhatIsThereAndSkipsWhatIsNot) {
  StartSoundManager();
  EXPECT_EQ(Mix_AllocateChannels(-1), 8);
  WriteSound(SND_PISTOL, 500);
  WriteSound(SND_DOOR_OPEN, 500);
  // Valid numbers run from 0 to 87, so 88 is the first one past the end.
  EXPECT_FALSE(CA_CacheAudioChunk(88));
  EXPECT_FALSE(CA_CacheAudioChunk(-1));
  EXPECT_TRUE(CA_CacheAudioChunk(SND_SHOTGUN)) << "a missing file still reports true";
  EXPECT_FALSE(ASM_Audiosegs[SND_SHOTGUN].loaded());
  CA_LoadAllSounds();
  int loaded = 0;
  for (const sample& s : ASM_Audiosegs) loaded += s.loaded();
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(ASM_Audiosegs[SND_PISTOL].name, "pistol.wav");
  EXPECT_EQ(SD_PlaySound(SND_SHOTGUN, true), -1) << "not loaded";
  EXPECT_EQ(SD_PlaySound(SND_DOOR_OPEN, true), 0);
  SD_Shutdown();
  EXPECT_FALSE(ASM_Audiosegs[SND_PISTOL].loaded());
  EXPECT_FALSE(ASM_IsOpen());
}

TEST_F(AudioSoundTest, PositionedSoundsComeOutWithTheTablesBalance) {
  StartSoundManager();
  WriteSound(SND_DOOR_OPEN, 4000);
  CA_LoadAllSounds();

  // The tables give 7 and 0 here, so the left side drops to 255 - 16 * 7 = 143.
  PlaySoundLocGlobal(SND_DOOR_OPEN, viewx, viewy + 3 * kTile);  // 3 tiles right at depth 0
  ASSERT_TRUE(WaitUntilDone(0));
  // The mark falls after one sound has ended and before the next starts, so each window holds a
  // single sound.
  const std::size_t firstEnd = MixedBytes();
  // Beyond the tables' depth both steps are 8: 255 - 16 * 8 = 127, quieter but still heard.
  PlaySoundLocGlobal(SND_DOOR_OPEN, viewx - 20 * kTile, viewy + 5 * kTile);  // far away
  ASSERT_TRUE(WaitUntilDone(0));
  const std::size_t secondEnd = MixedBytes();
  // No position is given, so the balance of the far sound before it must not carry over.
  const int plain = SD_PlaySound(SND_DOOR_OPEN, true);
  ASSERT_TRUE(WaitUntilDone(plain));
  WaitForMixed(2 * kTestBuffer * 4);
  const MixOutput mix = CloseAndReadMix();

  const StereoPeak right = PeakOf(mix, 0, firstEnd);
  EXPECT_EQ(right.right, kFull);
  EXPECT_NEAR(right.left, Scaled(143), 64) << "255 to 143";
  const StereoPeak far = PeakOf(mix, firstEnd, secondEnd);
  EXPECT_NEAR(far.left, Scaled(127), 64);
  EXPECT_NEAR(far.right, Scaled(127), 64);
  const StereoPeak centre = PeakOf(mix, secondEnd, mix.countedEnd());
  EXPECT_EQ(centre.left, kFull) << "an unpositioned sound is full on both sides";
  EXPECT_EQ(centre.right, kFull);
}

TEST_F(AudioSoundTest, TurningWhileASoundPlaysMovesItsBalanceAtOnce) {
  StartSoundManager();
  WriteSound(SND_DOOR_CLOSE, kTestRate * 4);
  CA_LoadAllSounds();
  PlaySoundLocGlobal(SND_DOOR_CLOSE, viewx, viewy + 3 * kTile);
  EXPECT_TRUE(channelSoundPos[0].valid);
  WaitForMixed(4 * kTestBuffer * 4);
  std::size_t turnedAt = 0;
  {
    // Nothing is mixed while the lock is held, so the mark splits the output exactly.
    ASM_AudioLock lock;
    viewcos = -kTile;  // now facing west: the source is on the left
    UpdateSoundLoc();
    // MixedBytes takes the audio lock again while it is already held here, so the lock has to nest
    // within one thread.
    turnedAt = MixedBytes();
  }
  WaitForMixed(2 * kTestBuffer * 4);
  SD_StopSound();
  EXPECT_FALSE(channelSoundPos[0].valid) << "stopping clears the position";
  const MixOutput mix = CloseAndReadMix();

  const StereoPeak before = PeakOf(mix, 0, turnedAt);
  EXPECT_EQ(before.right, kFull);
  EXPECT_NEAR(before.left, Scaled(143), 64);
  // The window is one buffer, 512 * 4 = 2048 bytes, so a balance that arrived a buffer late would
  // show the old peaks. Facing west turns the steps 7 and 0 into 0 and 7.
  const StereoPeak nextBuffer = PeakOf(mix, turnedAt, turnedAt + kTestBuffer * 4);
  EXPECT_EQ(nextBuffer.left, kFull);
  EXPECT_NEAR(nextBuffer.right, Scaled(143), 64);
}

TEST_F(AudioSoundTest, FinishedPositionedSoundClearsItsEntry) {
  StartSoundManager();
  WriteSound(SND_HOOF, 300);
  CA_LoadAllSounds();
  PlaySoundLocGlobal(SND_HOOF, viewx + kTile, viewy);
  ASSERT_TRUE(WaitUntilDone(0));
  // SDL_mixer runs the end-of-sound callback with the audio locked, so taking the lock lets a
  // callback still at work finish before the entry is read.
  ASM_AudioLock lock;
  EXPECT_FALSE(channelSoundPos[0].valid);
}

TEST_F(AudioSoundTest, SoundOffPlaysAndPositionsNothing) {
  UseDriver("dummy");
  StartSoundManager();
  WriteSound(SND_PISTOL, kTestRate * 10);
  CA_LoadAllSounds();
  const int playing = SD_PlaySound(SND_PISTOL, true);
  ASSERT_EQ(playing, 0);
  EXPECT_TRUE(SD_SetSoundMode(sdm_Off));
  EXPECT_FALSE(SD_SndIsOn());
  EXPECT_FALSE(Mix_Playing(playing)) << "switching off stops what plays";
  EXPECT_EQ(SD_PlaySound(SND_PISTOL, true), -1);
  // With effects off no position may be left behind, or UpdateSoundLoc would go on panning a
  // channel that never got this sound.
  PlaySoundLocGlobal(SND_PISTOL, viewx, viewy + 3 * kTile);
  EXPECT_EQ(Mix_Playing(-1), 0);
  for (const SoundPosition& p : channelSoundPos) ASSERT_FALSE(p.valid);
  EXPECT_TRUE(SD_MusIsOn()) << "music is independent of the effects";
  SD_SetSoundMode(static_cast<SDMode>(5));
  EXPECT_EQ(SoundMode, sdm_On);
  EXPECT_EQ(SD_PlaySound(SND_PISTOL, true), 0);
}

TEST_F(AudioSoundTest, WhenEveryChannelIsBusyAPositionedSoundIsNotRecorded) {
  UseDriver("dummy");
  StartSoundManager();
  WriteSound(SND_PISTOL, kTestRate * 10);
  CA_LoadAllSounds();
  for (int i = 0; i < 128; ++i) ASSERT_EQ(SD_PlaySound(SND_PISTOL, true), i);
  // The start gets -1 instead of a channel here, and -1 must not be used as an index into
  // channelSoundPos.
  PlaySoundLocGlobal(SND_PISTOL, viewx, viewy + kTile);
  for (const SoundPosition& p : channelSoundPos) ASSERT_FALSE(p.valid);
  EXPECT_EQ(Mix_Playing(-1), 128);
}

TEST_F(AudioSoundTest, UnpositionedStartOnAChannelForgetsItsOldPosition) {
  UseDriver("dummy");
  StartSoundManager();
  WriteSound(SND_PISTOL, kTestRate * 10);
  WriteSound(SND_SAW_IDLE, kTestRate * 10);
  CA_LoadAllSounds();
  PlaySoundLocGlobal(SND_PISTOL, viewx, viewy + kTile);
  EXPECT_TRUE(channelSoundPos[0].valid);
  // The chainsaw's idle sound replaces itself; a start without a position is centred.
  EXPECT_EQ(SD_PlaySound(SND_SAW_IDLE, false), 1);
  // The new start takes its channel before the old one is stopped, which is why it lands on 2 and
  // not on 1 again.
  EXPECT_EQ(SD_PlaySound(SND_SAW_IDLE, false), 2);
  EXPECT_FALSE(Mix_Playing(1));
  EXPECT_FALSE(channelSoundPos[1].valid);
  EXPECT_FALSE(channelSoundPos[2].valid);
}

// Music needs a soundfont; these tests skip on a machine without one.
class AudioMusicTest : public AudioSoundTest {
 protected:
  // The base set-up chooses the disk driver, so the switch to dummy comes after it. With
  // SDL_SOUNDFONTS unset, start-up has to find a soundfont from its own candidates. A skip here
  // keeps the test body from running.
  void SetUp() override {
    AudioSoundTest::SetUp();
    UseDriver("dummy");
    unsetenv("SDL_SOUNDFONTS");
    StartSoundManager();
    if (!SD_MusicAvailable()) GTEST_SKIP() << "no General MIDI soundfont installed";
  }
};

TEST_F(AudioMusicTest, TracksPlayFromTheMusicFolderAndBadNumbersAreIgnored) {
  ASSERT_NE(Mix_GetSoundFonts(), nullptr);
  EXPECT_EQ(Mix_GetSoundFonts(), SD_ChooseSoundFont(nullptr, SD_SoundFontCandidates()))
      << "start-up told the mixer the installed soundfont it chose";
  WriteTinyMidi("music/track03.mid");
  SD_StartMusic(MUS_TRACK03);
  ASSERT_TRUE(ASM_MusicPlaying());
  // Numbers out of range are turned away before the current tune is touched, whereas a valid
  // number whose file is missing, as at the end of this test, does stop it.
  SD_StartMusic(25);
  SD_StartMusic(-1);
  EXPECT_TRUE(ASM_MusicPlaying()) << "numbers past 24 change nothing";

  SD_MusicOff();
  EXPECT_TRUE(Mix_PausedMusic());
  SD_MusicOn();
  EXPECT_FALSE(Mix_PausedMusic());
  SD_SetMusicMode(smm_Off);
  EXPECT_TRUE(Mix_PausedMusic());
  SD_MusicOn();
  EXPECT_TRUE(Mix_PausedMusic()) << "music mode off keeps it paused";
  // Turning the mode back on resumes the tune by itself, without another SD_MusicOn.
  SD_SetMusicMode(smm_On);
  EXPECT_FALSE(Mix_PausedMusic());

  SD_StartMusic(MUS_MENU);  // no such file
  EXPECT_FALSE(ASM_MusicPlaying());
}

TEST_F(AudioSoundTest, WithoutASoundFontTheGameSaysSoOnceAndPlaysNoMusic) {
  UseDriver("dummy");
  unsetenv("SDL_SOUNDFONTS");
  // The candidate list is handed out by reference, so a copy is kept and put back after both
  // start-ups.
  const std::vector<std::string> saved = SD_SoundFontCandidates();
  SD_SoundFontCandidates() = {(scratch_->path() / "none.sf2").string()};
  testing::internal::CaptureStdout();
  StartSoundManager();
  SD_Shutdown();
  StartSoundManager();
  const std::string out = testing::internal::GetCapturedStdout();
  SD_SoundFontCandidates() = saved;
  EXPECT_FALSE(SD_MusicAvailable());
  const std::string message =
      "No General MIDI soundfont found: playing without music (install timgm6mb-soundfont or set "
      "SDL_SOUNDFONTS).\n";
  EXPECT_EQ(out, message) << "said once";
  // The tune exists, so its absence cannot be what keeps the music silent.
  WriteTinyMidi("music/menu.mid");
  SD_StartMusic(MUS_MENU);
  EXPECT_FALSE(ASM_MusicPlaying());
}

TEST_F(AudioSoundTest, TheSoundFontIsThePlayersExistingFilesElseTheFirstInstalledOne) {
  const std::string dir = scratch_->path().string();
  // Two bytes each are enough, because the choice does not look inside the files.
  for (const char* name : {"mine.sf2", "also.sf3", "small.sf2", "large.sf2"})
    std::ofstream(dir + "/" + name) << "sf";
  const std::vector<std::string> installed = {dir + "/absent.sf2", dir + "/small.sf2", dir + "/large.sf2"};
  struct Case {
    const char* player;
    std::string chosen;
  };
  const std::string mine = dir + "/mine.sf2";
  // An unset, empty or missing choice falls back to the installed list. Its first entry does not
  // exist, so the second, small.sf2, is taken.
  const Case cases[] = {
      {nullptr, dir + "/small.sf2"},
      {"", dir + "/small.sf2"},
      {"/nowhere/gone.sf2", dir + "/small.sf2"},
      {"gone.sf2", dir + "/small.sf2"},
      {"mine.sf2", "mine.sf2"},  // relative to the folder the game was started in, this one
      {mine.c_str(), mine},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SD_ChooseSoundFont(c.player, installed), c.chosen) << (c.player ? c.player : "(unset)");
  // Both ; and : separate entries. The missing file is dropped and the rest are joined with : in
  // the player's order.
  const std::string list = dir + "/mine.sf2;/nowhere/gone.sf2:" + dir + "/also.sf3";
  EXPECT_EQ(SD_ChooseSoundFont(list.c_str(), installed), dir + "/mine.sf2:" + dir + "/also.sf3");
  EXPECT_EQ(SD_ChooseSoundFont(nullptr, {dir + "/absent.sf2"}), "");

  // Start-up hands the choice to the mixer, whatever its own default would be.
  UseDriver("dummy");
  setenv("SDL_SOUNDFONTS", (dir + "/mine.sf2").c_str(), 1);
  StartSoundManager();
  EXPECT_TRUE(SD_MusicAvailable());
  ASSERT_NE(Mix_GetSoundFonts(), nullptr);
  EXPECT_EQ(std::string(Mix_GetSoundFonts()), dir + "/mine.sf2");
}

// Thousands of short effects end on the audio thread while the game thread starts, positions,
// turns and stops them. Run under ThreadSanitizer by scripts/test-tsan.sh.
namespace {
std::atomic<int> finishedOnAudioThread{0};
// Set before the callback is installed and not changed while it runs, so the audio thread can read
// it without a lock.
std::thread::id gameThread;
// Stopping a sound runs this callback on the stopping thread, so the ids are compared to count
// just the ends on the audio thread. It must pass the call on to SD_ChannelDone, or finished
// channels would stay marked as used.
void CountingChannelDone(int channel) {
  if (std::this_thread::get_id() != gameThread) finishedOnAudioThread.fetch_add(1);
  SD_ChannelDone(channel);
}
}  // namespace

TEST_F(AudioSoundTest, StressShortEffectsEndingOnTheAudioThread) {
  // With no delay and nothing stored, buffers are mixed as fast as the audio thread can go.
  UseDriver("disk", "/dev/null", 0);
  StartSoundManager();
  const soundnames effects[] = {SND_PISTOL, SND_HOOF, SND_DOOR_OPEN, SND_PLASMA};
  // The lengths are 60, 150, 240 and 330 frames, all shorter than one 512-frame buffer.
  for (int i = 0; i < 4; ++i) WriteSound(effects[i], 60 + 90 * i, 40);
  CA_LoadAllSounds();
  gameThread = std::this_thread::get_id();
  finishedOnAudioThread = 0;
  // SDL_mixer keeps a single callback of this kind, so this one replaces the sound manager's and
  // has to be set after start-up.
  Mix_ChannelFinished(CountingChannelDone);

  std::uint32_t rng = 12345;
  // The high half is used because the low bits of such a generator repeat after very few steps;
  // the lowest one simply alternates.
  auto next = [&rng] { return rng = rng * 1103515245u + 12345u, rng >> 16; };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The deadline keeps a stalled audio thread from hanging the test; running into it shows up
  // below as a count under 3000.
  for (int i = 0; finishedOnAudioThread < 3000 && std::chrono::steady_clock::now() < deadline; ++i) {
    const std::int32_t x = viewx + static_cast<std::int32_t>(next() % (40 * kTile)) - 20 * kTile;
    const std::int32_t y = viewy + static_cast<std::int32_t>(next() % (40 * kTile)) - 20 * kTile;
    // About one start in four forbids overlap, so the game thread stops earlier sounds of that
    // sample while the audio thread may be ending them.
    PlaySoundLocGlobal(effects[next() % 4], x, y, next() % 4 != 0);
    if (i % 3 == 0) SD_PlaySound(effects[next() % 4], true);
    if (i % 5 == 0) {
      const bool west = (i / 5) % 2;
      viewcos = west ? -kTile : kTile;
    }
    UpdateSoundLoc();
    if (i % 997 == 0) SD_StopSound();
    if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_GE(finishedOnAudioThread.load(), 3000);
  SD_StopSound();
  // Whichever thread ended a sound, its channel must be free by now; a mark left behind would
  // shrink the usable pool for good.
  for (int c = 0; c < ASM_MAXCHANNELS; ++c) ASSERT_FALSE(ASM_ChannelUsed(c));
  ASM_AudioLock lock;
  for (const SoundPosition& p : channelSoundPos) ASSERT_FALSE(p.valid);
}
