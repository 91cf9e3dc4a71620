// The one-line text editor that names saved games and high-score entries: typing and editing
// keys, and letters "dialled" with the directions of the keyboard, mouse or joystick.
#pragma once

inline constexpr int MaxString = 128;  // the edited text's buffer, at most 127 characters

// Edits one line at design position (x, y), starting from `initial` (or empty). maxchars and
// maxwidth limit the text when not 0. Returns true when accepted (the text is then copied into
// result, which holds MaxString bytes) and false when cancelled (only when escok).
bool US_LineInput(int x, int y, char* result, const char* initial, bool escok, int maxchars, int maxwidth,
                  void (*update)(int));

// The letter after (or, for step -1, before) c in the dial order; a character not in it counts as
// the space.
char USL_DialLetter(char c, int step);
