/*
 * Converts between texel grids and sprite pages, and joins finished pages into one page file. A
 * sprite page holds the first and last column, a table with one list offset per column, the texels
 * of the runs, and then the run lists. PM_BuildSpritePage writes that form and PM_DecodeSpritePage
 * checks and reads it, so a change to the layout has to be made in both. PM_WritePageFile treats
 * pages as plain bytes and does not look inside them.
 */
#include "data/pages.h"

#include <stdexcept>

Bytes PM_BuildSpritePage(const TexelGrid& texels) {
  auto opaque = [&](int c, int r) { return texels[c * kPageSide + r] != kTransparent; };
  // These start values are out of reach, so last stays -1 if no opaque texel is found.
  int first = kPageSide, last = -1;
  for (int c = 0; c < kPageSide; ++c)
    for (int r = 0; r < kPageSide; ++r)
      if (opaque(c, r)) {
        first = std::min(first, c);
        last = std::max(last, c);
      }
  if (last < 0) first = last = 0;  // nothing to draw: one column without runs

  struct Run {
    int start, end;
    std::size_t texelPos;
  };
  const int columns = last - first + 1;
  std::vector<std::vector<Run>> runs(columns);
  // Reserves the header and the column table; both are patched once the list offsets are known.
  Bytes page(4 + 2 * columns);
  for (int c = first; c <= last; ++c) {
    for (int r = 0; r < kPageSide;) {
      if (!opaque(c, r)) {
        ++r;
        continue;
      }
      // The run remembers where its texels begin in the page, because its list entry is written
      // only after the texels of all columns.
      Run run{r, r, page.size()};
      while (run.end < kPageSide && opaque(c, run.end)) page.push_back(texels[c * kPageSide + run.end++]);
      runs[c - first].push_back(run);
      r = run.end;
    }
  }
  ByteWriter w(page);
  w.PatchU16(0, static_cast<std::uint32_t>(first));
  w.PatchU16(2, static_cast<std::uint32_t>(last));
  for (int i = 0; i < columns; ++i) {
    w.PatchU16(4 + 2 * i, static_cast<std::uint32_t>(page.size()));
    for (const Run& run : runs[i]) {
      w.U16(static_cast<std::uint32_t>(run.end * 2));
      // The stored base is the texel position minus the start row, so that base plus row finds a
      // texel. It may be negative and is then kept as a 16-bit two's complement value: texels at 6
      // for a run from row 10 to 13 give the words 26, 0xFFFC (-4) and 20.
      w.U16(static_cast<std::uint32_t>(static_cast<std::int32_t>(run.texelPos) - run.start) & 0xFFFF);
      w.U16(static_cast<std::uint32_t>(run.start * 2));
    }
    // A zero ends the list. No run can be mistaken for it, since its end row is at least 1.
    w.U16(0);
  }
  return page;
}

bool PM_DecodeSpritePage(ByteSpan page, TexelGrid& texels, std::string& problem, bool* runHolds255) {
  // Rows that no run covers keep this value. When the result is false, the grid may already hold
  // the columns read before the problem.
  texels.fill(kTransparent);
  if (runHolds255) *runHolds255 = false;
  ByteReader in(page);
  const int first = in.U16();
  const int last = in.U16();
  if (in.failed()) {
    problem = "offset 0: the page is too short for a sprite header";
    return false;
  }
  if (first > last || last >= kPageSide) {
    problem = "offset 0: columns " + std::to_string(first) + " to " + std::to_string(last) +
              " are not within 0 to 127";
    return false;
  }
  // The whole table is checked against the page here, so the loop below can index its entries
  // directly.
  const std::size_t tableEnd = 4 + 2 * static_cast<std::size_t>(last - first + 1);
  if (tableEnd > page.size()) {
    problem = "offset 4: the column table of " + std::to_string(last - first + 1) +
              " columns runs past the end of the page";
    return false;
  }
  for (int c = first; c <= last; ++c) {
    const std::size_t entry = 4 + 2 * static_cast<std::size_t>(c - first);
    const std::size_t listStart = page[entry] | (page[entry + 1] << 8);
    if (listStart >= page.size()) {
      problem = "offset " + std::to_string(entry) + ": the run list of column " + std::to_string(c) + " at " +
                std::to_string(listStart) + " lies outside the page";
      return false;
    }
    ByteReader list(page, listStart);
    // A list without its closing zero ends when the reader runs out of page, which is reported as
    // a problem.
    for (;;) {
      const std::size_t at = list.pos();
      const unsigned end2 = list.U16();
      if (list.failed()) {
        problem = "offset " + std::to_string(at) + ": the run list of column " + std::to_string(c) +
                  " runs past the end of the page";
        return false;
      }
      if (end2 == 0) break;
      // Read as signed, since the base is negative when the start row exceeds the texel position.
      const int base = list.I16();
      const unsigned start2 = list.U16();
      if (list.failed()) {
        problem = "offset " + std::to_string(at) + ": a run of column " + std::to_string(c) +
                  " runs past the end of the page";
        return false;
      }
      const int start = static_cast<int>(start2 / 2), end = static_cast<int>(end2 / 2);
      if ((start2 | end2) & 1 || start >= end || end > kPageSide) {
        problem = "offset " + std::to_string(at) + ": a run of column " + std::to_string(c) + " has start " +
                  std::to_string(start2) + " and end " + std::to_string(end2) +
                  " (twice the rows, even, start below end, end at most 256)";
        return false;
      }
      // The lower bound is tested first, so the sum is known to be positive when it is converted
      // to an unsigned size.
      if (base + start < 0 || static_cast<std::size_t>(base + end) > page.size()) {
        problem = "offset " + std::to_string(at) + ": the texels of a run of column " + std::to_string(c) +
                  " lie outside the page";
        return false;
      }
      for (int r = start; r < end; ++r) {
        const std::uint8_t texel = page[static_cast<std::size_t>(base + r)];
        if (texel == kTransparent && runHolds255) *runHolds255 = true;
        texels[c * kPageSide + r] = texel;
      }
    }
  }
  return true;
}

Bytes PM_WritePageFile(const std::vector<Bytes>& pages, int spriteStart, int soundStart) {
  if (pages.size() > 0xFFFF) throw std::invalid_argument("more than 65535 pages");
  Bytes file;
  ByteWriter w(file);
  const std::size_t n = pages.size();
  w.U16(static_cast<std::uint32_t>(n));
  w.U16(static_cast<std::uint32_t>(spriteStart));
  w.U16(static_cast<std::uint32_t>(soundStart));
  const std::size_t offsetTable = file.size();
  // Placeholders, patched below when each page's position is known. Offsets that stay 0 mark empty
  // pages.
  for (std::size_t i = 0; i < n; ++i) w.U32(0);
  for (const Bytes& page : pages) {
    if (page.size() > 0xFFFF)
      throw std::invalid_argument("a page of " + std::to_string(page.size()) + " bytes is longer than 65535");
    w.U16(static_cast<std::uint32_t>(page.size()));
  }
  // Pages lie back to back behind the tables. Three pages of 5, 0 and 3 bytes have 6 + 12 + 6 = 24
  // bytes in front of them and get the offsets 24, 0 and 29.
  for (std::size_t i = 0; i < n; ++i) {
    if (pages[i].empty()) continue;
    w.PatchU32(offsetTable + 4 * i, static_cast<std::uint32_t>(file.size()));
    w.Append(pages[i]);
  }
  return file;
}
