/*
 * Checks the 728-byte configuration file against the global settings it carries. ConfigBytes turns
 * the globals into bytes and ApplyConfig turns bytes back into globals; WriteConfig and ReadConfig
 * do the same through a real file. Most tests change some bytes or globals, load, and compare the
 * globals afterwards. Because these are shared by the whole program, the fixtures reset them
 * around the tests. The last test follows the sound settings on into the mixed audio.
 */
#include "shell/config.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "audio/audio_support.h"
#include "audio/mixer.h"
#include "audio/sound.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menus/highscores.h"
#include "shell/config_support.h"
#include "shell/gameloop.h"
#include "support/fixtures.h"
#include "view/geometry.h"

namespace fs = std::filesystem;

namespace {
// Low byte first: the file's opening bytes 0xFA, 0xFE read as 0xFEFA. Going past the end throws.
int U16At(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
// The inverse of I32At. The value is made unsigned before shifting so that negative numbers give
// their two's complement bytes: -4 is stored as FC FF FF FF.
void PutI32(Bytes& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    b.at(at + i) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Puts every value the file carries back to what a fresh start has.
void ResetConfigValues() {
  // An empty file loads the defaults but leaves scores and key bindings as they are, hence the two
  // separate resets after it.
  ApplyConfig({});
  ResetControlBindings();
  ResetHighScores();
}

// Every value the file carries set to something other than its default.
void SetDistinctValues() {
  for (int i = 0; i < MaxScores; ++i) {
    HighScore& s = Scores[i];
    // Clears the whole field so that nothing of an earlier, longer name remains behind the new
    // terminator.
    std::memset(s.name, 0, sizeof s.name);
    std::snprintf(s.name, sizeof s.name, "Player %d", i);
    s.score = 1000 * i + 7;
    s.completed = static_cast<std::uint16_t>(i + 1);
    s.episode = static_cast<std::uint16_t>(i % 4);
  }
  SD_SetSoundMode(sdm_Off);
  SD_SetMusicMode(smm_Off);
  mouseenabled = false;
  // Off is also what a load gives when no joystick is present, so a value of true would not
  // survive the round trip.
  joystickenabled = false;
  dirscan = {SDLK_w, SDLK_d, SDLK_s, SDLK_a};
  for (int i = 0; i < NUMBUTTONS; ++i) buttonscan[i] = 100 + i;
  buttonmouse = {3, 2, 1, -1};
  // Runs from -1 to 17 and then starts again, so the last entry, 31, becomes 12 - 1 = 11.
  for (int i = 0; i < 32; ++i) buttonjoy[i] = i % 19 - 1;
  viewsize = 21;
  mouseadjustment = 3;
  soundvol = 37;
  musicvol = 64;
  reversestereo = true;
  optionstate = {0, AFTERDEATH_LOADSAVE};
}

// Pretends that a mouse is present, because loading forces the mouse setting off when there is
// none. The real state is kept and put back.
class ConfigTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    previousMouse_ = MousePresent;
    MousePresent = true;
    ResetConfigValues();
  }
  void TearDown() override {
    // Goes before the reset, so that the defaults are loaded under the real mouse state rather
    // than the pretended one.
    MousePresent = previousMouse_;
    ResetConfigValues();
    EngineTest::TearDown();
  }
  bool previousMouse_ = false;
};

// Fixes the layout byte by byte, so that a moved or resized field fails here even if writing and
// reading still agree with each other. The second half then loads the same bytes and compares both
// the new bytes and the globals.
TEST_F(ConfigTest, EveryValueLiesAtItsOffsetAndReadsBack) {
  SetDistinctValues();
  const Bytes bytes = ConfigBytes();
  // Has to stop the test on a mismatch, since the unchecked indexing below relies on this size.
  ASSERT_EQ(bytes.size(), 728u);
  EXPECT_EQ(U16At(bytes, 0), 0xFEFA);
  for (int i = 0; i < MaxScores; ++i) {
    // The score records follow the two magic bytes, 66 bytes each: 58 for the name, 4 for the
    // score, and 2 each for completed and episode. Seven of them end at 2 + 462 = 464, where the
    // sound mode starts.
    const std::size_t at = 2 + 66 * i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[at])), "Player " + std::to_string(i));
    EXPECT_EQ(I32At(bytes, at + 58), 1000 * i + 7);
    EXPECT_EQ(U16At(bytes, at + 62), i + 1);
    EXPECT_EQ(U16At(bytes, at + 64), i % 4);
  }
  EXPECT_EQ(I32At(bytes, 464), 0);
  EXPECT_EQ(I32At(bytes, 468), 0);
  EXPECT_EQ(bytes[472], 0);
  EXPECT_EQ(bytes[473], 0);
  // Six unused bytes bring the next 32-bit values to offset 480; they are written as zero.
  for (std::size_t at = 474; at < 480; ++at) EXPECT_EQ(bytes[at], 0) << at;
  const int dirs[4] = {SDLK_w, SDLK_d, SDLK_s, SDLK_a};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(I32At(bytes, 480 + 4 * i), dirs[i]);
  for (int i = 0; i < NUMBUTTONS; ++i) EXPECT_EQ(I32At(bytes, 496 + 4 * i), 100 + i);
  const int mouse[4] = {3, 2, 1, -1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(I32At(bytes, 568 + 4 * i), mouse[i]);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(I32At(bytes, 584 + 4 * i), i % 19 - 1);
  EXPECT_EQ(I32At(bytes, 712), 21);
  EXPECT_EQ(I32At(bytes, 716), 3);
  EXPECT_EQ(bytes[720], 37);
  EXPECT_EQ(bytes[721], 64);
  EXPECT_EQ(bytes[722], 1);
  EXPECT_EQ(bytes[723], 0);
  EXPECT_EQ(I32At(bytes, 724), AFTERDEATH_LOADSAVE);

  ResetConfigValues();
  // Proves that the reset really changed the globals; otherwise the comparison after loading would
  // pass even if ApplyConfig did nothing.
  ASSERT_NE(ConfigBytes(), bytes);
  ApplyConfig(bytes);
  EXPECT_EQ(ConfigBytes(), bytes);
  EXPECT_STREQ(Scores[6].name, "Player 6");
  EXPECT_EQ(std::int32_t{Scores[6].score}, 6007);
  EXPECT_EQ(SoundMode, sdm_Off);
  EXPECT_EQ(MusicMode, smm_Off);
  EXPECT_FALSE(mouseenabled);
  EXPECT_EQ(buttonjoy[31], 11);
  EXPECT_EQ(viewsize, 21);
  EXPECT_EQ(mouseadjustment, 3);
  EXPECT_EQ(soundvol, 37);
  EXPECT_EQ(musicvol, 64);
  EXPECT_TRUE(reversestereo);
  EXPECT_EQ(optionstate.autosave, 0);
  EXPECT_EQ(std::int32_t{optionstate.afterdeath}, AFTERDEATH_LOADSAVE);
}

// Each case plants one value in an otherwise default file. Numbers are pulled to the nearest limit
// (view size 20 to 22, mouse sensitivity 0 to 9, volumes up to 100), and any non-zero flag or mode
// counts as on.
TEST_F(ConfigTest, ValuesOutOfRangeAreCorrectedWhenRead) {
  struct Case {
    const char* what;
    std::size_t offset;
    int size;  // 1 or 4 bytes
    std::int32_t stored;
    std::function<int()> loaded;
    int expected;
  };
  const Case cases[] = {
      {"viewsize too big", 712, 4, 25, [] { return viewsize; }, 22},
      {"viewsize too small", 712, 4, 3, [] { return viewsize; }, 20},
      {"viewsize in range", 712, 4, 21, [] { return viewsize; }, 21},
      {"mouse sensitivity negative", 716, 4, -4, [] { return mouseadjustment; }, 0},
      {"mouse sensitivity too big", 716, 4, 12, [] { return mouseadjustment; }, 9},
      {"sound volume", 720, 1, 200, [] { return int{soundvol}; }, 100},
      {"music volume", 721, 1, 101, [] { return int{musicvol}; }, 100},
      {"mouse flag any non-zero", 472, 1, 9, [] { return int{mouseenabled}; }, 1},
      {"joystick without a joystick", 473, 1, 1, [] { return int{joystickenabled}; }, 0},
      {"reverse stereo any non-zero", 722, 1, 2, [] { return int{reversestereo}; }, 1},
      {"sound mode any non-zero", 464, 4, 7, [] { return int{SoundMode}; }, sdm_On},
      {"music mode off", 468, 4, 0, [] { return int{MusicMode}; }, smm_Off},
  };
  const Bytes base = ConfigBytes();
  for (const Case& c : cases) {
    // A fresh copy each time, so that a case sees its own change and not those of the cases before
    // it.
    Bytes file = base;
    if (c.size == 4)
      PutI32(file, c.offset, c.stored);
    else
      file[c.offset] = static_cast<std::uint8_t>(c.stored);
    ApplyConfig(file);
    EXPECT_EQ(c.loaded(), c.expected) << c.what;
    ResetConfigValues();
  }
  // The base file has the mouse switched on, so the missing device alone turns it off here.
  // TearDown restores the flag.
  MousePresent = false;
  ApplyConfig(base);
  EXPECT_FALSE(mouseenabled) << "no mouse present";
}

TEST_F(ConfigTest, HighScoreNamesThatFillTheirFieldAreCut) {
  Bytes file = ConfigBytes();
  // Fills all 58 bytes of the first name and leaves no terminator. Loading must keep 57 letters
  // and end the string itself, and the score right behind the field must come through unchanged.
  std::memset(&file[2], 'x', 58);
  ApplyConfig(file);
  EXPECT_EQ(std::string(Scores[0].name), std::string(57, 'x'));
  EXPECT_EQ(std::int32_t{Scores[0].score}, std::int32_t{BuiltInScores[0].score});
}

TEST_F(ConfigTest, AForeignOrMissingFileGivesTheDefaultsAndKeepsScoresAndBindings) {
  SetDistinctValues();
  // Taken while the distinct values are set, so a loader that ignored the wrong magic number would
  // show a view size of 21 instead of the default 20.
  Bytes foreign = ConfigBytes();
  foreign[0] = 0xFE;  // 0xFAFE: the magic number's bytes swapped
  foreign[1] = 0xFA;
  // A wrong magic number, no bytes at all, and a single byte that is too short to hold the number
  // must all be treated alike.
  for (const Bytes& file : {foreign, Bytes{}, Bytes{0xFA}}) {
    // Needed in every round, as the previous load has already put the defaults in place and the
    // checks would otherwise prove nothing.
    SetDistinctValues();
    ApplyConfig(file);
    EXPECT_TRUE(mouseenabled);
    EXPECT_FALSE(joystickenabled);
    EXPECT_EQ(viewsize, 20);
    EXPECT_EQ(mouseadjustment, 8);
    EXPECT_EQ(soundvol, 100);
    EXPECT_EQ(musicvol, 100);
    EXPECT_FALSE(reversestereo);
    EXPECT_EQ(optionstate.autosave, 1);
    EXPECT_EQ(std::int32_t{optionstate.afterdeath}, AFTERDEATH_ASK);
    EXPECT_EQ(SoundMode, sdm_On);
    EXPECT_EQ(MusicMode, smm_On);
    // Not in the defaults: what is in memory stays.
    EXPECT_STREQ(Scores[0].name, "Player 0");
    EXPECT_EQ(buttonscan[0], 100);
  }
}

TEST_F(ConfigTest, AShortFileGivesWhatItHoldsAndDefaultsForTheRest) {
  SetDistinctValues();
  const Bytes full = ConfigBytes();
  // Each probe: where its value ends in the file, whether it holds the file's value.
  struct Probe {
    // The end is the offset just past the value, so a file holds the value when its length is at
    // least that.
    const char* what;
    std::size_t end;
    std::function<bool()> fromFile;
  };
  // A score record counts as one unit: its score ends at byte 64, but the probe ends at 68 because
  // a record with its last bytes missing is not taken at all.
  const Probe probes[] = {
      {"first score", 2 + 66, [] { return Scores[0].score == 7; }},
      {"last score", 464, [] { return Scores[6].score == 6007; }},
      {"sound mode", 468, [] { return SoundMode == sdm_Off; }},
      {"music mode", 472, [] { return MusicMode == smm_Off; }},
      {"mouse", 473, [] { return !mouseenabled; }},
      {"first direction key", 484, [] { return dirscan[0] == SDLK_w; }},
      {"last button key", 568, [] { return buttonscan[17] == 117; }},
      {"last joystick button", 712, [] { return buttonjoy[31] == 11; }},
      {"view size", 716, [] { return viewsize == 21; }},
      {"mouse sensitivity", 720, [] { return mouseadjustment == 3; }},
      {"sound volume", 721, [] { return soundvol == 37; }},
      {"music volume", 722, [] { return musicvol == 64; }},
      {"reverse stereo", 723, [] { return reversestereo; }},
      {"autosave", 724, [] { return optionstate.autosave == 0; }},
      {"after-death mode", 728, [] { return optionstate.afterdeath == AFTERDEATH_LOADSAVE; }},
  };
  // The lengths fall both inside values and exactly on their ends. With 714 bytes the last
  // joystick button (end 712) comes from the file, while the view size (end 716) is cut in half
  // and keeps its default; 716 bytes is the first length that gives it.
  for (std::size_t length :
       {2u, 67u, 68u, 466u, 470u, 472u, 479u, 483u, 600u, 714u, 715u, 716u, 721u, 726u}) {
    ResetConfigValues();
    ApplyConfig(ByteSpan(full).first(length));
    for (const Probe& p : probes)
      EXPECT_EQ(p.fromFile(), p.end <= length) << p.what << " in " << length << " bytes";
  }
  ResetConfigValues();
  Bytes longer = full;
  longer.resize(900, 0xEE);
  ApplyConfig(longer);
  EXPECT_EQ(ConfigBytes(), full) << "bytes past the layout are ignored";
}

// For example 50 gives 64, and 37 gives 47 from 47.36. Settings above 100 stay at 128, where the
// plain formula would make 256 of 200.
TEST_F(ConfigTest, MixerVolumesAreTheSettingTimes128Over100Truncated) {
  for (int v = 0; v <= 100; ++v)
    EXPECT_EQ(MixerVolume(static_cast<std::uint8_t>(v)), static_cast<int>(v * 1.28)) << v;
  EXPECT_EQ(MixerVolume(200), 128);
}

// The file in the configuration directory, through the real file functions.
class ConfigFileTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    scratch_ = std::make_unique<ScratchDir>();
    std::strcpy(configname, "config.kzt");
    // The directory already ends in a slash, and ConfigDirPath puts another before the name, which
    // gives the doubled slash tested further down.
    std::strcpy(configdir, "cfg/");
    fs::create_directory("cfg");
  }
  void TearDown() override {
    scratch_.reset();
    ConfigTest::TearDown();
  }
  std::unique_ptr<ScratchDir> scratch_;
  const fs::path file_ = "cfg/config.kzt";
};

// ASK is also the default, so that round could not tell a loaded mode from a reset one; the
// autosave value, 0 against a default of 1, shows that the file was read.
TEST_F(ConfigFileTest, TheAfterDeathModeSurvivesARestart) {
  for (std::int32_t mode : {AFTERDEATH_RESTART, AFTERDEATH_ASK, AFTERDEATH_LOADSAVE}) {
    optionstate = {0, mode};
    WriteConfig();
    ResetConfigValues();
    ReadConfig();
    EXPECT_EQ(std::int32_t{optionstate.afterdeath}, mode);
    EXPECT_EQ(optionstate.autosave, 0);
  }
  EXPECT_EQ(fs::file_size(file_), 728u);
  // The mask can only be read by setting a new one, so it is set to 0 and put back at once. A mask
  // of 022 leaves the new file at 0644, and 077 leaves 0600.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat info;
  ASSERT_EQ(stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u & ~mask);
}

TEST_F(ConfigFileTest, AJoystickEnabledWithoutAJoystickLoadsAndIsWrittenBackOff) {
  // The premise of the test: with a real joystick the stored 1 would be legitimate.
  ASSERT_FALSE(IN_JoyPresent());
  Bytes bytes = ConfigBytes();
  bytes[473] = 1;
  WriteFileBytes(file_, bytes);
  ReadConfig();
  EXPECT_FALSE(joystickenabled);
  WriteConfig();
  EXPECT_EQ(ReadFileBytes(file_).at(473), 0);
}

// An existing longer file keeps its length: 728 bytes are replaced and byte 728 still holds the
// old 0xAB. Reading afterwards works because the surplus is ignored.
TEST_F(ConfigFileTest, WritingGoesOverTheStartOfTheFileWithoutTruncating) {
  WriteFileBytes(file_, Bytes(1000, 0xAB));
  viewsize = 22;
  WriteConfig();
  const Bytes bytes = ReadFileBytes(file_);
  ASSERT_EQ(bytes.size(), 1000u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 728), ConfigBytes());
  EXPECT_EQ(bytes[728], 0xAB);
  ResetConfigValues();
  ReadConfig();
  EXPECT_EQ(viewsize, 22);
}

TEST_F(ConfigFileTest, AnUnreadableOrUnwritablePlaceIsSkippedSilently) {
  // Permission bits do not stop the root user the suite may run as, so the places are ones no
  // user can write a file into: a folder in place of the file, and a folder under a plain file.
  fs::create_directory(file_);
  // Differs from the default, so that the 20 found after ReadConfig shows the defaults were loaded
  // and the failed write left nothing to read.
  viewsize = 22;
  WriteConfig();
  ReadConfig();
  EXPECT_EQ(viewsize, 20) << "a folder reads as a missing file";
  EXPECT_TRUE(fs::is_directory(file_));

  WriteFileBytes("plain", Bytes{1, 2, 3});
  // Here the configuration directory is itself a plain file, so no path below it can be opened;
  // its three bytes must stay as they were.
  std::strcpy(configdir, "plain/");
  WriteConfig();
  ReadConfig();
  EXPECT_EQ(ReadFileBytes("plain"), (Bytes{1, 2, 3}));
}

TEST_F(ConfigFileTest, APathThatDoesNotFitIsNotCut) {
  char path[300];
  EXPECT_TRUE(ConfigDirPath("config.kzt", path, sizeof path));
  EXPECT_STREQ(path, "cfg//config.kzt");
  // One byte short: "cfg//config.kzt" has 15 characters and needs a 16th for its terminator. The
  // call must fail and leave an empty string, not a shortened path that names another file.
  // Without a directory the name takes 11 bytes and fits.
  char small[15];
  EXPECT_FALSE(ConfigDirPath("config.kzt", small, sizeof small));
  EXPECT_STREQ(small, "");
  configdir[0] = '\0';
  EXPECT_TRUE(ConfigDirPath("config.kzt", small, sizeof small));
  EXPECT_STREQ(small, "config.kzt");
}

// The sound settings reach the mixer (named for the audio tests, which also run under the thread
// sanitizer).
class AudioConfigTest : public AudioTest {
 protected:
  // The test leaves its volumes and the swapped stereo order in globals, which later tests would
  // otherwise inherit.
  void TearDown() override {
    ResetConfigValues();
    AudioTest::TearDown();
  }
};

// The stored 200 is first limited to 100 and then becomes 128, and 50 becomes 64. The stereo swap
// is checked by playing a sound and measuring both sides of the output.
TEST_F(AudioConfigTest, VolumesAndStereoOrderReachTheMixer) {
  OpenMixer();
  Bytes file = ConfigBytes();
  file[720] = 200;
  file[721] = 50;
  file[722] = 1;
  ApplyConfig(file);
  EXPECT_EQ(sndvol, 128);
  EXPECT_EQ(musvol, 64);

  WriteWav8("beep.wav", SquareWave(100, 4000));
  sample s = ASM_Cache("beep.wav", "beep");
  ASSERT_TRUE(s.loaded());
  // Taken before the sound starts, so that the peaks are measured over output from this point on.
  const std::size_t mark = MixedBytes();
  const int c = ASM_PlaySound(s, 0, 0, false, true);
  ASSERT_GE(c, 0);
  // Left at full level and right at 100 of 255, which the swap must turn round in the output.
  Mix_SetPanning(c, 255, 100);
  ASSERT_TRUE(WaitUntilDone(c));
  // Waits for further output at 4 bytes per 16-bit stereo frame, so that the end of the sound is
  // in the recording. The sample is released only after its channel is done.
  WaitForMixed(2 * kTestBuffer * 4);
  ASM_Uncache(s);
  const MixOutput mix = CloseAndReadMix();
  const StereoPeak peak = PeakOf(mix, mark, mix.countedEnd());
  // The 8-bit wave of height 100 becomes 100 * 256 in 16 bits, and full panning leaves it whole;
  // the other side gets only about 100/255 of it.
  EXPECT_EQ(peak.right, 100 * 256) << "the louder left side comes out on the right";
  EXPECT_LT(peak.left, peak.right);
}
}  // namespace
