#include "content/maps_theme.h"

#include <array>
#include <cstddef>

namespace {
// Wall numbers and flat pages as the wall catalog lays them out (flats: 222 stone tiles, 224
// wooden floor, 226 metal grating, 228 red carpet, 230 dirt, 232 concrete, 234 marble chequers,
// 236 cracked hell floor, 238 flesh, 240 tech plates, 242 ceiling panels with lights, 244 wooden
// beams, 246 rock ceiling, 248 tech ceiling with a light strip, 250 moss, 252 blue tiles).
//
// Patches: 10 blood and claw marks, 11 a bronze plaque; switches 4 a push button, 8 a skull,
// 14 a rune disc, 16 a valve wheel.
//
// Decorations by plane-1 code: 50 floor lamp, 51 tall lamp, 52 brazier, 53 stone column, 54
// candelabra, 55 tall tech column, 56 iron barrel, 57 dead tree, 58 tech lamp, 59 pool of blood,
// 60 impaled body, 61 burning barrel, 69 lantern, 70 and 71 red and green fire columns, 72 skull
// pole, 73 to 78 tall and short red, green and blue torches, 79 fire pit, 83 skull pile, 84
// pedestal, 85 crate, 86 urn, 87 stalagmite, 88 marble column, 89 tall dead tree, 90 and 91
// hanging body and legs, 92 hanging cage, 93 hanging lamp, 94 bones, 95 gore, 96 bush, 97 tech
// console, 98 short column, 99 obelisk, 100 puddle, 101 idol, 103 hanging chains, 104 corpse.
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
     {232, 230},
     {242, 248},
     226,
     {144, 151},
     {10, 11},
     16,
     {50, 93},
     {51, 55, 56, 58, 61, 85, 97},
     {59, 94, 100, 104}},
    {{1, 2, 3, 5, 6, 7, 9, 10, 12, 13, 15, 16, 90},
     {85, 86, 83, 84, 4},
     {8, 5},
     {7, 2, 91, 65},
     {79, 80, 81},
     {222, 230, 250},
     {230, 250},
     {246, 244},
     252,
     {144, 148},
     {10, 11},
     4,
     {93, 92, 103},
     {53, 54, 69, 73, 76, 84, 98, 52},
     {94, 59, 90}},
    {{17, 18, 19, 20, 21, 39, 40, 41, 42, 43, 98, 61, 62, 108},
     {82, 87, 44, 72},
     {99, 39},
     {61, 62, 108, 40},
     {79, 80, 72},
     {234, 224, 228},
     {250, 230},
     {244, 242},
     252,
     {144, 151},
     {10, 11},
     14,
     {93, 50},
     {54, 86, 88, 75, 78, 96, 84, 99},
     {100, 94}},
    {{45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57, 100, 101, 102, 103, 105},
     {89, 54, 102},
     {53, 103},
     {51, 55, 101, 105, 65},
     {89, 56},
     {236, 238, 230},
     {236, 230},
     {246},
     226,
     {148, 151},
     {10, 11},
     8,
     {103, 90, 91},
     {70, 71, 72, 74, 77, 79, 60, 57, 89, 87, 101},
     {83, 95, 59, 94}},
    {{56, 57, 51, 52, 42, 101, 72},
     {89, 72},
     {99, 72},
     {51, 55},
     {72, 89},
     {236, 234},
     {236},
     {246, 242},
     226,
     {148},
     {10, 11},
     8,
     {103, 93},
     {70, 72, 79, 99, 101, 52},
     {83, 95}},
}};
}  // namespace

const MapTheme& EpisodeTheme(int episode) { return kThemes.at(static_cast<size_t>(episode)); }
