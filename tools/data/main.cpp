// karnok-data: converts between the game's data files and open formats, checks a data set and
// writes the default content.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "content/generate.h"
#include "data/dataset.h"
#include "data/overview.h"
#include "data/toolerror.h"

namespace {

// Usage prints this to stderr after a mistake, Run to stdout when help is asked for. The ranges 32
// to 62 and 25 to 300 are typed out here, while ParseGenerate tests against the kMin and kMax
// constants, so a change to those has to be repeated in this text.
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
    "  generate [--seed N] [--size S] [--monsters P] OUT_DIR\n"
    "                           Writes the game content as an open folder: the default game, or\n"
    "                           with --seed (a whole number) 41 new levels with their par times;\n"
    "                           --size fixes the side of the square each new level fills (32 to 62\n"
    "                           tiles), --monsters sets their crowd in percent (25 to 300, 100 as\n"
    "                           the seed has it)\n"
    "  overview DATA_DIR OUT_DIR\n"
    "                           Draws every map of DATA_DIR as OUT_DIR/NN.png, 8 pixels a tile:\n"
    "                           walls in their texture's colour, doors by lock, push walls and\n"
    "                           lifts outlined, exits, teleporters, the start, and the monsters\n"
    "                           (normal difficulty), keys, pick-ups and obstacles\n"
    "  --help                   This help\n"
    "\n"
    "The open folder layout is described in tools/data/FORMATS.md.\n";

// Returns exit code 2 for a wrong command line, which keeps it apart from the 1 of a failed
// command or of a check with problems.
int Usage(const char* problem) {
  std::fprintf(stderr, "karnok-data: %s\n\n%s", problem, kHelp);
  return 2;
}

// A whole number of decimal digits that fits 64 bits.
std::optional<uint64_t> ParseSeed(const std::string& text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // For an unsigned type from_chars takes no sign or leading space and stops at the first
  // character that is no digit: "12x" gives 12 with at on the x, so only at == end proves the
  // whole text was used. 18446744073709551616 is one too large and sets error.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

// generate's options and folder; on a mistake, the message for Usage.
std::string ParseGenerate(int argc, char** argv, MapSetOptions& options, std::string& out) {
  // Set by --size or --monsters. Options come in any order, so whether --seed is there too can
  // only be judged after the loop.
  bool knobs = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) {
      if (!out.empty()) return "generate takes one OUT_DIR";
      out = arg;
      continue;
    }
    // The name is tested before the value, so a misspelt option at the end of the line is reported
    // as unknown and not as lacking a value.
    if (arg != "--seed" && arg != "--size" && arg != "--monsters")
      return "unknown option " + arg + " for generate";
    if (i + 1 >= argc) return arg + " needs a value";
    // Stepping i keeps the value from being read as OUT_DIR on the next round. In "--seed --size"
    // the second word is the value, and ParseSeed turns it down.
    const std::string value = argv[++i];
    const std::optional<uint64_t> number = ParseSeed(value);
    if (arg == "--seed") {
      if (!number) return "the seed \"" + value + "\" is not a whole number from 0 to 18446744073709551615";
      options.seed = number;
      continue;
    }
    knobs = true;
    const bool size = arg == "--size";
    const int lo = size ? kMinLevelSide : kMinMonsterPercent, hi = size ? kMaxLevelSide : kMaxMonsterPercent;
    // Compared in 64 bits, before the cast to int: 4294967328 would become 32 in a 32-bit int and
    // pass for a valid size.
    if (!number || *number < static_cast<uint64_t>(lo) || *number > static_cast<uint64_t>(hi))
      return arg + " \"" + value + "\" is not a whole number from " + std::to_string(lo) + " to " +
             std::to_string(hi);
    if (size)
      options.size = static_cast<int>(*number);
    else
      options.monsters = static_cast<int>(*number);
  }
  if (out.empty()) return "generate needs an OUT_DIR";
  if (knobs && !options.seed) return "--size and --monsters shape new levels: they need --seed";
  return {};
}

// Gives the process exit code. Commands with a fixed argument count test name and count together,
// so a known command with the wrong count falls through to the messages at the end.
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
    // Missing items do not fail the pack: the exit code stays 0.
    if (!result.missing.empty())
      std::printf(
          "karnok-data: %zu items of the open folder are missing and were packed as absent "
          "(karnok-data check %s lists the problems)\n",
          result.missing.size(), argv[3]);
    return 0;
  }
  if (command == "check" && argc == 3) {
    const auto problems = CheckDataSet(argv[2]);
    for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    if (problems.empty()) {
      std::printf("karnok-data: %s is a clean data set\n", argv[2]);
      return 0;
    }
    std::printf("karnok-data: %zu problems in %s\n", problems.size(), argv[2]);
    return 1;
  }
  if (command == "overview" && argc == 4) {
    std::printf("karnok-data: drew %d maps into %s\n", WriteMapOverviews(argv[2], argv[3]), argv[3]);
    return 0;
  }
  if (command == "generate") {
    MapSetOptions options;
    std::string out;
    // The argument count of generate varies with its options, so ParseGenerate judges it; an empty
    // string from it means options and out are ready.
    if (const std::string problem = ParseGenerate(argc, argv, options, out); !problem.empty())
      return Usage(problem.c_str());
    GenerateContent(out, options);
    if (options.seed)
      std::printf("karnok-data: wrote 41 new levels of seed %llu into %s\n",
                  static_cast<unsigned long long>(*options.seed), out.c_str());
    return 0;
  }
  if (command.empty()) return Usage("no command given");
  if (command == "unpack" || command == "pack" || command == "check" || command == "overview")
    return Usage(("wrong number of arguments for " + command).c_str());
  return Usage(("unknown command \"" + command + "\"").c_str());
}

}  // namespace

// Exceptions from Run end here as one line on stderr and exit code 1, so a command can throw from
// any depth.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const ToolError& error) {
    std::fprintf(stderr, "karnok-data: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "karnok-data: %s\n", error.what());
  }
  return 1;
}
