// The screens outside play that open and close the game: the opening notice, the summary of an
// episode won (its time and average percentages) and the episode's closing story, typed out
// letter by letter with the menu font's pictures.
#pragma once

#include <array>

#include "shell/gamestate.h"

// The closing story of each episode: plain lines of letters and punctuation.
extern const std::array<const char*, NUMEPISODES> endTexts;

// How the story draws one character: its picture (0 for none), how much lower than the line it
// sits, how far the pen advances, and whether a presentation step (and its pause) follows it.
struct StoryGlyph {
  int picture;
  int drop;
  int advance;
  bool step;
};
// The glyph of a character other than a line break.
StoryGlyph StoryGlyphOf(char c);

// The sums of the episode's LevelRatios and the averages the summary shows: the percentages
// are divided by the ten maps of an episode, or nine in the last one, whose final level keeps
// no record. Minutes past 99 show as 99:99.
struct EpisodeSummary {
  int minutes, seconds;
  int kill, secret, item;
};
EpisodeSummary SummaryOf(const std::array<LRstruct, MAPSPEREPISODE>& ratios, int episode);

// The opening notice, shown once before the title loop unless the start skips waiting.
void PG13();
// The summary of the episode just won; waits for a key.
void Victory();
// Types the current episode's closing story; a key only drops the pauses between letters.
void EndScrollText();
