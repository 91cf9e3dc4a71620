// "karnok-bench screens": every screen of the control panel and of the title loop drawn as the
// game draws it and written to a PNG, so that they can be looked at without playing.
#include "menu_screens.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/grfile.h"
#include "input/in_input.h"
#include "menus/cpscreens.h"
#include "menus/customize.h"
#include "menus/highscores.h"
#include "menus/menu.h"
#include "screenshot.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/textwin.h"

namespace {

// Message draws with whatever font, colours and window are set at the time, so the callers run
// panel() first. The clear keeps the previous screen from showing around the box.
void Question(const char* text) {
  ClearMScreen();
  Message(text);
}

}  // namespace

int WriteMenuScreens(const std::filesystem::path& data, const std::filesystem::path& out, unsigned width,
                     unsigned height) {
  // This comes before any CA_ call because it opens the graphics file they read from. It has
  // already printed the reason when it fails.
  if (!OpenGraphicsScreen(data, out, width, height)) return 1;
  // Both fonts are loaded up front: the high scores select fontnumber 0, the panel screens 1.
  CA_CacheGrChunk(STARTFONT);
  CA_CacheGrChunk(STARTFONT + 1);
  for (CP_itemtype& entry : NewEmenu) entry.active = 1;
  MousePresent = true;  // as the game's input start-up has it

  // The control panel's own text state, as SetupControlPanel leaves it.
  const auto panel = [] {
    fontnumber = 1;
    fontcolor = 0;
    backcolor = BKGDCOLOR;
    WindowX = 0;
    WindowY = 0;
    WindowW = 320;
    WindowH = 200;
  };
  // Switches the flag and the two main menu entries together, so that the menu never mixes the two
  // states. In a game the save entry is active and the scores entry loses its routine.
  const auto inGame = [](bool on) {
    ingame = on;
    MainMenu[savegame].active = on ? 1 : 0;
    MainMenu[viewscores].routine = on ? nullptr : CP_ViewScores;
  };
  // The screens share global state and are drawn in list order, so each panel entry calls panel()
  // again rather than rely on the one before. The in-game menu switches back with inGame(false)
  // once drawn, or the later screens would be drawn as if a game were running. The lambdas hold
  // references to panel and inGame, so the list must not outlive this function.
  const std::vector<std::pair<std::string, std::function<void()>>> screens = {
      {"title", [] { CA_CacheScreen(70); }},
      {"credits", DrawCredits},
      {"high-scores", [] { fontnumber = 0; DrawHighScores(); }},
      {"main-menu", [&] { panel(); inGame(false); DrawMainMenu(); }},
      {"main-menu-in-game", [&] { panel(); inGame(true); DrawMainMenu(); inGame(false); }},
      {"episode", [&] { panel(); DrawNewEpisode(); }},
      {"difficulty", [&] { panel(); DrawNewGame(); }},
      {"current-game-question", [&] { panel(); Question(CURGAME); }},
      {"options", [&] { panel(); DrawOptionsMenu(); }},
      {"sound", [&] { panel(); DrawSoundMenu(); }},
      {"control", [&] { panel(); DrawCtlScreen(); }},
      {"mouse-sensitivity", [&] { panel(); DrawMouseSens(); }},
      {"customise", [&] { panel(); DrawCustomScreen(); }},
      {"view-size-20", [&] { panel(); DrawChangeView(20); }},
      {"view-size-21", [&] { panel(); DrawChangeView(21); }},
      {"view-size-22", [&] { panel(); DrawChangeView(22); }},
      {"end-game-question", [&] { panel(); Question(ENDGAMESTR); }},
      {"after-death-question", [&] { panel(); Question("Start from last save point?"); }},
  };
  std::vector<std::pair<std::string, std::function<void()>>> all = screens;
  for (int i = 0; i < NUMENDSTRINGS; ++i) {
    const char* text = endStrings[i];
    // text is captured by value because it is local to one pass of the loop, while the lambda runs
    // after the loop has ended. File numbers start at 1, so endStrings[0] becomes
    // quit-question-1.png.
    all.push_back({"quit-question-" + std::to_string(i + 1), [&, text] { panel(); Question(text); }});
  }
  // Each screen is written before the next one draws over the same screenBuffer. The first file
  // that cannot be written ends the run with code 1.
  for (const auto& [name, draw] : all) {
    draw();
    const std::filesystem::path file = out / (name + ".png");
    if (!WriteSurfacePng(file, screenBuffer)) return 1;
    std::printf("%s\n", file.c_str());
  }
  CA_Shutdown();
  VL_Shutdown();
  SDL_Quit();
  return 0;
}
