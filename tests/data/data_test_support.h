// Helpers of the data tests: little-endian byte building for hand-made data files, and the
// contents of a folder for comparing unpacked sets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

#include "data/bytes.h"
#include "data/files.h"

struct Builder {
  Bytes bytes;
  std::size_t size() const { return bytes.size(); }
  Builder& u8(unsigned v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Builder& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  Builder& u24(unsigned v) { return u16(v & 0xFFFF).u8(v >> 16); }
  Builder& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Builder& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  Builder& words(std::initializer_list<unsigned> ws) {
    for (unsigned w : ws) u16(w);
    return *this;
  }
  Builder& raw(const Bytes& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  Builder& fill(std::size_t n, unsigned v) {
    bytes.insert(bytes.end(), n, static_cast<std::uint8_t>(v));
    return *this;
  }
};

// Every file below dir, by its path relative to dir.
inline std::map<std::string, Bytes> FolderFiles(const std::filesystem::path& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), dir).string()] = ReadBinaryFile(entry.path());
  return files;
}
