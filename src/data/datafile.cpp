/*
 * Serves data files as integer handles to fully loaded copies, so the disk is touched only while
 * opening. Opening takes bytes from the registered memory files or from the data directory and
 * stores them in a slot table, whose index is the handle. Two helpers read or replace a whole
 * file.
 */
#include "data/datafile.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

struct OpenFile {
  std::string name;
  Bytes bytes;
  bool open = false;
};

std::vector<OpenFile> openFiles;
std::filesystem::path dataDirectory;
std::map<std::string, Bytes> memoryFiles;

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, Bytes& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, std::fclose);
  out.clear();
  std::uint8_t buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    out.insert(out.end(), buffer, buffer + n);
    if (n < sizeof buffer) break;
  }
  // A short read means either end of file or an error; on an error, out keeps the bytes read so
  // far.
  return !std::ferror(f);
}

bool WriteFileWhole(const std::string& path, std::initializer_list<ByteSpan> parts) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = true;
  for (const ByteSpan part : parts) ok = ok && std::fwrite(part.data(), 1, part.size(), file) == part.size();
  // Each call stands before "&& ok", so the file is still closed after an earlier failure; the
  // rename waits for all to succeed, leaving the old file intact otherwise.
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

int CAL_OpenDataFile(const std::string& name) {
  Bytes bytes;
  // One registered memory file is enough to hide the disk entirely: other names then fail.
  if (!memoryFiles.empty()) {
    auto it = memoryFiles.find(name);
    if (it == memoryFiles.end()) return -1;
    bytes = it->second;
  } else {
    std::error_code ec;
    const std::filesystem::path path = CAL_DataPath(name);
    if (std::filesystem::is_directory(path, ec) || !ReadWholeFile(path, bytes)) return -1;
  }
  // The lowest closed slot is reused: with 0, 1 and 2 opened and 1 closed, the next handle is 1.
  std::size_t slot = 0;
  while (slot < openFiles.size() && openFiles[slot].open) ++slot;
  if (slot == openFiles.size()) openFiles.emplace_back();
  openFiles[slot] = OpenFile{name, std::move(bytes), true};
  return static_cast<int>(slot);
}

// The span views the slot's own buffer, so it must not be used after the handle is closed.
ByteSpan CAL_DataFileBytes(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= openFiles.size()) return {};
  return openFiles[handle].bytes;
}

// The reference points into the table, so a later open that grows it leaves the reference
// dangling.
const std::string& CAL_DataFileName(int handle) {
  static const std::string none;
  if (handle < 0 || static_cast<std::size_t>(handle) >= openFiles.size()) return none;
  return openFiles[handle].name;
}

void CAL_CloseDataFile(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= openFiles.size()) return;
  openFiles[handle] = OpenFile{};
}

void CAL_SetDataDirectory(const std::filesystem::path& dir) { dataDirectory = dir; }

void CAL_SetMemoryFile(const std::string& name, Bytes bytes) { memoryFiles[name] = std::move(bytes); }

void CAL_ClearMemoryFiles() { memoryFiles.clear(); }

const std::filesystem::path& CAL_DataDirectory() { return dataDirectory; }

std::string CAL_DataPath(const std::string& name) {
  return dataDirectory.empty() ? name : (dataDirectory / name).string();
}
