// Map planes as CSV text: 64 lines, line y holding the 64 decimal values of row y, x from left
// to right, separated by commas.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

using PlaneWords = std::array<std::uint16_t, 64 * 64>;  // element y * 64 + x

std::string FormatPlaneCsv(const PlaneWords& plane);
// Parses the text of a plane file; errors name the file, the line and the column.
PlaneWords ParsePlaneCsv(const std::string& text, const std::string& fileName);

void WritePlaneCsv(const std::filesystem::path& file, const PlaneWords& plane);
PlaneWords ReadPlaneCsv(const std::filesystem::path& file);
