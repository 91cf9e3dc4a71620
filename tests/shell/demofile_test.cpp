// The demo file: what is written reads back record for record, and every kind of damage, another
// version and another data set are refused with their message.
#include "shell/demofile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "player/weapons.h"

namespace {

// ParseDemo gets this same number as the data set asked for, so a demo from Start() matches. The
// refusal case writes 99 in its place.
constexpr std::uint64_t kDataSet = 0x1234567890ABCDEFull;

// A start that ParseDemo accepts as it stands, so a refusal case that alters one thing fails for
// that alone. Fields the tests read back hold nonzero values, and nukagecount and lavacount
// differ, so a lost or swapped field shows.
DemoStart Start() {
  DemoStart start;
  start.program = "0.1";
  start.dataset = kDataSet;
  start.lookwidth = 640;
  // Episode 1 and map 3 are also what the Level record opening Records() names. Change both places
  // together.
  start.game.episode = 1;
  start.game.mapnum = 3;
  start.game.difficulty = 2;
  start.game.health = 100;
  start.ratios[2].kill = 75;
  start.nukagecount = 7;
  start.lavacount = 9;
  return start;
}

// The casts narrow without a check, so tics has to stay within 0 to 255 and the movements within
// 16 signed bits, or a different frame is written than the one asked for.
DemoRecord Frame(int tics, int x, int y, std::uint32_t buttons) {
  return {.kind = DemoRecord::Frame,
          .tics = static_cast<std::uint8_t>(tics),
          .controlx = static_cast<std::int16_t>(x),
          .controly = static_cast<std::int16_t>(y),
          .buttons = buttons};
}

// A short demo holding every kind of record, its end counting its four frames.
std::vector<DemoRecord> Records() {
  // Each part gets its own value: part 0 is 0x01010101, part 1 is 0x02020202. Parts stored in the
  // wrong order therefore fail the comparison.
  DemoHashes hashes{};
  for (int i = 0; i < NUMDEMOPARTS; ++i) hashes[i] = 0x01010101u * static_cast<std::uint32_t>(i + 1);
  // The refusal cases pick records by index, so the order matters: 2 is the second frame, 3 the
  // keys, 6 the check. The check's tic is the sum before it, 1 + 2 + 10 = 13. The death frame
  // counts as a frame too, which makes 4 frames and 13 + 3 = 16 tics.
  return {
      {.kind = DemoRecord::Level, .episode = 1, .map = 3, .rndindex = 200},
      Frame(1, 0, -35, 1),
      Frame(2, -140, 0, 1),  // the buttons kept from the frame before
      {.kind = DemoRecord::Keys, .key = '2', .weaponkeys = 0x104},
      Frame(10, 1000, -1000, (1u << 17) | 8),
      {.kind = DemoRecord::Random, .rndindex = 17},
      {.kind = DemoRecord::Check, .tic = 13, .hashes = hashes},
      {.kind = DemoRecord::EndGame},
      {.kind = DemoRecord::DeathFrame, .tics = 3},
      {.kind = DemoRecord::End, .frames = 4, .totaltics = 16, .endhash = 0xFEDCBA9876543210ull},
  };
}

// Bad records are passed on unchecked, so that ParseDemo is what refuses them.
Bytes Write(const DemoStart& start, const std::vector<DemoRecord>& records) {
  DemoWriter writer(start);
  for (const DemoRecord& r : records) writer.Add(r);
  return writer.Finish();
}

// Writes the checksum anew, so that a change reaches the record checks.
void Reseal(Bytes& bytes) {
  // The checksum sits in bytes 8 to 15, lowest byte first, and covers everything from byte 16 on.
  // The buffer must hold at least 16 bytes, or the subtraction wraps round; the case that empties
  // it does not reseal.
  DemoHash hash;
  hash.Add(bytes.data() + 16, bytes.size() - 16);
  for (int i = 0; i < 8; ++i) bytes[8 + i] = static_cast<std::uint8_t>(hash.value >> (8 * i));
}

// Compares the fields of all kinds, whatever the kind, so a field that a record does not use must
// come back with its default. A field added to DemoRecord needs adding here, or its loss goes
// unnoticed.
bool SameRecord(const DemoRecord& a, const DemoRecord& b) {
  return a.kind == b.kind && a.tics == b.tics && a.controlx == b.controlx && a.controly == b.controly &&
         a.buttons == b.buttons && a.episode == b.episode && a.map == b.map && a.rndindex == b.rndindex &&
         a.key == b.key && a.weaponkeys == b.weaponkeys && a.tic == b.tic && a.hashes == b.hashes &&
         a.frames == b.frames && a.totaltics == b.totaltics && a.endhash == b.endhash;
}

TEST(DemoFile, ReadsBackTheStartAndEveryRecordAsWritten) {
  const std::vector<DemoRecord> records = Records();
  const Bytes bytes = Write(Start(), records);
  DemoStart start;
  // An empty message means the demo was accepted. The assertion stops the test here otherwise,
  // since the reader below relies on a valid demo.
  ASSERT_EQ(ParseDemo(bytes, "a.kzt", kDataSet, start), "");
  EXPECT_EQ(start.program, "0.1");
  EXPECT_EQ(start.lookwidth, 640);
  EXPECT_EQ(+start.game.mapnum, 3);
  EXPECT_EQ(+start.game.health, 100);
  EXPECT_EQ(+start.ratios[2].kill, 75);
  EXPECT_EQ(start.nukagecount, 7);
  EXPECT_EQ(start.lavacount, 9);
  DemoReader reader(bytes);
  for (const DemoRecord& expected : records) {
    DemoRecord r;
    // Peek leaves the reader on the record and Skip moves past it, so the two go in pairs.
    ASSERT_TRUE(reader.Peek(r));
    EXPECT_TRUE(SameRecord(r, expected)) << "record of kind " << +expected.kind;
    reader.Skip();
  }
  EXPECT_TRUE(reader.AtEnd());
  // A quiet frame (no movement, buttons as before) takes one byte.
  const Bytes longer = [&] {
    std::vector<DemoRecord> more = records;
    // The new frame goes before the end record, which has to stay last. Its one tic raises the
    // totals below from 4 to 5 frames and from 16 to 17 tics.
    more.insert(more.end() - 1, Frame(1, 0, 0, (1u << 17) | 8));
    more.back().frames = 5;
    more.back().totaltics = 17;
    return Write(Start(), more);
  }();
  EXPECT_EQ(longer.size(), bytes.size() + 1);
}

TEST(DemoFile, RefusesDamageAnotherVersionAndAnotherDataSet) {
  // A case alters the input before writing, the bytes after it, or both; a null function leaves
  // that step out. Changes made before writing get a matching checksum from the writer, so only
  // damage from byte 16 on needs reseal to get past the checksum.
  struct Case {
    const char* what;
    std::function<void(DemoStart&, std::vector<DemoRecord>&)> change;  // before writing
    std::function<void(Bytes&)> damage;                                // after
    bool reseal;
    std::string message;
  };
  const std::string damaged = "The demo a.kzt is damaged: ";
  // Records start at byte 388 and the opening level takes four bytes, so 388 + 4 is the first byte
  // of the first frame. The turning case gives a frame of 2 tics -201, just over 100 a tic; the
  // 1000 in 10 tics of Records() is still accepted.
  const std::vector<Case> cases = {
      {"empty", nullptr, [](Bytes& b) { b.clear(); }, false, "a.kzt is not a demo."},
      {"another kind of file", nullptr, [](Bytes& b) { b[0] = 'P'; }, false, "a.kzt is not a demo."},
      {"another version", nullptr, [](Bytes& b) { b[4] = 2; }, false,
       "The demo a.kzt was recorded in version 2 of the demo format; this program plays version 1."},
      {"a byte changed", nullptr, [](Bytes& b) { b[b.size() - 20] ^= 4; }, false,
       damaged + "its checksum does not match."},
      {"cut short", nullptr, [](Bytes& b) { b.resize(b.size() - 3); }, false,
       damaged + "its checksum does not match."},
      {"another data set", [](DemoStart& s, auto&) { s.dataset = 99; }, nullptr, false,
       "The demo a.kzt was made on another data set."},
      {"header size", nullptr, [](Bytes& b) { b[6] = 0; }, true, damaged + "its header has the wrong size."},
      {"view width", [](DemoStart& s, auto&) { s.lookwidth = 100; }, nullptr, false,
       damaged + "its view width is 100."},
      {"no such level", [](DemoStart& s, auto&) { s.game.mapnum = 12; }, nullptr, false,
       damaged + "it starts on no level the game has."},
      {"header and game state disagree", nullptr, [](Bytes& b) { b[43] = 4; }, true,
       damaged + "it starts on no level the game has."},
      {"weapon in hand", [](DemoStart& s, auto&) { s.game.weaponinhand = NUMWEAPONS; }, nullptr, false,
       damaged + "its game state has a weapon number outside the weapons."},
      {"first record", [](DemoStart&, auto& r) { r.erase(r.begin()); }, nullptr, false,
       damaged + "it does not begin with its first level."},
      {"too many tics", nullptr, [](Bytes& b) { b[388 + 4] = 0x0B; }, true,
       damaged + "a frame holds controls no frame can have."},
      {"turning too far", [](DemoStart&, auto& r) { r[2].controlx = -201; }, nullptr, false,
       damaged + "a frame holds controls no frame can have."},
      {"unknown record", nullptr, [](Bytes& b) { b[388 + 4] = 0x70; }, true,
       damaged + "a record cannot be read."},
      {"a level no map has", [](DemoStart&, auto& r) { r[0].episode = 4; }, nullptr, false,
       damaged + "it does not begin with its first level."},
      {"a later level no map has",
       [](DemoStart&, auto& r) {
         // Placed after the opening level and two frames, so the check of the first record passes
         // and the one for later levels has to catch it.
         r.insert(r.begin() + 3, {.kind = DemoRecord::Level, .episode = 2, .map = 11});
       },
       nullptr, false, damaged + "it names a level the game does not have."},
      {"no such key", [](DemoStart&, auto& r) { r[3].key = 400; }, nullptr, false,
       damaged + "it holds a key no keyboard has."},
      {"a check in the wrong place", [](DemoStart&, auto& r) { r[6].tic = 12; }, nullptr, false,
       damaged + "a check is out of its place."},
      {"end miscounts", [](DemoStart&, auto& r) { r.back().frames = 5; }, nullptr, false,
       damaged + "its end does not count its frames."},
      {"after the end", [](DemoStart&, auto& r) { r.push_back(r[1]); }, nullptr, false,
       damaged + "records follow its end."},
      {"no end", [](DemoStart&, auto& r) { r.pop_back(); }, nullptr, false,
       damaged + "it ends before its end record."},
      {"a record cut at the end", nullptr, [](Bytes& b) { b.resize(b.size() - 3); }, true,
       damaged + "a record cannot be read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Start and records are built anew for each case, so no change carries over into the next.
    DemoStart start = Start();
    std::vector<DemoRecord> records = Records();
    if (c.change) c.change(start, records);
    Bytes bytes = Write(start, records);
    if (c.damage) c.damage(bytes);
    if (c.reseal) Reseal(bytes);
    DemoStart parsed;
    // The whole message is compared, so a case caught by a different check than the intended one
    // fails as well.
    EXPECT_EQ(ParseDemo(bytes, "a.kzt", kDataSet, parsed), c.message);
  }
}

TEST(DemoFile, AnyDataSetIsAcceptedWhenNoneIsAskedFor) {
  DemoStart start;
  // A data set of 0 turns the comparison off, and the number stored in the demo is still handed
  // back in start.
  EXPECT_EQ(ParseDemo(Write(Start(), Records()), "a.kzt", 0, start), "");
  EXPECT_EQ(start.dataset, kDataSet);
}

}  // namespace
