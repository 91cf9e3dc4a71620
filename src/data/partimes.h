// Par times a data set carries for its own maps: the text file partimes.<extension> beside the
// map file, read at start-up when it is there. A map the file does not name, and every map of a
// data set without the file, keeps the game's built-in par.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/mapfile.h"

// A par as the statistics screen shows it ("2:45", or "??:??" for none) and its seconds (0 for
// none).
struct MapPar {
  std::string text;
  int seconds = 0;
};
using MapPars = std::array<std::optional<MapPar>, NUMMAPS>;

// Reads the text of a par file: lines "NN M:SS" (map number 0 to 40, then minutes 0 to 99, a
// colon and two digits of seconds below 60) or "NN ??:??"; blank lines and lines starting with
// '#' are skipped. False, with the line and what is wrong with it in problem, for anything else
// or a map named twice.
bool CAL_ParseParTimes(std::string_view text, MapPars& pars, std::string& problem);

// Reads partimes.<extension> of the data folder into the table; without the file the table is
// empty. A file that does not parse ends the program through Quit, naming the file and the line.
void CAL_SetupParTimes();
// The par the data set gives map number map (0 to 40), or null when it gives none.
const MapPar* CA_ParOfMap(int map);
