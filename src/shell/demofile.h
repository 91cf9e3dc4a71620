// The demo file: a header with the start of a game (the data set it was made on, the view width the
// world looked at, the game state) and a stream of records, one per world frame (its tics and the
// controls it read) with the level starts, the keys, the hash checks and the end between them.
// A demo is outside input: ParseDemo checks a file whole, record by record, before anything plays.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/bytes.h"
#include "shell/gamestate.h"

inline constexpr char DEMO_MAGIC[4] = {'K', 'Z', 'D', 'M'};
inline constexpr std::uint16_t DEMO_VERSION = 1;
inline constexpr std::size_t DEMO_HEADER_BYTES = 388;
inline constexpr std::size_t DEMO_PROGRAM_BYTES = 16;
inline constexpr int DEMO_CHECK_TICS = 35;  // a hash of the world every this many world tics

// The parts of the world a check hashes, in the order a check stores them.
enum DemoPart : int {
  dp_player,
  dp_actors,
  dp_doors,
  dp_pushwall,
  dp_statics,
  dp_gamestate,
  dp_maps,
  dp_random,
  NUMDEMOPARTS
};
using DemoHashes = std::array<std::uint32_t, NUMDEMOPARTS>;
// What a part is called in the log.
const char* DemoPartName(int part);

// Everything that decides how the recorded game goes before its first frame.
struct DemoStart {
  std::string program;          // the version of the program that recorded it
  std::uint64_t dataset = 0;    // DemoDataSetIdentity of the data set
  std::uint16_t lookwidth = 0;  // the view width the world's look cast at
  gametype game{};              // the game state as the game loop began
  std::array<LRstruct, MAPSPEREPISODE> ratios{};
  std::uint8_t nukagecount = 0;  // the floors' damage clocks, which carry on from game to game
  std::uint8_t lavacount = 0;
};

// One record of the stream.
struct DemoRecord {
  enum Kind : std::uint8_t { Frame, DeathFrame, Level, Keys, Random, EndGame, Check, End };
  Kind kind = Frame;
  std::uint8_t tics = 0;         // Frame, DeathFrame
  std::int16_t controlx = 0;     // Frame
  std::int16_t controly = 0;     // Frame
  std::uint32_t buttons = 0;     // Frame: bit n, logical button n
  std::uint8_t episode = 0;      // Level
  std::uint8_t map = 0;          // Level
  std::uint8_t rndindex = 0;     // Level, Random
  std::uint16_t key = 0;         // Keys: the key the special keys read
  std::uint16_t weaponkeys = 0;  // Keys: bit n, the key of weapon n held
  std::uint32_t tic = 0;         // Check: the world tics played when it was taken
  DemoHashes hashes{};           // Check
  std::uint32_t frames = 0;      // End: the frames of the demo
  std::uint32_t totaltics = 0;   // End: their tics
  std::uint64_t endhash = 0;     // End: the hash of the world where the recording ended
};

// Writes a demo: the header once, then records in order; Finish seals it with its checksum.
class DemoWriter {
 public:
  explicit DemoWriter(const DemoStart& start);
  void Add(const DemoRecord& record);
  // The whole file, its checksum filled in; the writer is done.
  Bytes Finish();

 private:
  Bytes bytes_;
  std::uint32_t buttons_ = 0;  // the last frame's, which a frame that keeps them does not repeat
};

// Reads the records of a demo that ParseDemo accepted, in order.
class DemoReader {
 public:
  DemoReader() = default;
  explicit DemoReader(ByteSpan bytes);
  // The next record, without taking it; false at the end of the stream.
  bool Peek(DemoRecord& record) const;
  void Skip();
  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  std::size_t Decode(std::size_t at, DemoRecord& record, std::uint32_t& buttons) const;
  ByteSpan bytes_;
  std::size_t pos_ = DEMO_HEADER_BYTES;
  std::uint32_t buttons_ = 0;
};

// Checks a whole demo file: its header, the data set it was made on (dataset, unless 0), its
// checksum and every record. On success fills start and returns an empty text; otherwise the
// reason it is refused, naming the file.
std::string ParseDemo(ByteSpan bytes, const std::string& name, std::uint64_t dataset, DemoStart& start);

// The FNV-1a hash that the file's checksum, the data-set identity and the checks use.
struct DemoHash {
  std::uint64_t value = 0xCBF29CE484222325ull;
  void Add(const void* data, std::size_t size);
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
  std::uint32_t Short() const { return static_cast<std::uint32_t>(value ^ (value >> 32)); }
};
