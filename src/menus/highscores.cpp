#include "menus/highscores.h"

const std::array<HighScore, MaxScores> BuiltInScores = {{
    {"Wardress Ilsa Venn", 70000, 9, 0},
    {"Brother Cadoc", 60000, 8, 0},
    {"Maren Ashgate", 50000, 7, 0},
    {"Old Tobiah", 40000, 6, 0},
    {"Sergeant Roke", 30000, 5, 0},
    {"Nim the Lamplighter", 20000, 4, 0},
    {"A Vortheim Recruit", 10000, 3, 0},
}};

std::array<HighScore, MaxScores> Scores = BuiltInScores;

void ResetHighScores() { Scores = BuiltInScores; }
