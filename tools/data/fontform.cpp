/*
 * Translates a font between its binary chunk and a drawn text form. Both directions share one
 * layout: a 16-bit height, 256 16-bit glyph offsets, 256 one-byte widths, then one byte per pixel,
 * row by row. Reading verifies the whole chunk before any text is written, and writing collects
 * every glyph first because the offsets stand ahead of the pixels.
 */
#include "data/fontform.h"

#include <array>
#include <sstream>

#include "data/toolerror.h"

namespace {
// 2 + 512 + 256 = 770 bytes, which is also the offset of the first glyph's pixels.
constexpr std::size_t kFontHeaderBytes = 2 + 256 * 2 + 256;
}

std::optional<std::string> FontChunkToText(ByteSpan chunk) {
  ByteReader in(chunk);
  const int height = in.I16();
  std::array<std::int16_t, 256> offsets{};
  std::array<std::uint8_t, 256> widths{};
  for (auto& o : offsets) o = in.I16();
  for (auto& w : widths) w = in.U8();
  if (in.failed() || height < 0) return std::nullopt;
  int ink = -1;
  for (int c = 0; c < 256; ++c) {
    if (!widths[c]) continue;
    if (offsets[c] < 0) return std::nullopt;
    ByteReader glyph(chunk, offsets[c]);
    // A glyph of width 8 in a font of height 10 needs 80 bytes from its offset; a chunk that ends
    // sooner is refused, so the drawing loop below can index it directly.
    ByteSpan pixels = glyph.Span(static_cast<std::size_t>(widths[c]) * height);
    if (glyph.failed()) return std::nullopt;
    for (std::uint8_t p : pixels) {
      if (!p) continue;
      // The text has a single sign for ink, so a second nonzero value could not be restored by
      // packing.
      if (ink >= 0 && p != ink) return std::nullopt;
      ink = p;
    }
  }
  std::ostringstream out;
  out << "# font: glyph height, value of inked pixels, then per character code its width and rows\n";
  // A font without any inked pixel gets ink 1, because the parser refuses 0.
  out << "height " << height << '\n' << "ink " << (ink < 0 ? 1 : ink) << '\n';
  for (int c = 0; c < 256; ++c) {
    if (!widths[c]) continue;
    out << "glyph " << c << ' ' << int{widths[c]} << '\n';
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < widths[c]; ++x) out << (chunk[offsets[c] + y * widths[c] + x] ? '#' : '.');
      out << '\n';
    }
  }
  return out.str();
}

Bytes FontTextToChunk(const std::string& text, const std::string& fileName) {
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    return ToolError(fileName + ": line " + std::to_string(lineNumber) + ": " + what);
  };
  auto nextLine = [&]() -> bool {
    while (std::getline(in, line)) {
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '#') return true;
    }
    return false;
  };
  int height = -1;
  int ink = 1;
  std::array<std::string, 256> glyphs;  // row-major '#'/'.' text per code
  std::array<int, 256> widths{};
  while (nextLine()) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "height" || key == "ink") {
      int v = -1;
      if (!(words >> v) || v < (key == "ink" ? 1 : 0) || v > (key == "ink" ? 255 : 255))
        throw fail("\"" + key + "\" needs a number from " + (key == "ink" ? "1" : "0") + " to 255");
      (key == "height" ? height : ink) = v;
      continue;
    }
    if (key != "glyph") throw fail("\"height\", \"ink\" or \"glyph\" expected");
    if (height < 0) throw fail("\"height\" must come before the first glyph");
    int code = -1, width = -1;
    if (!(words >> code >> width) || code < 0 || code > 255 || width < 1 || width > 255)
      throw fail("\"glyph\" needs a character code (0 to 255) and a width (1 to 255)");
    // Widths start at 1, so a nonzero width also marks the code as already defined.
    if (widths[code]) throw fail("character " + std::to_string(code) + " has two glyphs");
    widths[code] = width;
    // Rows are read directly rather than through nextLine, which would drop a row starting with
    // '#' as a comment.
    for (int y = 0; y < height; ++y) {
      if (!std::getline(in, line))
        throw fail("the glyph of character " + std::to_string(code) + " ends early");
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (static_cast<int>(line.size()) != width || line.find_first_not_of("#.") != std::string::npos)
        throw fail("a row of " + std::to_string(width) + " characters '#' or '.' expected");
      glyphs[code] += line;
    }
  }
  if (height < 0) throw ToolError(fileName + ": no \"height\" given");
  Bytes chunk;
  ByteWriter out(chunk);
  out.U16(static_cast<std::uint32_t>(height));
  std::size_t offset = kFontHeaderBytes;
  for (int c = 0; c < 256; ++c) {
    // Offsets are read back as signed 16-bit values, so no glyph may start above 0x7FFF. After a
    // first glyph of 80 pixels at 770, the next one starts at 850.
    if (widths[c] && offset > 0x7FFF) throw ToolError(fileName + ": the glyphs do not fit in a font chunk");
    out.U16(widths[c] ? static_cast<std::uint32_t>(offset) : 0);
    offset += glyphs[c].size();
  }
  for (int c = 0; c < 256; ++c) out.U8(static_cast<std::uint32_t>(widths[c]));
  for (int c = 0; c < 256; ++c)
    for (char p : glyphs[c]) out.U8(p == '#' ? static_cast<std::uint32_t>(ink) : 0);
  return chunk;
}
