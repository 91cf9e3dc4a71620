#include "shell/startup.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "audio/sound.h"
#include "data/datafile.h"
#include "data/grfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "input/in_input.h"
#include "menus/loadsave.h"
#include "menus/menu.h"
#include "player/statusbar.h"
#include "shell/cmdline.h"
#include "shell/config.h"
#include "shell/gameloop.h"
#include "shell/paths.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/fizzle.h"
#include "video/latches.h"
#include "video/textwin.h"
#include "view/geometry.h"
#include "view/palshift.h"

namespace {
constexpr const char* DATA_EXTENSION = "kzt";

bool PathExists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0;
}

// Makes the user's data folder the configuration directory, creating its parents (a fresh
// account may have no ~/.local/share yet); the folder itself is made with the others below.
void UseUserDataDir() {
  const std::string dir = UserDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (dir.empty()) return;  // no home folder: the current directory, as with data files here
  if (dir.size() + 2 > sizeof configdir) Quit("The config directory is too long!");
  std::snprintf(configdir, sizeof configdir, "%s/", dir.c_str());
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), ec);
}
}  // namespace

int SDL_main(int argc, char** argv) {
  CheckParameters(argc, argv);
  CheckForEpisodes();
  InitGame();
  DemoLoop();
}

void CheckForEpisodes() {
  char pagefile[16];
  std::snprintf(pagefile, sizeof pagefile, "vswap.%s", DATA_EXTENSION);
  // The data files are looked for in the data folder: the current one, unless a tool named another.
  bool dataFound = PathExists(CAL_DataPath(pagefile).c_str());
  // Without data files there, the installed data set is played, and the player's files go to the
  // user's data folder unless a configuration directory was given.
  installedData = false;
  if (!dataFound) {
    const std::filesystem::path installed = InstalledDataDir(ProgramPath());
    if (!installed.empty()) {
      CAL_SetDataDirectory(installed);
      installedData = dataFound = true;
      if (!configdir[0]) UseUserDataDir();
    }
  }

  if (configdir[0] && !PathExists(configdir) && mkdir(configdir, 0755) != 0)
    Quit("The configuration directory \"%s\" could not be created.", configdir);

  if (dataFound) {
    std::strcpy(extension, DATA_EXTENSION);
    for (int episode = 1; episode < NEWEITEMS; ++episode) NewEmenu[episode].active = 1;
  }
  std::strcpy(graphext, extension);
  std::strcat(configname, extension);
  std::strcat(SaveName, extension);
}

bool JoystickIndexValid(int index, int count) { return index == 0 || (index >= -1 && index <= count - 1); }

void InitGame() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0) {
    std::printf("Unable to init SDL: %s\n", SDL_GetError());
    std::fflush(stdout);
    std::exit(1);
  }
  std::atexit(SDL_Quit);
  // After SDL has started, which knows the keys' names that key settings are given by.
  ReadSettingsFile();

  const int numJoysticks = SDL_NumJoysticks();
  if (!JoystickIndexValid(param_joystickindex, numJoysticks)) {
    if (numJoysticks == 0)
      std::printf("No joysticks are available to SDL!\n");
    else
      std::printf("The joystick index must be between -1 and %i!\n", numJoysticks - 1);
    std::fflush(stdout);
    std::exit(1);
  }

  VL_SetVGAPlaneMode();
  VH_UpdateScreen();
  VH_Startup();
  IN_Startup();
  PM_Startup();
  SD_Startup();
  CA_Startup();  // no map is current afterwards
  US_Startup();
  ReadConfig();
  SetupSaveGames();
  CA_CacheGrChunk(STARTFONT);
  CA_CacheGrChunk(STATUSBARPIC);
  LoadLatchMem();
  BuildTables();
  SetupWalls();
  NewViewSize(viewsize);
  InitRedShifts();
}
