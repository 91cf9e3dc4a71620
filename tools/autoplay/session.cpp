#include "autoplay/session.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>

#include "data/datafile.h"
#include "shell/paths.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/ticclock.h"

HeadlessGame::HeadlessGame(const std::filesystem::path& data, unsigned width, unsigned height, bool sound) {
  ResetSettings();  // as a process starts: the names built from the data-file extension afresh
  nosound = !sound;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::error_code error;
  if (!std::filesystem::is_directory(data, error)) {
    error_ = "cannot read the data folder " + data.string();
    return;
  }
  // The data files are read from their folder, which is never entered or written to.
  CAL_SetDataDirectory(std::filesystem::absolute(data, error));
  // The configuration, saved games and high scores of the run go to a folder of its own.
  char config[] = "/tmp/karnok-headless-XXXXXX";
  if (!mkdtemp(config)) {
    error_ = "cannot make a configuration folder";
    return;
  }
  config_ = config;
  std::snprintf(configdir, sizeof configdir, "%s", config);
  fullscreen = false;
  screenWidth = width;
  screenHeight = height;
  InstallVirtualClock();
  try {
    CheckForEpisodes();
    // The log goes to the session's folder too, as an installed game keeps its log with its
    // configuration.
    installedData = true;
    InitGame();
  } catch (const QuitCalled& quit) {
    error_ = quit.message.empty() ? "the game did not start" : quit.message;
  }
}

HeadlessGame::~HeadlessGame() {
  ShutdownId();
  UninstallVirtualClock();
  CAL_SetDataDirectory("");
  std::error_code error;
  if (!config_.empty()) std::filesystem::remove_all(config_, error);
}
