// Demos in the game: a game recorded as it is played, a demo played back through the real game
// loop with each world frame's tics and controls taken from the file in place of the clock and the
// devices, a playback timed as fast as frames can be drawn, and the hash of the world that shows a
// playback in step with its recording.
#pragma once

#include <cstdint>
#include <string>

#include "shell/demofile.h"

// Starts recording the game that gamestate holds now, after NewGame with its episode and map set,
// before the game loop runs it. With levels, the recording ends before the game loop begins a level
// past that many (a level played again counts again).
void StartDemoRecording(const std::string& path, int levels = 0);
// Ends the recording and writes the file whole (a temporary file renamed over it); harmless when
// nothing is being recorded. A new game, a loaded game, the end of the game and the end of the
// program end the recording.
void EndDemoRecording();
bool DemoRecording();

// Reads a demo: a bare name (no "/" and no ".") is a demo of the data set ("demo1" reads
// demo1.kzt), anything else a file. Empty when it is accepted; otherwise why it is refused.
std::string LoadDemo(const std::string& nameOrPath);
// Starts playing the loaded demo: the game state of its start is put in place for the game loop.
// A timed playback never waits: screens between levels go on at once.
void StartDemoPlayback(bool timed);
bool DemoPlaying();
// Whether the demo playing is being timed.
bool DemoTimed();
// True once the playback has reached the demo's end, or a key or button has ended it.
bool DemoPlaybackOver();

// How a playback went, once the game loop has returned.
struct DemoPlaybackResult {
  bool stoppedByPlayer = false;  // a key or button ended it
  std::uint32_t frames = 0, tics = 0;
  std::uint64_t endhash = 0;  // the world's hash where the playback ended
  bool endMatches = false;    // equal to the hash the recording ended with
};
// Ends the playback; the world's hash is taken where it stands. A playback that went out of step
// with its recording ends the program with "The demo went out of step at tic T." (the part of the
// world that differed in the log).
DemoPlaybackResult FinishDemoPlayback();

// Plays the loaded demo through the game loop as fast as frames can be drawn and presented, on a
// clock that never waits, and measures where the time went. With smooth motion and no frame cap
// the world keeps its own pace and the frames between are drawn as fast as they can be.
struct DemoTiming {
  DemoPlaybackResult result;
  double seconds = 0;                             // the whole playback
  double world = 0, drawing = 0, presenting = 0;  // of it, in the play loop's frames
  double between = 0;                             // outside them: the screens between levels
  long long shown = 0;                            // frames shown with smooth motion, 0 without
};
// Without drawFrames the play loop's frames are not drawn: the world alone is played.
DemoTiming TimeDemo(bool drawFrames = true);
// The line a timed demo prints.
std::string DescribeTiming(const std::string& name, const DemoTiming& timing);
// The name the loaded demo was read by.
const std::string& LoadedDemoName();

// The seams of the loops. The play loop's first step: the frame's tics and controls, polled from
// the devices (and recorded) or taken from the demo; false when a demo played back has no more
// frames, which ends the level's loop.
bool DemoPollControls();
// The play loop's special keys: CheckKeys with the key it reads recorded or taken from the demo,
// then a hash of the world every 35 world tics, stored or compared.
void DemoCheckKeys();
// The death turn's tics for one frame, measured (and recorded) or taken from the demo.
void DemoDeathTics();
// The game loop about to begin a level: a recording of as many levels as it was to hold ends here.
// True when a demo played back has come to its end here, which ends the game loop.
bool DemoLevelBegins();
// Called when a level has been set up and its random index seeded: recorded, or taken from the demo.
void DemoLevelStarted();

// Plays the demo the command line asked for (param_playdemo) through the game loop, then ends the program: a
// refused demo or one that goes out of step with a message (exit code 1); a timed one prints its
// timing; a watched one shows where it ended until a key is pressed.
[[noreturn]] void PlayRequestedDemo();

// The tics of the demo's next world frame, 0 when no demo is playing or none follows.
int DemoNextTics();

// The hash of every part of the world, and of all of them.
DemoHashes WorldHashes();
std::uint64_t WorldHash();
// The identity of the data set as the world reads it: every map's planes and the set's own par
// times. The pictures, sounds and music, which the world never reads, are left out.
std::uint64_t DemoDataSetIdentity();
