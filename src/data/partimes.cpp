/*
 * Turns the par text of a data set into a table indexed by map number. Setup empties the table,
 * copies the file's text and passes it to the parser, which checks each line before storing its
 * par. Lookups return pointers into that table, so they must not be kept across another setup.
 */
#include "data/partimes.h"

#include <charconv>

#include "data/datafile.h"
#include "shell/quit.h"
#include "shell/settings.h"

namespace {

MapPars loadedPars;

// Refuses an empty string, so a missing number fails like a malformed one.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Expects text that has passed AllDigits and is at most two digits long; the conditions in
// ParseLine test both before calling it.
int Number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// One line without its end: the par it gives, or the problem in it.
bool ParseLine(std::string_view line, int& map, MapPar& par, std::string& problem) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) {
    problem = "a map number and a par time are expected";
    return false;
  }
  const std::string_view number = line.substr(0, space), time = line.substr(space + 1);
  if (!AllDigits(number) || number.size() > 2 || Number(number) >= NUMMAPS) {
    problem = "the map number is not one of 0 to 40";
    return false;
  }
  map = Number(number);
  if (time == "??:??") {
    par = {"??:??", 0};
    return true;
  }
  const std::size_t colon = time.find(':');
  // Without a colon both parts become empty, which AllDigits refuses below.
  const std::string_view minutes = time.substr(0, colon == std::string_view::npos ? 0 : colon);
  const std::string_view seconds = colon == std::string_view::npos ? "" : time.substr(colon + 1);
  if (!AllDigits(minutes) || minutes.size() > 2 || !AllDigits(seconds) || seconds.size() != 2 ||
      Number(seconds) >= 60) {
    problem = "the par time is not M:SS (minutes 0 to 99, seconds 00 to 59) or ??:??";
    return false;
  }
  // Minutes are rewritten without a leading zero while the seconds keep theirs: "02:05" becomes
  // "2:05" with 125 seconds.
  par = {std::to_string(Number(minutes)) + ":" + std::string(seconds),
         Number(minutes) * 60 + Number(seconds)};
  return true;
}

}  // namespace

bool CAL_ParseParTimes(std::string_view text, MapPars& pars, std::string& problem) {
  pars = {};
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    int map = 0;
    MapPar par;
    std::string what;
    if (ParseLine(line, map, par, what)) {
      if (!pars[static_cast<std::size_t>(map)]) {
        pars[static_cast<std::size_t>(map)] = std::move(par);
        continue;
      }
      what = "map " + std::to_string(map) + " has a par already";
    }
    problem = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  }
  return true;
}

void CAL_SetupParTimes() {
  loadedPars = {};
  const std::string name = std::string("partimes.") + extension;
  const int file = CAL_OpenDataFile(name);
  if (file < 0) return;
  const ByteSpan bytes = CAL_DataFileBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  CAL_CloseDataFile(file);
  std::string problem;
  if (!CAL_ParseParTimes(text, loadedPars, problem)) {
    // The parser leaves the pars read before the bad line in the table, so they are dropped here.
    loadedPars = {};
    Quit("%s: %s", name.c_str(), problem.c_str());
  }
}

const MapPar* CA_ParOfMap(int map) {
  if (map < 0 || map >= NUMMAPS || !loadedPars[static_cast<std::size_t>(map)]) return nullptr;
  return &*loadedPars[static_cast<std::size_t>(map)];
}
