/*
 * Turns a recorded game into bytes and back: a fixed header, then a stream of records of varying
 * length. DemoWriter lays the header down first, appends records, and fills in the checksum last,
 * when no byte can change any more. DemoReader walks the stream from just past the header, and
 * ParseDemo uses it to go through a whole file before handing out its start state. Writer and
 * reader both remember the last frame's buttons, because a frame stores them only when they
 * change, so records make sense only when read in order from the first.
 */
#include "shell/demofile.h"

#include <cstring>

#include "input/controls.h"
#include "input/in_input.h"

namespace {

// Header layout.
constexpr std::size_t kVersionAt = 4, kHeaderSizeAt = 6, kChecksumAt = 8, kProgramAt = 16, kDataSetAt = 32,
                      kLookWidthAt = 40, kEpisodeAt = 42, kMapAt = 43, kDifficultyAt = 44, kNukageAt = 45,
                      kLavaAt = 46, kGameAt = 48, kRatiosAt = kGameAt + sizeof(gametype);
// The game state and the ratios are stored as raw memory, so a change to the size of either struct
// stops the build here instead of silently shifting the layout.
static_assert(kRatiosAt + sizeof(LRstruct) * MAPSPEREPISODE == DEMO_HEADER_BYTES);
constexpr std::size_t kCheckedFrom = 16;  // the checksum covers everything after itself

// A record's first byte: a frame holds its tics (1 to 10) in the low four bits and says which
// values follow in the high four; a byte whose low four bits are 0 starts another record.
constexpr std::uint8_t kTicsMask = 0x0F;
// These bits share values with the record kinds below, and the low four bits tell them apart: 0x53
// is a frame of 3 tics with controlx and buttons, 0x50 is a check.
constexpr std::uint8_t kHasControlX = 0x10, kHasControlY = 0x20, kHasButtons = 0x40, kDeathFrame = 0x80;
constexpr std::uint8_t kLevel = 0x10, kKeys = 0x20, kRandom = 0x30, kEndGame = 0x40, kCheck = 0x50,
                       kEnd = 0x60;
// Four bits could hold up to 15; ParseDemo refuses 11 to 15.
constexpr int kMaxTics = 10;
constexpr std::uint32_t kButtonBits = (1u << NUMBUTTONS) - 1;
constexpr std::uint16_t kWeaponKeyBits = (1u << 9) - 1;
constexpr int kMinLookWidth = 320, kMaxLookWidth = 16384;

bool ValidLevel(int episode, int map) {
  return episode >= 0 && episode < NUMEPISODES &&
         ((map >= 0 && map < MAPSPEREPISODE) || (episode == SPECIALEPISODE && map == SPECIALMAP));
}

// The skipped 16 bytes include the checksum field itself, so the sum comes out the same before
// Finish fills it in and after.
std::uint64_t Checksum(ByteSpan bytes) {
  DemoHash hash;
  if (bytes.size() > kCheckedFrom) hash.Add(bytes.data() + kCheckedFrom, bytes.size() - kCheckedFrom);
  return hash.value;
}

// The low half is read in a statement of its own: within one expression the two reads could happen
// in either order and swap the halves.
std::uint64_t U64(ByteReader& in) {
  const std::uint64_t low = in.U32();
  return low | std::uint64_t{in.U32()} << 32;
}

}  // namespace

// The names stand in the order of DemoPart, and a part added there needs its name at the same
// place here.
const char* DemoPartName(int part) {
  static constexpr const char* names[NUMDEMOPARTS] = {
      "the player",  "the actors",     "the doors and areas", "the push wall",
      "the statics", "the game state", "the tile maps",       "the random index",
  };
  return part >= 0 && part < NUMDEMOPARTS ? names[part] : "?";
}

// The value carries on from call to call, so adding data in pieces gives the same hash as adding
// it at once; the order of the pieces matters.
void DemoHash::Add(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001B3ull;
}

DemoWriter::DemoWriter(const DemoStart& start) {
  bytes_.assign(DEMO_HEADER_BYTES, 0);
  std::memcpy(bytes_.data(), DEMO_MAGIC, sizeof DEMO_MAGIC);
  ByteWriter out(bytes_);
  out.PatchU16(kVersionAt, DEMO_VERSION);
  out.PatchU16(kHeaderSizeAt, DEMO_HEADER_BYTES);
  // At most 15 characters are copied, so the last byte of the field keeps the zero it was filled
  // with.
  std::strncpy(reinterpret_cast<char*>(bytes_.data() + kProgramAt), start.program.c_str(),
               DEMO_PROGRAM_BYTES - 1);
  out.PatchU32(kDataSetAt, static_cast<std::uint32_t>(start.dataset));
  out.PatchU32(kDataSetAt + 4, static_cast<std::uint32_t>(start.dataset >> 32));
  out.PatchU16(kLookWidthAt, start.lookwidth);
  // Episode, map and difficulty also lie inside the game state copied below; ParseDemo refuses a
  // file where the two disagree.
  bytes_[kEpisodeAt] = static_cast<std::uint8_t>(start.game.episode);
  bytes_[kMapAt] = static_cast<std::uint8_t>(start.game.mapnum);
  bytes_[kDifficultyAt] = static_cast<std::uint8_t>(start.game.difficulty);
  bytes_[kNukageAt] = start.nukagecount;
  bytes_[kLavaAt] = start.lavacount;
  std::memcpy(bytes_.data() + kGameAt, &start.game, sizeof start.game);
  std::memcpy(bytes_.data() + kRatiosAt, start.ratios.data(), sizeof(LRstruct) * MAPSPEREPISODE);
}

// A frame's tics must be 1 to 15 to fit the low four bits: with 0 tics and a controlx the first
// byte would be 0x10, which reads back as a level start.
void DemoWriter::Add(const DemoRecord& r) {
  ByteWriter out(bytes_);
  switch (r.kind) {
    case DemoRecord::Frame: {
      std::uint8_t first = r.tics;
      if (r.controlx) first |= kHasControlX;
      if (r.controly) first |= kHasControlY;
      if (r.buttons != buttons_) first |= kHasButtons;
      out.U8(first);
      if (r.controlx) out.U16(static_cast<std::uint16_t>(r.controlx));
      if (r.controly) out.U16(static_cast<std::uint16_t>(r.controly));
      if (r.buttons != buttons_) out.U24(r.buttons);
      // Updated only after both comparisons above, which must agree on whether the buttons follow.
      // For buttons 5, 5, 0 the first and third frames store them and the second does not.
      buttons_ = r.buttons;
      break;
    }
    case DemoRecord::DeathFrame:
      out.U8(kDeathFrame | r.tics);
      break;
    case DemoRecord::Level:
      out.U8(kLevel);
      out.U8(r.episode);
      out.U8(r.map);
      out.U8(r.rndindex);
      break;
    case DemoRecord::Keys:
      out.U8(kKeys);
      out.U16(r.key);
      out.U16(r.weaponkeys);
      break;
    case DemoRecord::Random:
      out.U8(kRandom);
      out.U8(r.rndindex);
      break;
    case DemoRecord::EndGame:
      out.U8(kEndGame);
      break;
    case DemoRecord::Check:
      out.U8(kCheck);
      out.U32(r.tic);
      for (std::uint32_t h : r.hashes) out.U32(h);
      break;
    case DemoRecord::End:
      out.U8(kEnd);
      out.U32(r.frames);
      out.U32(r.totaltics);
      out.U32(static_cast<std::uint32_t>(r.endhash));
      out.U32(static_cast<std::uint32_t>(r.endhash >> 32));
      break;
  }
}

// Moves the bytes out of the writer, so nothing can be added afterwards.
Bytes DemoWriter::Finish() {
  const std::uint64_t sum = Checksum(bytes_);
  ByteWriter out(bytes_);
  out.PatchU32(kChecksumAt, static_cast<std::uint32_t>(sum));
  out.PatchU32(kChecksumAt + 4, static_cast<std::uint32_t>(sum >> 32));
  return std::move(bytes_);
}

DemoReader::DemoReader(ByteSpan bytes) : bytes_(bytes) {}

// Returns the position just past the record, or 0 when it cannot be read; 0 is never a real
// position, as records start after the header. The caller's buttons go in as the previous frame's
// and come out as this one's.
std::size_t DemoReader::Decode(std::size_t at, DemoRecord& r, std::uint32_t& buttons) const {
  ByteReader in(bytes_, at);
  r = DemoRecord{};
  const std::uint8_t first = in.U8();
  if (first & kTicsMask) {
    r.tics = first & kTicsMask;
    if (first & kDeathFrame) {
      if (first & (kHasControlX | kHasControlY | kHasButtons)) return 0;  // the death turn reads tics alone
      r.kind = DemoRecord::DeathFrame;
    } else {
      r.kind = DemoRecord::Frame;
      if (first & kHasControlX) r.controlx = in.I16();
      if (first & kHasControlY) r.controly = in.I16();
      if (first & kHasButtons) buttons = in.U24();
      r.buttons = buttons;
    }
  } else {
    switch (first) {
      case kLevel:
        r.kind = DemoRecord::Level;
        r.episode = in.U8();
        r.map = in.U8();
        r.rndindex = in.U8();
        break;
      case kKeys:
        r.kind = DemoRecord::Keys;
        r.key = in.U16();
        r.weaponkeys = in.U16();
        break;
      case kRandom:
        r.kind = DemoRecord::Random;
        r.rndindex = in.U8();
        break;
      case kEndGame:
        r.kind = DemoRecord::EndGame;
        break;
      case kCheck:
        r.kind = DemoRecord::Check;
        r.tic = in.U32();
        for (std::uint32_t& h : r.hashes) h = in.U32();
        break;
      case kEnd:
        r.kind = DemoRecord::End;
        r.frames = in.U32();
        r.totaltics = in.U32();
        r.endhash = U64(in);
        break;
      default:
        return 0;
    }
  }
  // Reads past the end are caught here once for all kinds, so a record cut short counts as
  // unreadable.
  return in.failed() ? 0 : in.pos();
}

// Decodes with a copy of the buttons, so peeking any number of times leaves the reader as it was.
bool DemoReader::Peek(DemoRecord& record) const {
  if (AtEnd()) return false;
  std::uint32_t buttons = buttons_;
  return Decode(pos_, record, buttons) != 0;
}

// Takes the record and keeps its buttons for the next frame. An unreadable record moves the reader
// to the end, so a loop until AtEnd still finishes.
void DemoReader::Skip() {
  DemoRecord record;
  const std::size_t next = AtEnd() ? 0 : Decode(pos_, record, buttons_);
  pos_ = next ? next : bytes_.size();
}

// Checks run from the outermost inwards, and start is written only once the end record has passed,
// so a refused demo leaves it untouched.
std::string ParseDemo(ByteSpan bytes, const std::string& name, std::uint64_t dataset, DemoStart& start) {
  const std::string damaged = "The demo " + name + " is damaged: ";
  if (bytes.size() < DEMO_HEADER_BYTES || std::memcmp(bytes.data(), DEMO_MAGIC, sizeof DEMO_MAGIC) != 0)
    return name + " is not a demo.";
  ByteReader header(bytes);
  // Version, header size and checksum lie next to each other at 4, 6 and 8, so one seek serves all
  // three reads.
  header.Seek(kVersionAt);
  const std::uint16_t version = header.U16();
  if (version != DEMO_VERSION)
    return "The demo " + name + " was recorded in version " + std::to_string(version) +
           " of the demo format; this program plays version " + std::to_string(DEMO_VERSION) + ".";
  if (header.U16() != DEMO_HEADER_BYTES) return damaged + "its header has the wrong size.";
  if (U64(header) != Checksum(bytes)) return damaged + "its checksum does not match.";

  DemoStart s;
  const char* program = reinterpret_cast<const char*>(bytes.data() + kProgramAt);
  // The length is bounded by the field, which need not hold a terminating zero.
  s.program.assign(program, strnlen(program, DEMO_PROGRAM_BYTES));
  header.Seek(kDataSetAt);
  s.dataset = U64(header);
  if (dataset != 0 && s.dataset != dataset) return "The demo " + name + " was made on another data set.";
  s.lookwidth = header.U16();
  std::memcpy(&s.game, bytes.data() + kGameAt, sizeof s.game);
  std::memcpy(s.ratios.data(), bytes.data() + kRatiosAt, sizeof(LRstruct) * MAPSPEREPISODE);
  s.nukagecount = bytes[kNukageAt];
  s.lavacount = bytes[kLavaAt];
  // The width must be a multiple of 16 from 320 to 16384: 336 passes, 328 does not.
  if (s.lookwidth < kMinLookWidth || s.lookwidth > kMaxLookWidth || s.lookwidth % 16 != 0)
    return damaged + "its view width is " + std::to_string(s.lookwidth) + ".";
  if (!ValidLevel(s.game.episode, s.game.mapnum) || s.game.difficulty < 0 || s.game.difficulty > 3 ||
      bytes[kEpisodeAt] != s.game.episode || bytes[kMapAt] != s.game.mapnum ||
      bytes[kDifficultyAt] != s.game.difficulty)
    return damaged + "it starts on no level the game has.";
  if (const std::string why = CheckGameState(s.game); !why.empty())
    return damaged + "its game state has a " + why + ".";

  // Every record, in order: well formed, within the game's ranges, the stream ending at its end.
  DemoReader reader(bytes);
  std::uint32_t frames = 0, tics = 0, lastCheck = 0;
  bool first = true;
  DemoRecord r;
  while (!reader.AtEnd()) {
    // Peek has to be tested before Skip, which would pass over an unreadable record by jumping to
    // the end.
    if (!reader.Peek(r)) return damaged + "a record cannot be read.";
    reader.Skip();
    if (first && (r.kind != DemoRecord::Level || r.episode != s.game.episode || r.map != s.game.mapnum))
      return damaged + "it does not begin with its first level.";
    first = false;
    switch (r.kind) {
      case DemoRecord::Frame:
      case DemoRecord::DeathFrame: {
        // Movement is limited by the frame's length, so 3 tics allow three times MAXMOVEPERTIC
        // either way. A death frame decodes with zero controls and passes.
        const int limit = MAXMOVEPERTIC * r.tics;
        if (r.tics > kMaxTics || r.controlx < -limit || r.controlx > limit || r.controly < -limit ||
            r.controly > limit || (r.buttons & ~kButtonBits))
          return damaged + "a frame holds controls no frame can have.";
        ++frames;
        tics += r.tics;
        break;
      }
      case DemoRecord::Level:
        if (!ValidLevel(r.episode, r.map)) return damaged + "it names a level the game does not have.";
        break;
      case DemoRecord::Keys:
        if (r.key >= NUMKEYS || (r.weaponkeys & ~kWeaponKeyBits))
          return damaged + "it holds a key no keyboard has.";
        break;
      case DemoRecord::Check:
        // A check must carry exactly the tics counted so far: after frames of 2 and 3 tics, only 5
        // is accepted.
        if (r.tic != tics || r.tic < lastCheck) return damaged + "a check is out of its place.";
        lastCheck = r.tic;
        break;
      case DemoRecord::End:
        // Skip has already moved past the end record, so any byte left over lies behind it.
        if (!reader.AtEnd()) return damaged + "records follow its end.";
        if (r.frames != frames || r.totaltics != tics) return damaged + "its end does not count its frames.";
        start = s;
        return {};
      case DemoRecord::Random:
      case DemoRecord::EndGame:
        break;
    }
  }
  // Running out of records is a refusal, since the only way to succeed is through an end record.
  return damaged + "it ends before its end record.";
}
