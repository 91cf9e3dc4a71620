// Fonts as text: the glyph height, the byte value of inked pixels, then one block per
// character code that has a glyph, its rows drawn with '#' (inked) and '.' (blank).
#pragma once

#include <optional>
#include <string>

#include "data/bytes.h"

// The text form of a font chunk, or nothing when the chunk is not a well-formed font whose
// inked pixels all share one value (such a chunk is kept as raw bytes instead).
std::optional<std::string> FontChunkToText(ByteSpan chunk);
// Builds the font chunk; errors name the file and the line.
Bytes FontTextToChunk(const std::string& text, const std::string& fileName);
