/*
 * Composes each music track in memory, decodes the bytes with a small MIDI reader and checks the
 * song that comes out: length, tempo, note counts and pitch ranges per channel. The reader throws
 * on bytes it cannot accept, which GoogleTest reports as a failure of the running test, so later
 * checks see only files that decoded to the end. The last test writes the tracks to a scratch
 * directory and starts three of them through the sound manager.
 */
#include "content/music.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "audio/sound.h"
#include "support/fixtures.h"

namespace {

using namespace content;

struct NoteOn {
  std::uint32_t tick;
  int channel, key, velocity;
};

// What a test needs from a standard MIDI file, read strictly: any malformed byte fails the test.
struct ParsedMidi {
  int format = -1, division = 0;
  std::vector<std::string> trackNames;
  std::vector<NoteOn> notes;
  std::map<int, int> programs;  // channel -> program
  std::uint32_t tempo = 0;      // microseconds per beat
  std::uint32_t endTick = 0;
  int unmatched = 0;  // note-ons never switched off
};

ParsedMidi Parse(const std::vector<std::uint8_t>& f) {
  ParsedMidi m;
  std::size_t p = 0;
  auto need = [&](std::size_t n) {
    if (p + n > f.size()) throw std::runtime_error("truncated");
  };
  auto big = [&](int n) {
    need(static_cast<std::size_t>(n));
    std::uint32_t v = 0;
    // MIDI numbers are big-endian: the bytes 0x01 0xE0 give 1 * 256 + 224 = 480.
    for (int i = 0; i < n; ++i) v = (v << 8) | f[p++];
    return v;
  };
  auto tag = [&](const char* t) {
    need(4);
    if (std::string(f.begin() + static_cast<long>(p), f.begin() + static_cast<long>(p) + 4) != t)
      throw std::runtime_error("bad tag");
    p += 4;
  };
  tag("MThd");
  if (big(4) != 6) throw std::runtime_error("header length");
  m.format = static_cast<int>(big(2));
  const int tracks = static_cast<int>(big(2));
  m.division = static_cast<int>(big(2));
  for (int t = 0; t < tracks; ++t) {
    tag("MTrk");
    const std::size_t end = p + big(4);
    if (end > f.size()) throw std::runtime_error("track past the end");
    std::uint32_t tick = 0;
    // Counts presses per channel and key, so two presses of one key need two releases; a single
    // release would leave 1 to be added to unmatched. The map starts afresh for each track, so a
    // release in another track does not count.
    std::map<std::pair<int, int>, int> open;
    bool ended = false;
    while (p < end) {
      std::uint32_t delta = 0;
      for (;;) {
        need(1);
        const std::uint8_t b = f[p++];
        // Delta times carry seven bits a byte, high bits first, and a set top bit means another
        // byte follows: 0x83 0x60 gives 3 * 128 + 96 = 480 ticks.
        delta = (delta << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
      }
      tick += delta;
      need(1);
      const std::uint8_t status = f[p++];
      if (status == 0xFF) {
        const int type = static_cast<int>(big(1));
        const std::uint32_t len = big(1);
        need(len);
        if (type == 0x03)
          m.trackNames.emplace_back(f.begin() + static_cast<long>(p), f.begin() + static_cast<long>(p + len));
        if (type == 0x51) m.tempo = (f[p] << 16) | (f[p + 1] << 8) | f[p + 2];
        if (type == 0x2F) ended = true;
        p += len;
        continue;
      }
      if (status < 0x80) throw std::runtime_error("running status is not used");
      const int channel = status & 0x0F;
      const int kind = status & 0xF0;
      if (kind == 0xC0) {
        m.programs[channel] = static_cast<int>(big(1));
      } else if (kind == 0x90 || kind == 0x80) {
        const int key = static_cast<int>(big(1));
        const int velocity = static_cast<int>(big(1));
        if (key > 127 || velocity > 127) throw std::runtime_error("data byte");
        // MIDI lets a note-on with velocity 0 stand for a release, so it falls through to the
        // closing branch.
        if (kind == 0x90 && velocity > 0) {
          m.notes.push_back({tick, channel, key, velocity});
          ++open[{channel, key}];
        } else if (open[{channel, key}] > 0) {
          --open[{channel, key}];
        }
      } else if (kind == 0xB0) {
        big(2);
      } else {
        throw std::runtime_error("unexpected event");
      }
    }
    // The cursor must land exactly on the end worked out from the track header; an event that ran
    // past it leaves p beyond end.
    if (!ended || p != end) throw std::runtime_error("track does not end with its end event");
    for (const auto& [key, count] : open) m.unmatched += count;
    m.endTick = std::max(m.endTick, tick);
  }
  if (p != f.size()) throw std::runtime_error("bytes after the last track");
  return m;
}

// Ticks over ticks per beat give beats, and the tempo turns these into time: 96000 ticks at 480 a
// beat are 200 beats, which at 500000 microseconds each last 100 seconds. One tempo is applied to
// the whole song.
double Seconds(const ParsedMidi& m) { return m.endTick / static_cast<double>(m.division) * m.tempo / 1e6; }

std::vector<NoteOn> Channel(const ParsedMidi& m, int channel) {
  std::vector<NoteOn> out;
  for (const NoteOn& n : m.notes)
    if (n.channel == channel) out.push_back(n);
  return out;
}

TEST(ContentMusic, EveryTrackIsAWellFormedSongWithBassDrumsHarmonyAndMelody) {
  std::set<std::vector<std::uint8_t>> distinct;
  for (int track = 0; track < LASTMUSIC; ++track) {
    SCOPED_TRACE(musicFileNames[static_cast<std::size_t>(track)]);
    const std::vector<std::uint8_t> file = ComposeMusic(track);
    distinct.insert(file);
    const ParsedMidi m = Parse(file);
    EXPECT_EQ(m.format, 1);
    EXPECT_EQ(m.division, 480);
    EXPECT_EQ(m.unmatched, 0) << "every note is released";
    // Integer division drops the fraction, so the stored value must not be rounded up: at 140
    // beats a minute 428571 gives back 140, while 428572 would give 139.
    EXPECT_EQ(60000000u / m.tempo, static_cast<unsigned>(MusicTempo(track)));
    EXPECT_GE(Seconds(m), 50.0);
    EXPECT_LE(Seconds(m), 200.0);
    EXPECT_GE(Channel(m, 0).size(), 40u) << "melody";
    EXPECT_GE(Channel(m, 3).size(), 40u) << "bass";
    EXPECT_GE(Channel(m, 9).size(), 60u) << "drums";
    EXPECT_GE(Channel(m, 1).size() + Channel(m, 2).size(), 40u) << "harmony";
    for (const NoteOn& n : Channel(m, 3)) ASSERT_LT(n.key, 64) << "bass stays low";
    for (const NoteOn& n : Channel(m, 0)) ASSERT_GE(n.key, 55) << "melody stays above the bass";
    EXPECT_FALSE(m.programs.count(9)) << "drums keep the drum kit";
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(LASTMUSIC));
  EXPECT_EQ(ComposeMusic(MUS_TRACK07), ComposeMusic(MUS_TRACK07)) << "deterministic";
}

TEST(ContentMusic, TempoAndMoodFollowTheRole) {
  EXPECT_LE(MusicTempo(MUS_MENU), 90) << "the menu is calm";
  EXPECT_LE(MusicTempo(MUS_TITLE), 100);
  EXPECT_GE(MusicTempo(MUS_VICTORY), 100) << "victory is brisk";
  // A set sorts and drops duplicates, so its size counts different tempos, begin() is the slowest
  // and rbegin() the fastest.
  std::set<int> levelTempos;
  for (int track = 1; track < LASTMUSIC; ++track)
    if (track != MUS_VICTORY && track != MUS_MENU) levelTempos.insert(MusicTempo(track));
  EXPECT_GE(levelTempos.size(), 10u) << "levels differ in pace";
  EXPECT_GE(*levelTempos.rbegin(), 140) << "some levels drive hard";
  EXPECT_LE(*levelTempos.begin(), 85) << "some levels creep";
}

TEST(ContentMusic, TheFirstThemeReturnsNoteForNote) {
  // Level tracks are intro (4 bars), A (8), B (8), A (8), ...: the melody of bars 4 to 11
  // comes back in bars 20 to 27.
  const ParsedMidi m = Parse(ComposeMusic(MUS_TRACK02));
  const std::uint32_t bar = 4 * 480;
  std::vector<std::pair<std::uint32_t, int>> first, again;
  for (const NoteOn& n : Channel(m, 0)) {
    // Ticks are taken relative to the start of each passage so that the two lists can be compared
    // directly: with 1920 ticks a bar, notes at 7680 and 38400 both become 0. Only start and key
    // are compared, not velocity.
    if (n.tick >= 4 * bar && n.tick < 12 * bar) first.push_back({n.tick - 4 * bar, n.key});
    if (n.tick >= 20 * bar && n.tick < 28 * bar) again.push_back({n.tick - 20 * bar, n.key});
  }
  // Two empty lists would also be equal, so the theme must hold notes before the comparison means
  // anything.
  ASSERT_GE(first.size(), 16u);
  EXPECT_EQ(first, again);
  for (const NoteOn& n : Channel(m, 0)) EXPECT_GE(n.tick, 4 * bar) << "the intro leaves the melody out";
}

class ContentMusicPlays : public EngineTest {};

TEST_F(ContentMusicPlays, GeneratedTracksPlayThroughTheSoundManager) {
  ScratchDir dir;
  GenerateMusic(dir.path());
  param_samplerate = 22050;
  param_audiobuffer = 1024;
  SD_Startup();
  // The playback checks mean nothing without an open device, so a failure ends the test here.
  ASSERT_TRUE(ASM_IsOpen());
  if (!SD_MusicAvailable()) GTEST_SKIP() << "no General MIDI soundfont installed";
  for (int track : {MUS_TITLE, MUS_MENU, MUS_TRACK01}) {
    SD_StartMusic(track);
    EXPECT_TRUE(ASM_MusicPlaying()) << musicFileNames[static_cast<std::size_t>(track)];
  }
  SD_Shutdown();
  EXPECT_EQ(MusicManifestItems().size(), static_cast<std::size_t>(LASTMUSIC));
}

}  // namespace
