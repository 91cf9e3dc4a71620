// karnok-data: converts between the game's data files and open formats, checks a data set and
// writes the default content.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "content/generate.h"
#include "data/dataset.h"
#include "data/toolerror.h"

namespace {

const char* const kHelp =
    "Usage: karnok-data COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  unpack DATA_DIR OUT_DIR  Writes the data files of DATA_DIR as open formats (CSV maps, PNG pages\n"
    "                           and pictures, text fonts and help, manifest.txt) into OUT_DIR\n"
    "  pack SRC_DIR DATA_DIR    Builds the data files in DATA_DIR from the open folder SRC_DIR;\n"
    "                           what the folder lacks is packed as absent (see check)\n"
    "  check DATA_DIR           Loads the data set with the game's own readers and reports every\n"
    "                           problem; exits with 0 when there is none\n"
    "  generate OUT_DIR         Writes the default game content as an open folder\n"
    "  --help                   This help\n"
    "\n"
    "The open folder layout is described in tools/data/FORMATS.md.\n";

// Prints the problem and then the help to stderr. Exit code 2 sets a badly formed command line
// apart from 1, which stands for failed work or a data set with problems.
int Usage(const char* problem) {
  std::fprintf(stderr, "karnok-data: %s\n\n%s", problem, kHelp);
  return 2;
}

// Each command is matched together with its argument count, where argc includes the program name:
// two folders make argc 4. A known command with another count falls through to the usage errors at
// the end.
int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (command == "unpack" && argc == 4) {
    UnpackDataSet(argv[2], argv[3]);
    return 0;
  }
  if (command == "pack" && argc == 4) {
    const PackResult result = PackDataSet(argv[2], argv[3]);
    std::printf("karnok-data: packed %d maps, %d pages and %d graphics chunks into %s\n", result.maps,
                result.pages, result.chunks, argv[3]);
    // Missing items do not make packing fail: the exit code stays 0 and the message points to the
    // check command.
    if (!result.missing.empty())
      std::printf(
          "karnok-data: %zu items of the open folder are missing and were packed as absent "
          "(karnok-data check %s lists the problems)\n",
          result.missing.size(), argv[3]);
    return 0;
  }
  if (command == "check" && argc == 3) {
    const auto problems = CheckDataSet(argv[2]);
    // The problems are the result of this command, so they go to stdout, one per line; the exit
    // code tells a script whether there were any.
    for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    if (problems.empty()) {
      std::printf("karnok-data: %s is a clean data set\n", argv[2]);
      return 0;
    }
    std::printf("karnok-data: %zu problems in %s\n", problems.size(), argv[2]);
    return 1;
  }
  if (command == "generate" && argc == 3) {
    GenerateContent(argv[2]);
    return 0;
  }
  if (command.empty()) return Usage("no command given");
  // The string built here lives until the call has returned, so the pointer from c_str() stays
  // valid while Usage prints it.
  if (command == "unpack" || command == "pack" || command == "check" || command == "generate")
    return Usage(("wrong number of arguments for " + command).c_str());
  return Usage(("unknown command \"" + command + "\"").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Errors thrown while a command runs end up here as one line on stderr and exit code 1.
  try {
    return Run(argc, argv);
  } catch (const ToolError& error) {
    std::fprintf(stderr, "karnok-data: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "karnok-data: %s\n", error.what());
  }
  return 1;
}
