// Whole-file reading and writing for the data tool, with errors that name the file.
#pragma once

#include <filesystem>
#include <string>

#include "data/bytes.h"

Bytes ReadBinaryFile(const std::filesystem::path& file);
void WriteBinaryFile(const std::filesystem::path& file, ByteSpan bytes);
std::string ReadTextFile(const std::filesystem::path& file);
void WriteTextFile(const std::filesystem::path& file, const std::string& text);

// "0007" style names of numbered files.
std::string NumberedName(int number, int digits);
