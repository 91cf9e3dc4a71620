// Little-endian access to the binary records of the data files. Every read is checked against
// the buffer it reads from; nothing trusts a length found in a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using ByteSpan = std::span<const std::uint8_t>;
using Bytes = std::vector<std::uint8_t>;

// A read position in a byte buffer. A read that would pass the end yields 0 and marks the reader
// failed, so a record can be read field by field and checked once at its end.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan data, std::size_t pos = 0) : data_(data), pos_(pos) {
    if (pos > data.size()) Fail();
  }

  bool failed() const { return failed_; }
  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return data_.size() - pos_; }

  void Seek(std::size_t pos) {
    if (pos > data_.size())
      Fail();
    else
      pos_ = pos;
  }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::int16_t I16() { return static_cast<std::int16_t>(Take(2)); }
  std::uint32_t U24() { return static_cast<std::uint32_t>(Take(3)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(Take(4)); }
  // The next n bytes, or an empty span (and failure) when fewer remain.
  ByteSpan Span(std::size_t n) {
    if (failed_ || n > remaining()) {
      Fail();
      return {};
    }
    ByteSpan s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  void Fail() {
    failed_ = true;
    pos_ = data_.size();
  }
  std::uint64_t Take(std::size_t n) {
    if (failed_ || n > remaining()) {
      Fail();
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += n;
    return v;
  }

  ByteSpan data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Appends little-endian values to a growing buffer.
class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(out) {}
  std::size_t pos() const { return out_.size(); }
  void U8(std::uint32_t v) { Put(v, 1); }
  void U16(std::uint32_t v) { Put(v, 2); }
  void U24(std::uint32_t v) { Put(v, 3); }
  void U32(std::uint32_t v) { Put(v, 4); }
  void I32(std::int32_t v) { Put(static_cast<std::uint32_t>(v), 4); }
  void Append(ByteSpan bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  // Overwrites a value written earlier (offset tables filled in once the data is placed).
  void PatchU16(std::size_t at, std::uint32_t v) { Patch(at, v, 2); }
  void PatchU24(std::size_t at, std::uint32_t v) { Patch(at, v, 3); }
  void PatchU32(std::size_t at, std::uint32_t v) { Patch(at, v, 4); }

 private:
  void Put(std::uint32_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Patch(std::size_t at, std::uint32_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out_.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
  }
  Bytes& out_;
};
