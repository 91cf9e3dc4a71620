/*
 * Checks a data folder by running it through the game's own readers and collecting one line of
 * text per problem, so that one bad item does not hide the next. CheckDataSet reads pages, maps
 * and graphics inside a reader session, then compares what was found with the content manifest,
 * looks at the sound and music files and, on request, plays the demos. The order matters: the page
 * pass gathers the assets that the map checks look for, and the page and graphics passes record
 * the presence and sizes that the manifest pass needs after the readers are closed.
 */
#include <SDL.h>

#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "audio/audionames.h"
#include "autoplay/session.h"
#include "content/manifest.h"
#include "data/dataset.h"
#include "data/files.h"
#include "data/grfile.h"
#include "data/mapcheck.h"
#include "data/mapfile.h"
#include "data/openset.h"
#include "data/pagefile.h"
#include "data/pages.h"
#include "data/partimes.h"
#include "data/readers.h"
#include "shell/demo.h"

namespace fs = std::filesystem;

namespace {

// The help text's problem message spells this number out, so the two must change together.
constexpr std::size_t kHelpTextLimit = 30000;

class Checker {
 public:
  explicit Checker(const fs::path& dir) : dir_(dir) {}
  std::vector<std::string> problems;

  // Runs a reader call and records its refusal; true when it went through.
  template <class F>
  bool Try(F&& call) {
    // Only these two types count as a refusal; any other exception leaves the checker and ends the
    // whole check.
    try {
      call();
      return true;
    } catch (const QuitCalled& quit) {
      problems.push_back(QuitText(quit));
    } catch (const ToolError& error) {
      problems.push_back(error.what());
    }
    return false;
  }

  // If startup is refused, pagesRead_ stays false and Content skips the page manifest, so one
  // unreadable file is not also reported as a long list of missing pages.
  void Pages() {
    if (!Try([] { PM_Startup(); })) return;
    pagesRead_ = true;
    // Kept as copies because Content runs after PM_Shutdown.
    spriteStart_ = PMSpriteStart;
    soundStart_ = PMSoundStart;
    for (int i = 0; i < ChunksInFile; ++i) {
      const std::size_t size = PM_GetPageSize(i);
      if (size) presentPages_.insert(i);
      const std::string where = "vswap.kzt: page " + std::to_string(i);
      // Empty pages are reported by the content check, which knows which pages are used.
      if (i < PMSpriteStart) {
        if (size != 0 && size != static_cast<std::size_t>(kWallPageBytes))
          problems.push_back(where + " is a wall page of " + std::to_string(size) +
                             " bytes instead of 16384");
      } else if (i < PMSoundStart) {
        // The decoded texels are thrown away; decoding serves only to get the problem text. Sound
        // pages get no check of their bytes here, only their presence is noted.
        TexelGrid texels;
        std::string problem;
        if (size != 0 && !PM_DecodeSpritePage(ByteSpan(PMPages[i], size), texels, problem))
          problems.push_back(where + " (sprite): " + problem);
      }
    }
    // Equal starts pass and mean an empty range. With sprites from 200, sounds from 500 and 450
    // pages in the file, 500 > 450 reports that pages 200 to 499 do not lie within the 450.
    if (PMSpriteStart > PMSoundStart || PMSoundStart > ChunksInFile)
      problems.push_back("vswap.kzt: the sprite pages " + std::to_string(PMSpriteStart) + " to " +
                         std::to_string(PMSoundStart - 1) + " do not lie within the " +
                         std::to_string(ChunksInFile) + " pages");
    // Must come before the shutdown, while the page file is still loaded; Maps uses the result
    // later.
    mapAssets_ = MapAssetsOfPageFile();
    PM_Shutdown();
  }

  void Maps() {
    // The result is ignored on purpose: refused par times are recorded, and the maps can still be
    // checked without them.
    Try([] { CAL_SetupParTimes(); });
    if (!Try([] { CAL_SetupMapFile(); })) return;
    for (int m = 0; m < NUMMAPS; ++m) {
      if (!mapheaderseg[m]) {
        problems.push_back("maphead.kzt: map " + std::to_string(m) + " is missing");
        continue;
      }
      // A refusal shuts the readers down, so they are started again for the next map.
      if (Try([m] { CA_CacheMap(m); })) {
        for (std::string& problem : CheckMap(PlanesOfCurrentMap(), m, mapAssets_))
          problems.push_back(problem);
      } else if (!Try([] { CAL_SetupMapFile(); })) {
        return;
      }
    }
    CA_Shutdown();
  }

  void Graphics() {
    if (!Try([] { CAL_SetupGrFile(); })) return;
    graphicsRead_ = true;
    // Keyed by chunk number, not picture number: picture 0 is stored under STARTPICS.
    for (int e = 0; e < NUMPICS; ++e) pictureSizes_[e + STARTPICS] = {pictable[e].width, pictable[e].height};
    for (int c = 0; c < NUMCHUNKS; ++c) {
      const std::string where = "vgagraph.kzt: chunk " + std::to_string(c);
      // Which chunks must be there is the content manifest's business (see Content).
      if (grstarts[c] == -1) continue;
      // Noted before the chunk is read, so a chunk that is there but refused is not reported as
      // missing as well.
      presentChunks_.insert(c);
      if (!Try([c] { CA_CacheGrChunk(c); })) {
        if (!Try([] { CAL_SetupGrFile(); })) return;
        continue;
      }
      // The span only views the cached bytes, so the check has to finish before the chunk is
      // uncached.
      CheckChunk(c, ByteSpan(grsegs[c], static_cast<std::size_t>(grsegsizes[c])), where);
      CA_UnCacheGrChunk(c);
    }
    CA_Shutdown();
  }

  void Media() {
    for (std::size_t i = 0; i < soundFileNames.size(); ++i)
      CheckMediaFile(SOUND_DIRECTORY, soundFileNames[i], "sound", i);
    for (std::size_t i = 0; i < musicFileNames.size(); ++i)
      CheckMediaFile(MUSIC_DIRECTORY, musicFileNames[i], "music", i);
  }

  // What the content manifest asks of the pages and chunks that the readers found.
  void Content() {
    if (pagesRead_) {
      // Pages and chunks are asked about separately, each with only its own fields set, so that
      // each answer can be prefixed with the file it concerns.
      content::DataSetContents pages;
      pages.spriteStart = spriteStart_;
      pages.soundStart = soundStart_;
      pages.pagePresent = [this](int page) { return presentPages_.count(page) > 0; };
      for (const std::string& problem : content::MissingContent(pages))
        problems.push_back("vswap.kzt: " + problem);
    }
    if (graphicsRead_) {
      content::DataSetContents chunks;
      chunks.chunkPresent = [this](int chunk) { return presentChunks_.count(chunk) > 0; };
      chunks.pictureSize = [this](int chunk) -> std::optional<std::pair<int, int>> {
        // Looked up with find because operator[] would insert a 0 x 0 entry for a chunk that is no
        // picture.
        auto it = pictureSizes_.find(chunk);
        if (it == pictureSizes_.end()) return std::nullopt;
        return it->second;
      };
      for (const std::string& problem : content::MissingContent(chunks))
        problems.push_back("vgagraph.kzt: " + problem);
    }
  }

  // Every demo of the set reads as a demo made on this set and plays back in step with its
  // recording, in a game started headless for it; its frames are not drawn, which the world never
  // reads.
  void Demos() {
    // The reader session has ended by now, so quits are made to throw here for the length of the
    // playback; the previous step is put back after the loop.
    const QuitFinalStep previous = SetQuitFinalStep(ThrowQuitCalled);
    for (int n = 0; n < kMaxDemos; ++n) {
      const std::string name = DemoFileName(n);
      // A gap in the numbering is no problem, and later demos are still tried.
      if (!fs::is_regular_file(dir_ / name)) continue;
      try {
        // A demo plays the same with or without sound, and the check needs none.
        const HeadlessGame session(dir_, 320, 200, false);
        if (!session.error().empty()) {
          problems.push_back(name + ": the game does not start to play it: " + session.error());
          break;
        }
        // The name is passed without its extension, cut at the first dot.
        const std::string refusal = LoadDemo(name.substr(0, name.find('.')));
        // Trouble during playback is recorded only when it arrives as a quit, caught below.
        if (refusal.empty())
          TimeDemo(false);
        else
          problems.push_back(refusal);
      } catch (const QuitCalled& quit) {
        problems.push_back(name + ": " + QuitText(quit));
      }
    }
    SetQuitFinalStep(previous);
  }

 private:
  void CheckChunk(int c, ByteSpan chunk, const std::string& where) {
    // A font whose glyphs leave its chunk is refused by the cache itself.
    if (c >= STARTPICS && c < STARTTILE8) {
      const pictabletype size = pictable[c - STARTPICS];
      // Tested before the size comparison, so the product below is of positive numbers. A 320 x
      // 200 picture needs 64000 bytes; a width of 322 is refused, as it leaves 2 over.
      if (size.width <= 0 || size.height <= 0 || size.width % 4)
        problems.push_back(where + ": picture-table entry " + std::to_string(c - STARTPICS) + " gives " +
                           std::to_string(size.width) + " x " + std::to_string(size.height) +
                           " (the width must be a positive multiple of 4)");
      else if (chunk.size() != static_cast<std::size_t>(size.width) * size.height)
        problems.push_back(where + " holds " + std::to_string(chunk.size()) + " bytes, but its picture is " +
                           std::to_string(size.width) + " x " + std::to_string(size.height));
    } else if (c == README_LUMP_START) {
      // The chunk need not end in a zero, so the view is bounded by its size. Both characters of
      // the marker must fit: a ^ at index 29999 with its E at 30000 is not found.
      const std::string_view text(reinterpret_cast<const char*>(chunk.data()),
                                  std::min(chunk.size(), kHelpTextLimit));
      if (text.find("^E") == std::string_view::npos && text.find("^e") == std::string_view::npos)
        problems.push_back(where + " (help text) has no ^E within its first 30000 characters");
    }
  }

  // Reports at most one problem per file, the first that applies. The folder is compared as text,
  // not by pointer.
  void CheckMediaFile(const char* folder, const char* name, const char* kind, std::size_t number) {
    const fs::path file = dir_ / folder / name;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec)
      problems.push_back(file.string() + ": " + kind + " " + std::to_string(number) + " is missing");
    else if (size == 0)
      problems.push_back(file.string() + ": " + kind + " " + std::to_string(number) + " is empty");
    else if (folder == std::string_view(SOUND_DIRECTORY) && !LoadsAsWav(file))
      problems.push_back(file.string() + ": " + kind + " " + std::to_string(number) +
                         " is not a WAV file SDL can load (" + SDL_GetError() + ")");
    else if (folder == std::string_view(MUSIC_DIRECTORY) && !StartsWithMidiHeader(file))
      problems.push_back(file.string() + ": " + kind + " " + std::to_string(number) +
                         " does not start with a MIDI header (MThd)");
  }

  static bool LoadsAsWav(const fs::path& file) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // On failure there is no buffer to free, and the caller reads SDL_GetError for the reason, so
    // no other SDL call should come in between.
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) return false;
    SDL_FreeWAV(buffer);
    return true;
  }

  static bool StartsWithMidiHeader(const fs::path& file) {
    const Bytes bytes = ReadBinaryFile(file);
    // The length test comes first and keeps the four reads in range for shorter files.
    return bytes.size() >= 4 && bytes[0] == 'M' && bytes[1] == 'T' && bytes[2] == 'h' && bytes[3] == 'd';
  }

  fs::path dir_;
  MapAssets mapAssets_;  // the pages the map checks look for
  bool pagesRead_ = false, graphicsRead_ = false;
  int spriteStart_ = 0, soundStart_ = 0;
  // Present means a page of non-zero size, or a chunk whose start is not -1.
  std::set<int> presentPages_, presentChunks_;
  std::map<int, std::pair<int, int>> pictureSizes_;
};

}  // namespace

std::vector<std::string> CheckDataSet(const fs::path& dataDir, bool playDemos) {
  Checker checker(dataDir);
  {
    // The inner scope closes the readers before the remaining passes, which work from what the
    // checker kept, from the files themselves or from a game of their own.
    ReaderSession session(dataDir);
    checker.Pages();
    checker.Maps();
    checker.Graphics();
  }
  checker.Content();
  checker.Media();
  if (playDemos) checker.Demos();
  return checker.problems;
}
