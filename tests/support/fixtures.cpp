/*
 * Moves the process into a temporary folder for one test, and fills a folder with links to the
 * shared data.
 */
#include "support/fixtures.h"

#include <unistd.h>

#include <cstdlib>

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "karnok-test-XXXXXX").string();
  // mkdtemp writes the real name over the X's, so pattern is the path afterwards.
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::filesystem::current_path(previous_);
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void LinkDefaultDataFiles(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const char* name :
       {"vswap.kzt", "maphead.kzt", "gamemaps.kzt", "vgadict.kzt", "vgahead.kzt", "vgagraph.kzt"})
    std::filesystem::create_symlink(DefaultDataDir() / name, folder / name);
  for (const char* name : {"sounds", "music"})
    std::filesystem::create_directory_symlink(DefaultDataDir() / name, folder / name);
}
