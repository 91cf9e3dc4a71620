// Small file and byte helpers shared by the configuration-file tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/bytes.h"

inline Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The little-endian signed 32-bit value at an offset.
inline std::int32_t I32At(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
                                   static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}
