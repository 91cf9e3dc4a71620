// Where the data readers find their files. A data file is read whole when it is opened and
// stays in memory until it is closed; handles are small numbers, -1 meaning closed. Tests and
// fuzzers hand in buffers instead of files, and the data tool reads a data set from a folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "data/bytes.h"

// Reads a whole file from disk; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, Bytes& out);
// Writes the parts one after the other into a temporary file beside path, flushed to the disk,
// and renames it over path once complete, so that a failure never loses the file before. False
// when it failed.
bool WriteFileWhole(const std::string& path, std::initializer_list<ByteSpan> parts);

// Opens a data file by name; -1 when it does not exist or cannot be read.
int CAL_OpenDataFile(const std::string& name);
ByteSpan CAL_DataFileBytes(int handle);
const std::string& CAL_DataFileName(int handle);
void CAL_CloseDataFile(int handle);  // harmless on -1

// Files are looked up in this folder ("" = the current directory, the default).
void CAL_SetDataDirectory(const std::filesystem::path& dir);
const std::filesystem::path& CAL_DataDirectory();
// The file NAME of the data folder (NAME alone for the current directory).
std::string CAL_DataPath(const std::string& name);
// While any in-memory file is set, the readers see only in-memory files: a name without a
// buffer cannot be opened, as if the file were missing.
void CAL_SetMemoryFile(const std::string& name, Bytes bytes);
void CAL_ClearMemoryFiles();
