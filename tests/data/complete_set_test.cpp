// The whole path on the default content: generate, fill what the content families have not made
// yet with plain stand-ins, pack, and check with the game's readers, which must find nothing.
#include <gtest/gtest.h>

#include "audio/audionames.h"
#include "content/generate.h"
#include "content/manifest.h"
#include "data/data_test_support.h"
#include "data/dataset.h"
#include "data/files.h"
#include "data/manifest.h"
#include "data/png.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

// Matches on the stem alone, so a page present as .png or as .bin counts either way. A missing
// folder is answered first because iterating it would throw.
bool HasNumberedFile(const fs::path& dir, int number) {
  if (!fs::is_directory(dir)) return false;
  const std::string stem = NumberedName(number, 4);
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().stem() == stem) return true;
  return false;
}

// Adds only what is absent and keeps generated files and section starts, so it has to run after
// GenerateContent and before PackDataSet.
void FillGaps(const fs::path& open) {
  Manifest manifest = ReadManifestIfPresent(open / "manifest.txt");
  const content::ContentManifest wanted = content::BuildContentManifest();
  const int spriteStart = manifest.spriteStart.value_or(content::kWallPageCount);
  int lastSprite = 0;
  for (const auto& sprite : wanted.sprites) lastSprite = std::max(lastSprite, sprite.number);
  // Sounds start right behind the highest sprite: with sprites from 100 and a last sprite number
  // of 49, the sound start becomes 150. The page count is then raised to at least that, never
  // lowered.
  if (!manifest.soundStart) manifest.soundStart = spriteStart + lastSprite + 1;
  manifest.spriteStart = spriteStart;
  manifest.pages = std::max(manifest.pages.value_or(0), *manifest.soundStart);
  WriteManifest(open / "manifest.txt", manifest);

  fs::create_directories(open / "pages");
  fs::create_directories(open / "graphics");
  for (const auto& item : wanted.pages) {
    // Wall pages keep their numbers, but the pages behind them are counted back from the sprite
    // start. The last one, kWallPageCount - 1, therefore lands on spriteStart - 1 even when the
    // manifest puts the sprites elsewhere.
    const int page = item.number < 2 * content::kWallNumberCount
                         ? item.number
                         : spriteStart - (content::kWallPageCount - item.number);
    if (!HasNumberedFile(open / "pages", page))
      WritePng(open / "pages" / (NumberedName(page, 4) + ".png"), IndexedImage(128, 128, 20));
  }
  IndexedImage dot(128, 128, 255);
  dot.at(64, 127) = 4;
  for (const auto& sprite : wanted.sprites)
    if (!HasNumberedFile(open / "pages", spriteStart + sprite.number))
      WritePng(open / "pages" / (NumberedName(spriteStart + sprite.number, 4) + ".png"), dot);
  for (const auto& item : wanted.chunks) {
    const int c = item.number;
    // Chunk 0 is the picture table, which packing builds itself, so no file is made for it.
    if (c == 0 || HasNumberedFile(open / "graphics", c)) continue;
    const fs::path base = open / "graphics" / NumberedName(c, 4);
    if (c == 1 || c == 2) {
      WriteTextFile(base.string() + ".font", "height 1\nglyph 65 1\n#\n");
    } else if (c == 270) {
      WritePng(base.string() + ".png", IndexedImage(64, 72, 3));
    } else if (c == 271) {
      WriteTextFile(base.string() + ".txt", "^P\n^E\n");
    } else if (c >= 3 && c < 270) {
      // Pictures without a fixed size get 4 x 4, a width that divides evenly over the four planes
      // of the stored form.
      const auto size = content::FixedPictureSize(c).value_or(std::make_pair(4, 4));
      WritePng(base.string() + ".png", IndexedImage(size.first, size.second, 7));
    } else {
      WriteBinaryFile(base.string() + ".bin", Bytes{0});
    }
  }
  fs::create_directories(open / SOUND_DIRECTORY);
  fs::create_directories(open / MUSIC_DIRECTORY);
  // A WAV of four silent 8-bit samples at 22050 Hz, and a MIDI file of one empty track.
  Builder wav;
  // The RIFF size counts what follows its own field: 4 for WAVE, 24 for the format block, 8 for
  // the data header and 4 samples, 40 in all. Unsigned 8-bit silence is 128, not 0.
  wav.raw({'R', 'I', 'F', 'F'}).u32(36 + 4).raw({'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}).u32(16);
  wav.u16(1).u16(1).u32(22050).u32(22050).u16(1).u16(8).raw({'d', 'a', 't', 'a'}).u32(4).fill(4, 128);
  // MIDI numbers are big-endian, unlike the Builder's. The track's four bytes are a zero delay and
  // the end-of-track event FF 2F 00.
  const Bytes midi = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                      96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
  for (const char* name : soundFileNames)
    if (!fs::exists(open / SOUND_DIRECTORY / name)) WriteBinaryFile(open / SOUND_DIRECTORY / name, wav.bytes);
  for (const char* name : musicFileNames)
    if (!fs::exists(open / MUSIC_DIRECTORY / name)) WriteBinaryFile(open / MUSIC_DIRECTORY / name, midi);
}

class CompleteSetTest : public EngineTest {
 protected:
  ScratchDir scratch;
};

TEST_F(CompleteSetTest, TheDefaultContentWithItsGapsFilledChecksClean) {
  GenerateContent("open");
  FillGaps("open");
  PackDataSet("open", "data");
  const std::vector<std::string> problems = CheckDataSet("data");
  std::string shown;
  // Only the first 20 problems are printed, but the count in the message is the full one.
  for (std::size_t i = 0; i < problems.size() && i < 20; ++i) shown += problems[i] + "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, among them:\n" << shown;
}

}  // namespace
