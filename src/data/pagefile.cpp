#include "data/pagefile.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/bytes.h"
#include "data/datafile.h"
#include "data/pages.h"
#include "shell/settings.h"

int ChunksInFile;
int PMSpriteStart;
int PMSoundStart;
std::uint8_t* PMPageData;
std::size_t PMPageDataSize;
std::uint8_t** PMPages;
bool PMSoundInfoPagePadded;

namespace {
std::vector<std::size_t> pageLengths;
bool IsSpritePage(int page) { return page >= PMSpriteStart && page < PMSoundStart; }
}  // namespace

void PM_Startup() {
  PM_Shutdown();  // a second start replaces the first
  const std::string name = std::string("vswap.") + extension;
  const int handle = CAL_OpenDataFile(name);
  if (handle < 0) CA_CannotOpen(name.c_str());
  // The page data is copied into its own block, so the file's bytes go when this returns.
  struct CloseOnReturn {
    int handle;
    ~CloseOnReturn() { CAL_CloseDataFile(handle); }
  } closer{handle};
  const ByteSpan file = CAL_DataFileBytes(handle);

  ByteReader header(file);
  ChunksInFile = header.U16();
  PMSpriteStart = header.U16();
  PMSoundStart = header.U16();
  const int n = ChunksInFile;
  std::vector<std::uint32_t> offsets(n + 1);
  std::vector<std::uint16_t> lengths(n);
  for (int i = 0; i < n; ++i) offsets[i] = header.U32();
  for (int i = 0; i < n; ++i) lengths[i] = header.U16();
  if (header.failed()) {
    ChunksInFile = 0;
    Quit("%s is too short for the tables of its %i pages", name.c_str(), n);
  }

  const auto filesize = static_cast<std::uint32_t>(file.size());
  offsets[n] = filesize;
  const std::uint32_t first = offsets[0];
  for (int i = 0; i < n; ++i) {
    if (offsets[i] != 0 && (offsets[i] < first || offsets[i] >= filesize)) {
      ChunksInFile = 0;
      Quit("Illegal page offset for page %i: %u (filesize: %u)", i, offsets[i], filesize);
    }
  }
  const std::size_t dataSize = filesize >= first ? filesize - first : 0;

  std::size_t padding = 0;
  for (int i = PMSpriteStart; i < PMSoundStart && i < n; ++i)
    if (offsets[i] != 0 && ((offsets[i] - first + padding) & 1)) ++padding;
  if (n > 0 && ((offsets[n - 1] - first + padding) & 1)) ++padding;

  PMPageDataSize = dataSize + padding;
  PMPageData = static_cast<std::uint8_t*>(std::calloc(PMPageDataSize ? PMPageDataSize : 1, 1));
  PMPages = static_cast<std::uint8_t**>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(std::uint8_t*)));
  if (!PMPageData || !PMPages) {
    ChunksInFile = 0;
    KARNOK_OUT_OF_MEMORY();
  }

  std::size_t pos = 0;
  PMSoundInfoPagePadded = false;
  pageLengths.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    if ((IsSpritePage(i) || i == n - 1) && (pos & 1)) {
      // Sprite pages are read as 16-bit fields, so they start at an even position.
      if (pos >= PMPageDataSize) {
        const int page = i;
        ChunksInFile = 0;
        Quit("Illegal page length for page %i: %u (offset %u, filesize: %u)", page - 1,
             static_cast<unsigned>(lengths[page - 1]), offsets[page - 1], filesize);
      }
      PMPageData[pos++] = 0;
      if (i == n - 1) PMSoundInfoPagePadded = true;
    }
    PMPages[i] = PMPageData + pos;
    pageLengths[i] = 0;
    if (offsets[i] == 0) continue;
    const std::int64_t length = offsets[i + 1] != 0 ? std::int64_t{offsets[i + 1]} - offsets[i] : lengths[i];
    // Offsets that do not increase through the file, or a stored length that runs past the
    // file or the block, make pages that cannot be placed.
    if (length < 0 || offsets[i] + static_cast<std::uint64_t>(length) > filesize ||
        pos + static_cast<std::uint64_t>(length) > PMPageDataSize) {
      const int page = i;
      ChunksInFile = 0;
      Quit("Illegal page length for page %i: %lli (offset %u, filesize: %u)", page,
           static_cast<long long>(length), offsets[page], filesize);
    }
    std::memcpy(PMPageData + pos, file.data() + offsets[i], static_cast<std::size_t>(length));
    pos += static_cast<std::size_t>(length);
    pageLengths[i] = static_cast<std::size_t>(length);
  }
  PMPages[n] = PMPageData + pos;

  // The renderers walk sprite run lists without bounds checks, so a sprite page whose lists or
  // texels lie outside the page is refused here.
  TexelGrid texels;
  std::string problem;
  for (int i = PMSpriteStart; i < PMSoundStart && i < n; ++i) {
    if (pageLengths[i] && !PM_DecodeSpritePage(ByteSpan(PMPages[i], pageLengths[i]), texels, problem)) {
      const std::uint32_t at = offsets[i];
      const int page = i;
      ChunksInFile = 0;
      Quit("%s: sprite page %i at offset %u is damaged at %s", name.c_str(), page, at, problem.c_str());
    }
  }
}

std::size_t PM_GetPageSize(int page) {
  PM_GetPage(page);
  return pageLengths[static_cast<std::size_t>(page)];
}

void PM_Shutdown() {
  pageLengths.clear();
  std::free(PMPages);
  std::free(PMPageData);
  PMPages = nullptr;
  PMPageData = nullptr;
  PMPageDataSize = 0;
  ChunksInFile = 0;
}
