/*
 * Reads and writes whole files, with the text functions passing through the binary ones unchanged,
 * and reports failures as a ToolError naming the file.
 */
#include "data/files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "data/toolerror.h"

Bytes ReadBinaryFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ToolError(file.string() + ": cannot open the file");
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ToolError(file.string() + ": read failed");
  return bytes;
}

void WriteBinaryFile(const std::filesystem::path& file, ByteSpan bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw ToolError(file.string() + ": cannot create the file");
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may fail only when they are written out, so the stream is flushed before its
  // state is tested; the destructor would hide the error.
  if (!out.flush()) throw ToolError(file.string() + ": write failed");
}

std::string ReadTextFile(const std::filesystem::path& file) {
  const Bytes bytes = ReadBinaryFile(file);
  return std::string(bytes.begin(), bytes.end());
}

void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
  WriteBinaryFile(file, ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Pads with zeros but never shortens the number to fit digits: 7 with 3 digits gives 007, and 1234
// stays 1234.
std::string NumberedName(int number, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, number);
  return buffer;
}
