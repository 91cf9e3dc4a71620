// Sound in play: the real play loop with the real mixer on the disk driver, and the level music.
#include <SDL_mixer.h>

#include "audio/audio_support.h"
#include "audio/sound.h"
#include "content/music.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "support/world_scenario.h"
#include "view/refresh.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

class AudioGameTest : public WorldScenario, public DiskAudio {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<ScratchDir>();
    WorldScenario::SetUp();
    Begin(scratch_->path());
    for (soundnames sound : {SND_DOOR_OPEN, SND_DOOR_CLOSE})
      WriteWav8(std::string("sounds/") + soundFileNames[sound], SquareWave(100, kTestRate / 2));
    StartSoundManager();
    CA_LoadAllSounds();
  }
  void TearDown() override {
    End();
    WorldScenario::TearDown();
    scratch_.reset();
  }

  // The channel of the positioned sound playing from the centre of tile (x, y), or -1.
  static int ChannelFrom(int tilex, int tiley) {
    ASM_AudioLock lock;
    for (int c = 0; c < ASM_CurChannels(); ++c) {
      const SoundPosition& p = channelSoundPos[c];
      if (p.valid && p.x == (tilex << 16) + 0x8000 && p.y == (tiley << 16) + 0x8000) return c;
    }
    return -1;
  }

  std::unique_ptr<ScratchDir> scratch_;
};

constexpr int kFull = 100 * 256;

TEST_F(AudioGameTest, DoorSoundsComeFromTheDoorsSideOfTheView) {
  LoadMap({
      "#######",
      "#0>|1.#",
      "#######",
  });
  // Without a display no frame is drawn, so the view is taken from the player here as the frame
  // would take it.
  CalcViewVariables();
  Play(1);
  const std::size_t openedAt = MixedBytes();
  Tap(SDLK_SPACE);
  ASSERT_EQ(doorobjlist[0].status, door_opening);
  const int opening = ChannelFrom(3, 1);
  ASSERT_GE(opening, 0) << "the door's sound is positioned at the door";
  ASSERT_TRUE(WaitUntilDone(opening));
  const std::size_t openEnd = MixedBytes();

  player->angle = 90;  // face north: the door is now on the right
  CalcViewVariables();
  int frames = 0;
  while (doorobjlist[0].status != door_closing && frames++ < 1000) Play(1);
  ASSERT_EQ(doorobjlist[0].status, door_closing);
  const int closing = ChannelFrom(3, 1);
  ASSERT_GE(closing, 0);
  const std::size_t closedAt = MixedBytes();
  ASSERT_TRUE(WaitUntilDone(closing));
  const MixOutput mix = CloseAndReadMix();

  const StereoPeak ahead = PeakOf(mix, openedAt, openEnd);
  EXPECT_EQ(ahead.left, kFull) << "a door ahead sounds on both sides";
  EXPECT_EQ(ahead.right, kFull);
  const StereoPeak right = PeakOf(mix, closedAt, mix.countedEnd());
  EXPECT_EQ(right.right, kFull);
  EXPECT_NEAR(right.left, kFull * (255 - 16 * 6) / 255, 64) << "one tile to the right at depth 0";
}

TEST_F(AudioGameTest, TheFirstLevelStartsItsSong) {
  if (!SD_MusicAvailable()) GTEST_SKIP() << "no General MIDI soundfont installed";
  content::GenerateMusic(scratch_->path());
  gamestate.episode = 0;
  gamestate.mapnum = 0;
  StartMusic();
  EXPECT_EQ(lastmusicchunk, songs[0]);
  EXPECT_TRUE(ASM_MusicPlaying());
  EXPECT_FALSE(Mix_PausedMusic());
}

}  // namespace
