#include "content/maps_theme.h"

#include <array>
#include <cstddef>

namespace {
// Wall numbers and flat pages as the wall catalog lays them out (flats: 222 stone tiles, 224
// wooden floor, 226 metal grating, 228 red carpet, 230 dirt, 232 concrete, 234 marble chequers,
// 236 cracked hell floor, 238 flesh, 240 tech plates, 242 ceiling panels with lights, 244 wooden
// beams, 246 rock ceiling, 248 tech ceiling with a light strip, 250 moss, 252 blue tiles).
//
// Episode 0 is a burnt-out industrial depot, 1 a stone fortress, 2 a temple of wood and marble,
// 3 the living flesh of the underworld; the special level is black stone, gold and hellfire.
const std::array<MapTheme, 5> kThemes = {{
    {{23, 25, 27, 28, 30, 37, 59, 60, 94, 95, 106, 107},
     {31, 33, 35, 36, 88, 96, 29},
     {38, 30},
     {59, 60, 13, 7},
     {79, 80, 81},
     {240, 226, 232, 252},
     {242, 248},
     226,
     {144, 151},
     {10, 11},
     {50, 59},
     {51, 53, 55, 56, 69, 72},
     {90, 91}},
    {{1, 2, 3, 5, 6, 7, 9, 10, 12, 13, 15, 16, 90},
     {85, 86, 83, 84, 4},
     {8, 5},
     {7, 2, 91, 65},
     {79, 80, 81},
     {222, 230, 250},
     {246, 244},
     252,
     {144, 148},
     {10, 11},
     {50, 83},
     {52, 54, 57, 58, 60, 84, 85},
     {92, 93}},
    {{17, 18, 19, 20, 21, 39, 40, 41, 42, 43, 98, 61, 62, 108},
     {82, 87, 44, 72},
     {99, 39},
     {61, 62, 108, 40},
     {79, 80, 72},
     {234, 224, 228},
     {244, 242},
     252,
     {144, 151},
     {10, 11},
     {59, 100},
     {61, 70, 71, 73, 86, 87},
     {94, 95}},
    {{45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57, 100, 101, 102, 103, 105},
     {89, 54, 102},
     {53, 103},
     {51, 55, 101, 105, 65},
     {89, 56},
     {236, 238, 230},
     {246},
     226,
     {148, 151},
     {10, 11},
     {103, 104},
     {74, 75, 76, 77, 78, 79, 88, 89, 96, 97, 98, 99, 101},
     {90, 92, 94}},
    {{56, 57, 51, 52, 42, 101, 72},
     {89, 72},
     {99, 72},
     {51, 55},
     {72, 89},
     {236, 234},
     {246, 242},
     226,
     {148},
     {10, 11},
     {103, 50},
     {74, 76, 78, 96, 98},
     {92, 94}},
}};
}  // namespace

const MapTheme& EpisodeTheme(int episode) { return kThemes.at(static_cast<size_t>(episode)); }
