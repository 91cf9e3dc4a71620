// The command line: every option with its checks and messages, and the help text.
#pragma once

#include <string>

// What parsing the options found: the text to print, and whether the program must end
// (exit code 1) after printing it because of a bad option or a request for help.
struct ParameterResult {
  std::string output;
  bool mustExit = false;
};

// Parses argv[1] to argv[argc - 1] into the start-up settings; every problem is reported, not
// just the first.
ParameterResult ParseParameters(int argc, char** argv);

// Parses the options, prints what parsing reported and ends the process with exit code 1 on a
// bad option or a request for help.
void CheckParameters(int argc, char** argv);

// The help text, every line ending in a line break.
std::string HelpText();
