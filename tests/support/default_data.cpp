/*
 * Puts global engine state in place for the life of an object and undoes it in the destructor.
 * Files are opened before the view tables are built, and closed in reverse order.
 */
#include "support/default_data.h"

#include <cstring>

#include "data/datafile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "shell/settings.h"
#include "support/fixtures.h"
#include "video/fizzle.h"
#include "view/geometry.h"

DefaultDataSet::DefaultDataSet() {
  CAL_SetDataDirectory(DefaultDataDir());
  std::strcpy(extension, "kzt");
  std::strcpy(graphext, "kzt");
  PM_Startup();
  CA_Startup();
  BuildTables();
  SetupWalls();
  NewViewSize(viewsize);
  VH_Startup();
}

DefaultDataSet::~DefaultDataSet() {
  CA_Shutdown();
  PM_Shutdown();
  CAL_SetDataDirectory("");
}

FlatPages::FlatPages(int count, unsigned char colour)
    : data_(static_cast<std::size_t>(count) * 128 * 128, colour),
      previousPages_(PMPages),
      previousChunks_(ChunksInFile),
      previousSpriteStart_(PMSpriteStart) {
  // One pointer more than there are pages: with 256, starts_[256] is the end of the data, so page
  // 255 also has a successor.
  for (int i = 0; i <= count; ++i) starts_.push_back(data_.data() + static_cast<std::size_t>(i) * 128 * 128);
  PMPages = starts_.data();
  ChunksInFile = count;
  PMSpriteStart = count;
}

FlatPages::~FlatPages() {
  PMPages = previousPages_;
  ChunksInFile = previousChunks_;
  PMSpriteStart = previousSpriteStart_;
}
