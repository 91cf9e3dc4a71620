/*
 * Turns map planes into the contents of the map header file and the map file. CAL_WriteMapFiles
 * hands the planes one by one to CAL_CompressPlane, which runs CAL_RLEWCompress first and
 * CAL_QuellinCompress over its result, so a reader has to undo the layers in the opposite order.
 * Reading also needs the same marker as writing, and the header file opens with it.
 */
#include "data/mapwrite.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

constexpr std::size_t kMaxCount = 255;
constexpr std::size_t kNearDistance = 255;
constexpr std::size_t kFarOffsetLimit = 0x10000;
constexpr int kChainChecks = 64;
constexpr std::size_t kLongRun = 128;  // runs left to the run-length layer when references do the rest

// A reference is stored as count, then tag, so the tag lands where a plain word has its high byte.
// A literal with such a high byte would be read as a reference.
bool NeedsEscape(std::uint16_t w) { return (w >> 8) == kNearTag || (w >> 8) == kFarTag; }

std::size_t MatchLength(std::span<const std::uint16_t> words, std::size_t from, std::size_t at) {
  // The count is stored in one byte, so a match ends at 255 words at the latest.
  const std::size_t limit = std::min(kMaxCount, words.size() - at);
  std::size_t n = 0;
  // Copies run word by word, so a match may overlap the words it produces.
  while (n < limit && words[from + n] == words[at + n]) ++n;
  return n;
}

}  // namespace

std::vector<std::uint16_t> CAL_RLEWCompress(std::span<const std::uint16_t> words, std::uint16_t marker,
                                            std::size_t minRun) {
  std::vector<std::uint16_t> out;
  std::size_t i = 0;
  while (i < words.size()) {
    const std::uint16_t value = words[i];
    std::size_t count = 1;
    while (i + count < words.size() && words[i + count] == value && count < 0xFFFF) ++count;
    // A marker word is coded even when it stands alone, or a reader would take it for the start of
    // a run. With minRun 4, five 7s become marker, 5, 7, while two 7s stay as they are.
    if (count >= minRun || value == marker) {
      out.push_back(marker);
      out.push_back(static_cast<std::uint16_t>(count));
      out.push_back(value);
    } else {
      out.insert(out.end(), count, value);
    }
    i += count;
  }
  return out;
}

Bytes CAL_QuellinCompress(std::span<const std::uint16_t> words) {
  const std::size_t n = words.size();
  // The longest near and far match at every position.
  struct Matches {
    std::size_t nearLength = 0, nearFrom = 0, farLength = 0, farFrom = 0;
  };
  std::vector<Matches> matches(n);
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> chains;  // word pair -> positions
  auto key = [&](std::size_t at) { return std::uint32_t{words[at]} | (std::uint32_t{words[at + 1]} << 16); };
  for (std::size_t i = 0; i < n; ++i) {
    Matches& m = matches[i];
    for (std::size_t d = 1; d <= std::min(i, kNearDistance) && m.nearLength < kMaxCount; ++d) {
      const std::size_t length = MatchLength(words, i - d, i);
      // Only a longer match replaces the current one, so the smallest distance wins a tie.
      if (length > m.nearLength) m.nearLength = length, m.nearFrom = i - d;
    }
    if (i + 1 < n) {
      std::vector<std::uint32_t>& chain = chains[key(i)];
      int checks = 0;
      for (auto it = chain.rbegin(); it != chain.rend() && checks < kChainChecks && m.farLength < kMaxCount;
           ++it, ++checks) {
        // A far reference stores its start in 16 bits, so later positions cannot be named.
        if (*it >= kFarOffsetLimit) continue;
        const std::size_t length = MatchLength(words, *it, i);
        if (length > m.farLength) m.farLength = length, m.farFrom = *it;
      }
      // Added after the search, so a position is not matched with itself.
      chain.push_back(static_cast<std::uint32_t>(i));
    }
    // A far reference reaches every earlier word, the near ones included.
    if (m.nearLength > m.farLength && m.nearFrom < kFarOffsetLimit)
      m.farLength = m.nearLength, m.farFrom = m.nearFrom;
  }

  // The cheapest way to code every tail of the words: a literal costs 2 bytes (3 escaped), a near
  // reference 3 and a far one 4, whatever their count.
  enum class Step : std::uint8_t { Literal, Near, Far };
  std::vector<std::size_t> cost(n + 1, 0);
  std::vector<Step> step(n, Step::Literal);
  std::vector<std::size_t> length(n, 1);
  // Going backwards means that cost[i + l] is final before it is needed; cost[n], the empty tail,
  // is 0.
  for (std::size_t i = n; i-- > 0;) {
    cost[i] = (NeedsEscape(words[i]) ? 3 : 2) + cost[i + 1];
    const Matches& m = matches[i];
    // The front part of a match is a match too, so shorter lengths are tried as well. Length 1 is
    // left out because a reference costs at least 3 bytes, no less than a literal. Five equal
    // words without a tag cost 2 + 3 = 5 bytes: a literal, then a near reference with count 4 and
    // distance 1.
    for (std::size_t l = 2; l <= m.farLength; ++l) {
      const bool nearby = l <= m.nearLength;
      const std::size_t c = (nearby ? 3 : 4) + cost[i + l];
      if (c < cost[i]) cost[i] = c, step[i] = nearby ? Step::Near : Step::Far, length[i] = l;
    }
  }

  Bytes out;
  ByteWriter w(out);
  for (std::size_t i = 0; i < n; i += length[i]) {
    const Matches& m = matches[i];
    switch (step[i]) {
      case Step::Near:
        w.U8(static_cast<std::uint32_t>(length[i]));
        w.U8(kNearTag);
        // Near references hold the distance back, far ones the index from the start, both in
        // words.
        w.U8(static_cast<std::uint32_t>(i - m.nearFrom));
        break;
      case Step::Far:
        w.U8(static_cast<std::uint32_t>(length[i]));
        w.U8(kFarTag);
        w.U16(static_cast<std::uint32_t>(m.farFrom));
        break;
      case Step::Literal:
        if (NeedsEscape(words[i])) {
          // A count of 0, which no reference has, marks the escape; the tag and the low byte
          // follow.
          w.U8(0);
          w.U8(words[i] >> 8);
          w.U8(words[i] & 0xFF);
        } else {
          w.U16(words[i]);
        }
        break;
    }
  }
  return out;
}

Bytes CAL_CompressPlane(const PlaneData& plane, std::uint16_t marker) {
  Bytes best;
  for (std::size_t minRun : {std::size_t{4}, kLongRun}) {
    std::vector<std::uint16_t> firstLayer{static_cast<std::uint16_t>(plane.size() * 2)};
    const std::vector<std::uint16_t> runs = CAL_RLEWCompress(plane, marker, minRun);
    firstLayer.insert(firstLayer.end(), runs.begin(), runs.end());
    const Bytes stream = CAL_QuellinCompress(firstLayer);
    // best already includes its 2-byte length word, so the new stream is compared with 2 added. A
    // tie keeps the earlier choice.
    if (!best.empty() && stream.size() + 2 >= best.size()) continue;
    best.clear();
    ByteWriter w(best);
    w.U16(static_cast<std::uint32_t>(firstLayer.size() * 2));
    w.Append(stream);
  }
  return best;
}

MapFiles CAL_WriteMapFiles(const std::array<std::optional<MapSource>, NUMMAPS>& maps, std::uint16_t marker) {
  MapFiles files;
  ByteWriter head(files.maphead);
  ByteWriter data(files.gamemaps);
  head.U16(marker);
  for (const auto& map : maps) {
    if (!map) {
      head.I32(-1);
      continue;
    }
    maptype header{};
    for (int p = 0; p < MAPPLANES; ++p) {
      const Bytes plane = CAL_CompressPlane(map->planes[p], marker);
      header.planestart[p] = static_cast<std::int32_t>(data.pos());
      header.planelength[p] = static_cast<std::uint16_t>(plane.size());
      data.Append(plane);
    }
    // The map header follows its planes because it stores their positions and lengths, and the
    // header file points at it rather than at the planes.
    head.I32(static_cast<std::int32_t>(data.pos()));
    for (int p = 0; p < MAPPLANES; ++p) data.I32(header.planestart[p]);
    for (int p = 0; p < MAPPLANES; ++p) data.U16(header.planelength[p]);
    data.U16(MAPSIZE);
    data.U16(MAPSIZE);
    // A short name is padded with zeros and a long one is cut; a name that fills the field has no
    // terminator.
    for (std::size_t k = 0; k < sizeof header.name; ++k)
      data.U8(k < map->name.size() ? static_cast<std::uint8_t>(map->name[k]) : 0);
  }
  return files;
}
