// Pieces shared by unpack, pack and check: page ranges, the image forms of pages and of the
// tile chunk, and the sounds/ and music/ folders that travel unchanged.
#pragma once

#include <filesystem>
#include <string>

#include "data/bytes.h"
#include "data/manifest.h"
#include "data/pages.h"
#include "data/png.h"

int PageCount(const Manifest& manifest);
int SpriteStart(const Manifest& manifest);
int SoundStart(const Manifest& manifest);
bool IsWallPage(int page, const Manifest& manifest);
bool IsSpritePage(int page, const Manifest& manifest);

// Page texel (column x, row y) is image pixel (x, y).
IndexedImage GridToImage(const TexelGrid& texels);
TexelGrid ImageToGrid(const IndexedImage& image);

// The 72 planar 8 x 8 tiles as a 64 x 72 sheet, tile t at ((t mod 8) x 8, (t div 8) x 8).
IndexedImage TilesToSheet(ByteSpan chunk);
Bytes SheetToTiles(const IndexedImage& sheet);

// Copies sounds/ and music/ from one folder to the other, replacing what was there.
void CopyMediaFolders(const std::filesystem::path& from, const std::filesystem::path& to);

// The par times of a data set's own maps travel as text: partimes.txt in the open folder,
// partimes.kzt beside the data files.
inline constexpr const char* kOpenParTimesFile = "partimes.txt";
inline constexpr const char* kDataParTimesFile = "partimes.kzt";
// Copies the par file from to to once it parses (ToolError naming the file and line otherwise);
// without a file from, a file to left from an earlier set is removed.
void CopyParTimes(const std::filesystem::path& from, const std::filesystem::path& to);

// A data set's demos travel unchanged: demos/demoN.kzt in the open folder, demoN.kzt beside the
// data files, N from 0 to 9.
inline constexpr int kMaxDemos = 10;
inline constexpr const char* kOpenDemoFolder = "demos";
std::string DemoFileName(int n);
// Copies the demos of the folder from to the folder to, each once it reads as a demo (ToolError
// naming it otherwise), and removes the demos an earlier set left at to. With fromOpen, a file in
// from that is no demo's name is refused as pack refuses every name it does not know.
void CopyDemos(const std::filesystem::path& from, const std::filesystem::path& to, bool fromOpen);
