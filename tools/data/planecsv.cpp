/*
 * Converts a map plane between its 4096 words in memory and CSV text. The file functions are thin
 * wrappers around a formatter and a parser that work on strings alone. The parser walks the text
 * once with a single position; it insists on 64 lines of 64 values but allows blanks around
 * values, CR LF line ends and a last line without a break.
 */
#include "data/planecsv.h"

#include "data/files.h"
#include "data/toolerror.h"

std::string FormatPlaneCsv(const PlaneWords& plane) {
  std::string text;
  // Room for about three digits and a separator per value; longer values only make the string
  // grow.
  text.reserve(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (x) text += ',';
      text += std::to_string(plane[y * 64 + x]);
    }
    text += '\n';
  }
  return text;
}

PlaneWords ParsePlaneCsv(const std::string& text, const std::string& fileName) {
  PlaneWords plane{};
  std::size_t pos = 0;
  auto fail = [&](int line, int column, const std::string& what) -> ToolError {
    return ToolError(fileName + ": line " + std::to_string(line + 1) + ", value " +
                     std::to_string(column + 1) + ": " + what);
  };
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
      if (pos >= text.size() || text[pos] < '0' || text[pos] > '9')
        throw fail(y, x,
                   pos >= text.size() ? "the file ends early (64 lines of 64 values expected)"
                                      : "a decimal number from 0 to 65535 expected");
      std::uint32_t value = 0;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + static_cast<std::uint32_t>(text[pos++] - '0');
        // Testing after each digit keeps value at 655359 or less, so the 32-bit arithmetic cannot
        // overflow however long the number is.
        if (value > 65535) throw fail(y, x, "value above 65535");
      }
      plane[y * 64 + x] = static_cast<std::uint16_t>(value);
      while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
      if (x < 63) {
        // A line or text that ends here is too short. After the third value x is 2, so the message
        // says 3 values.
        if (pos >= text.size() || text[pos] == '\n' || text[pos] == '\r')
          throw ToolError(fileName + ": line " + std::to_string(y + 1) + " has " + std::to_string(x + 1) +
                          " values instead of 64");
        if (text[pos] != ',') throw fail(y, x, "64 values separated by commas expected");
        ++pos;
      }
    }
    // A CR is accepted only before LF or at the end of the text. At the end of the text the steps
    // below do nothing, which lets the last line go without a break.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] != '\n') throw fail(y, 63, "more than 64 values on the line");
    if (pos < text.size()) ++pos;
  }
  while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r' || text[pos] == ' ')) ++pos;
  if (pos != text.size()) throw ToolError(fileName + ": line 65: more than 64 lines");
  return plane;
}

void WritePlaneCsv(const std::filesystem::path& file, const PlaneWords& plane) {
  WriteTextFile(file, FormatPlaneCsv(plane));
}

PlaneWords ReadPlaneCsv(const std::filesystem::path& file) {
  return ParsePlaneCsv(ReadTextFile(file), file.string());
}
