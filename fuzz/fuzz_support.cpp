/*
 * Gives the fuzz targets their one-time set-up, the default data files, and a way to carry several
 * files in one input. In that layout a 32-bit length precedes each part except the last, which
 * runs to the end.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/settings.h"

void FuzzInit() {
  static bool done = false;
  if (done) return;
  done = true;
  SetQuitFinalStep(ThrowQuitCalled);
  std::strcpy(extension, "kzt");
  std::strcpy(graphext, "kzt");
}

Bytes ReadDefaultDataFile(const char* name) {
  const char* folder = std::getenv("KARNOK_FUZZ_DATA");
  const std::string path = std::string(folder ? folder : "build/dataset") + "/" + name;
  std::ifstream in(path, std::ios::binary);
  // A missing data file ends the whole process, since no input could be run without it.
  if (!in) {
    std::fprintf(stderr, "karnok-fuzz: cannot read %s (set KARNOK_FUZZ_DATA)\n", path.c_str());
    std::exit(1);
  }
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<Bytes> SplitParts(ByteSpan data, std::size_t count) {
  std::vector<Bytes> parts(count);
  ByteReader reader(data);
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const std::uint32_t length = reader.U32();
    // When the input ends before a length, this part and the later ones stay empty, but the count
    // still holds.
    if (reader.failed()) return parts;
    // An overlong length is cut to what is left: 1000 with 10 bytes remaining gives a 10-byte
    // part.
    const ByteSpan bytes = reader.Span(std::min<std::size_t>(length, reader.remaining()));
    parts[i].assign(bytes.begin(), bytes.end());
  }
  const ByteSpan rest = reader.Span(reader.remaining());
  parts[count - 1].assign(rest.begin(), rest.end());
  return parts;
}

Bytes JoinParts(const std::vector<Bytes>& parts) {
  Bytes out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i + 1 < parts.size()) {
      const auto n = static_cast<std::uint32_t>(parts[i].size());
      // Low byte first: parts "ab" and "c" become 02 00 00 00 61 62 63.
      for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(n >> (8 * b)));
    }
    out.insert(out.end(), parts[i].begin(), parts[i].end());
  }
  return out;
}
