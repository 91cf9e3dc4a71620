/*
 * Composes each numbered piece of music as a MIDI file in memory and writes the set to a
 * directory. A seed made from the track number fixes style, form, themes and chords; the composer
 * then walks the form section by section, adding notes to one track per instrument, and each track
 * in use is sorted and encoded as a chunk. From the form onwards all random draws share one
 * stream, so their order is part of the result: one draw more or less changes everything drawn
 * after it. Channel set-up is added after the notes and relies on the sort to come first.
 */
#include "content/music.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "audio/audionames.h"

namespace content {

namespace {

constexpr int kTicksPerBeat = 480;
// 120 ticks. With 1920 ticks to a bar, positions in the patterns below are counted in these steps,
// 16 to a bar.
constexpr int kStep = kTicksPerBeat / 4;  // a sixteenth
// Four beats to a bar throughout; the time signature written in ComposeMusic has to agree with
// this.
constexpr int kBar = kTicksPerBeat * 4;
// Channels count from 0 here, so this is General MIDI's percussion channel 10, where a key selects
// a drum instead of a pitch.
constexpr int kDrumChannel = 9;

// General MIDI programs (0-based) and drum keys.
enum Program : int {
  kElectricPiano = 4,
  kVibraphone = 11,
  kOrgan = 16,
  kCleanGuitar = 27,
  kOverdrive = 29,
  kDistortion = 30,
  kFretless = 35,
  kFingerBass = 33,
  kPickBass = 34,
  kSynthBass = 38,
  kSynthBass2 = 39,
  kContrabass = 43,
  kTimpani = 47,
  kStrings = 48,
  kSlowStrings = 49,
  kChoir = 52,
  kTrumpet = 56,
  kTuba = 58,
  kHorn = 60,
  kBrass = 61,
  kSquareLead = 80,
  kSawLead = 81,
  kWarmPad = 89,
  kPolySynth = 90,
  kChoirPad = 91,
  kBowedPad = 92,
  kHaloPad = 94,
  kSweepPad = 95,
  kCrystal = 98,
};
enum Drum : int {
  kKick = 36,
  kSideStick = 37,
  kSnare = 38,
  kClap = 39,
  kLowTom = 41,
  kClosedHat = 42,
  kMidTom = 45,
  kOpenHat = 46,
  kHighTom = 48,
  kCrash = 49,
  kRide = 51,
  kTambourine = 54,
};

// A xorshift generator with its own arithmetic instead of the standard distributions, whose
// results may differ between libraries, so a seed gives the same music everywhere. The multiply
// and add spread neighbouring seeds apart. A state of 0 would stay 0, since shifts and xors of 0
// give 0.
struct Rng {
  std::uint32_t state;
  explicit Rng(std::uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Result is 0 to n - 1; n must be above 0, as it is the divisor.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
};

// ---- Standard MIDI file writing ----

struct Event {
  std::uint32_t tick;
  // Note-offs go before note-ons so that a key struck again on the tick where it ends is not
  // silenced at once by its own earlier note-off.
  int order;  // at the same tick: set-up first, then note-offs, then note-ons
  std::vector<std::uint8_t> bytes;
};

// Collects the events of one channel in any order, at absolute ticks; TrackChunk sorts them and
// turns ticks into delta times.
struct Track {
  std::string name;
  int channel = 0;
  std::vector<Event> events;

  Track(std::string trackName, int midiChannel) : name(std::move(trackName)), channel(midiChannel) {}

  void Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes) {
    events.push_back({tick, order, std::move(bytes)});
  }
  // Tick 0 with order 0 puts this ahead of the first notes even when it is called after they were
  // added, as ComposeMusic does.
  void Program(int program) {
    Add(0, 0, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)});
  }
  void Control(int controller, int value) {
    Add(0, 0,
        {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(controller),
         static_cast<std::uint8_t>(value)});
  }
  // Adds the note-on and its matching note-off together, so no note is left hanging. Key and
  // velocity are clamped to the 7-bit data range. Velocity stops at 1 because a note-on with
  // velocity 0 counts as a note-off in MIDI. The length is at least 10 ticks, so the off falls
  // after the on even for a zero or negative length.
  void Note(std::uint32_t tick, int length, int key, int velocity) {
    key = std::clamp(key, 0, 127);
    velocity = std::clamp(velocity, 1, 127);
    Add(tick, 2,
        {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
         static_cast<std::uint8_t>(velocity)});
    Add(tick + static_cast<std::uint32_t>(std::max(length, 10)), 1,
        {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 64});
  }
};

// Writes a MIDI variable-length number: groups of 7 bits, highest first, with the top bit set on
// all bytes but the last. The groups are split off lowest first and then emitted backwards. 480
// splits into 0x60 and 0x03 and is written as 83 60. Zero still gives one byte because the loop
// tests at its end, and five groups hold any 32-bit value.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<std::uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n--) out.push_back(static_cast<std::uint8_t>(bytes[n] | (n ? 0x80 : 0)));
}
// Writes the lowest given number of bytes of v, highest first, as MIDI headers need; 480 in two
// bytes becomes 01 E0. Higher bits are dropped silently.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// Takes the track by value because it sorts the events, so the caller's list keeps its order. The
// given end is the length of the whole piece, which lets all tracks finish together.
std::vector<std::uint8_t> TrackChunk(Track track, std::uint32_t end) {
  // The sort must be stable: events with equal tick and order, such as the program change and the
  // controllers at tick 0, stay in the order they were added.
  std::stable_sort(track.events.begin(), track.events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<std::uint8_t> body;
  // A track name event at delta 0, placed ahead of the sorted events.
  PutVarLen(body, 0);
  body.push_back(0xFF);
  body.push_back(0x03);
  PutVarLen(body, static_cast<std::uint32_t>(track.name.size()));
  PutText(body, track.name);
  std::uint32_t now = 0;
  for (const Event& e : track.events) {
    // The sort guarantees that the tick is not below now; otherwise the unsigned difference would
    // wrap to a huge delay.
    PutVarLen(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  // Silence up to the end of the piece goes into the delta of the end-of-track event. If the last
  // event already lies at or past the end, the delta is 0 instead of wrapping.
  PutVarLen(body, end > now ? end - now : 0);
  body.push_back(0xFF);
  body.push_back(0x2F);
  body.push_back(0x00);
  std::vector<std::uint8_t> chunk;
  PutText(chunk, "MTrk");
  // The length field counts the body only, so the body has to be complete before the header can be
  // written.
  PutBig(chunk, static_cast<std::uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

// ---- Harmony ----

using Mode = std::array<int, 7>;
// Each mode lists the semitones of its seven degrees above the tonic; DegreeKey looks them up and
// adds the octaves.
constexpr Mode kAeolian{0, 2, 3, 5, 7, 8, 10};
constexpr Mode kPhrygian{0, 1, 3, 5, 7, 8, 10};
constexpr Mode kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Mode kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};
constexpr Mode kIonian{0, 2, 4, 5, 7, 9, 11};
constexpr Mode kMixolydian{0, 2, 4, 5, 7, 9, 10};

// The key of scale degree d (any integer) above the tonic key.
int DegreeKey(const Mode& mode, int tonic, int d) {
  // Rounds down instead of towards zero, so the index into the mode stays within 0 to 6 for
  // negative degrees too. In the aeolian mode d = -1 gives octave -1 and index 6, so tonic - 12 +
  // 10, a tone below the tonic; d = 9 gives octave 1 and index 2, so tonic + 15.
  const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
  return tonic + 12 * octave + mode[static_cast<std::size_t>(d - 7 * octave)];
}

using Progression = std::array<int, 4>;  // a chord (scale degree of its root) per bar
// Degrees count from 0, so 0 is the tonic chord and 4 the dominant. ProgressionFor draws with the
// literal sizes of these two tables, 7 and 4, which must change along with them.
constexpr std::array<Progression, 7> kMinorProgressions{{
    {0, 5, 6, 0},
    {0, 3, 5, 4},
    {0, 6, 5, 6},
    {3, 0, 4, 0},
    {0, 5, 3, 4},
    {0, 1, 0, 6},
    {5, 6, 0, 0},
}};
constexpr std::array<Progression, 4> kMajorProgressions{{
    {0, 4, 5, 3},
    {0, 3, 4, 0},
    {0, 5, 3, 4},
    {3, 4, 0, 0},
}};

// ---- Style and form ----

enum class Groove { Metal, Industrial, Rock, Dirge, March, Ambient, Epic, Lounge, Fanfare };

// StyleFor fills this by position, so a field moved or inserted here needs the same change in each
// of its returns.
struct Style {
  Groove groove;
  int tempo;
  int tonic;  // key of the tonic in the bass register
  Mode mode;
  int lead, chords, pad, bass;  // programs, -1 for none
  bool powerChords;
  int rhythm;  // melody rhythm family
};

// The values index Composer::progressionOf, which has five entries, one per part.
enum class Part { Intro, A, B, Bridge, Outro };
struct Section {
  Part part;
  int bars;
  int energy;  // 0 quiet to 3 full
};

// The named tracks have fixed forms and draw nothing. A level track draws twice, for a bridge and
// for an extra full-energy A, and so runs from 40 bars with neither to 56 with both.
std::vector<Section> FormFor(int track, Rng& rng) {
  switch (track) {
    case MUS_TITLE:
      return {{Part::Intro, 4, 0}, {Part::A, 8, 1}, {Part::B, 8, 2}, {Part::A, 8, 2}, {Part::Outro, 4, 1}};
    case MUS_MENU:
      return {{Part::Intro, 4, 0}, {Part::A, 8, 1}, {Part::B, 8, 1}, {Part::A, 8, 1}, {Part::Outro, 4, 0}};
    case MUS_VICTORY:
      return {{Part::Intro, 2, 2}, {Part::A, 8, 3}, {Part::B, 8, 2}, {Part::A, 8, 3}, {Part::Outro, 2, 3}};
    default: {
      std::vector<Section> form{{Part::Intro, 4, 1}, {Part::A, 8, 2}, {Part::B, 8, 3}, {Part::A, 8, 2}};
      if (rng.Chance(70)) form.push_back({Part::Bridge, 8, 1});
      form.push_back({Part::B, 8, 3});
      if (rng.Chance(50)) form.push_back({Part::A, 8, 3});
      form.push_back({Part::Outro, 4, 1});
      return form;
    }
  }
}

// Tonic and mode are drawn before the switch, so they use up two draws even for the named tracks,
// which ignore them. Draws inside a braced return happen left to right as the language requires,
// so the order of fields also fixes the order of draws.
Style StyleFor(int track, Rng& rng) {
  const int tonics[] = {28, 26, 33, 31, 30, 35, 29};  // E, D, A, G, F#, B, F
  const int tonic = tonics[rng.Below(7)];
  const Mode minors[] = {kAeolian, kPhrygian, kDorian, kHarmonicMinor};
  const Mode mode = minors[rng.Below(4)];
  switch (track) {
    case MUS_TITLE:
      return {Groove::Epic, 84, 26, kHarmonicMinor, kBrass, kStrings, kChoir, kContrabass, false, 3};
    case MUS_MENU:
      return {Groove::Lounge, 76, 33, kDorian, kElectricPiano, -1, kWarmPad, kFretless, false, 2};
    case MUS_VICTORY:
      return {Groove::Fanfare, 118, 31, kIonian, kTrumpet, kStrings, kSlowStrings, kTuba, false, 0};
    default:
      break;
  }
  // Level music cycles through the grooves so neighbouring levels sound different.
  static constexpr Groove kLevelGrooves[] = {Groove::Metal,      Groove::Industrial, Groove::Rock,
                                             Groove::Dirge,      Groove::Metal,      Groove::March,
                                             Groove::Industrial, Groove::Ambient};
  // The named tracks have returned by now. Track 9, for instance, takes entry 1, Industrial; the
  // repeated Metal and Industrial entries make those grooves twice as frequent in the cycle.
  const Groove groove = kLevelGrooves[track % 8];
  switch (groove) {
    case Groove::Metal:
      return {groove,
              140 + rng.Below(30),
              tonic,
              mode,
              rng.Chance(50) ? kOverdrive : kSawLead,
              kDistortion,
              -1,
              rng.Chance(50) ? kPickBass : kFingerBass,
              true,
              5};
    case Groove::Industrial:
      return {groove,
              118 + rng.Below(14),
              tonic,
              mode,
              kSawLead,
              -1,
              rng.Chance(50) ? kPolySynth : kSweepPad,
              kSynthBass,
              false,
              1};
    case Groove::Rock:
      return {groove,     108 + rng.Below(20),
              tonic,      rng.Chance(50) ? kDorian : kAeolian,
              kOverdrive, rng.Chance(50) ? kCleanGuitar : kOrgan,
              kStrings,   kFingerBass,
              false,      4};
    case Groove::Dirge:
      return {groove,      66 + rng.Below(14), tonic,      kPhrygian, kHorn,
              kDistortion, kBowedPad,          kSynthBass, true,      3};
    case Groove::March:
      return {groove,   96 + rng.Below(16), tonic, kHarmonicMinor, kHorn,
              kStrings, kSlowStrings,       kTuba, false,          0};
    default:
      return {Groove::Ambient,
              72 + rng.Below(12),
              tonic,
              mode,
              kCrystal,
              -1,
              rng.Chance(50) ? kChoirPad : kHaloPad,
              kSynthBass2,
              false,
              2};
  }
}

// ---- The parts ----

struct Step {
  int start, length;  // in sixteenths within a two-bar phrase
};
// In each family the steps follow one another without gaps and add up to 32 sixteenths, two full
// bars. Families are picked by index, so their order matters to the styles.
const std::vector<std::vector<Step>> kRhythms = {
    {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}, {16, 6}, {22, 2}, {24, 8}},
    {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}, {16, 2}, {18, 2}, {20, 4}, {24, 4}, {28, 4}},
    {{0, 6}, {6, 2}, {8, 8}, {16, 6}, {22, 2}, {24, 8}},
    {{0, 8}, {8, 8}, {16, 12}, {28, 4}},
    {{0, 3}, {3, 3}, {6, 2}, {8, 3}, {11, 3}, {14, 2}, {16, 3}, {19, 3}, {22, 2}, {24, 8}},
    {{0, 2},
     {2, 1},
     {3, 1},
     {4, 2},
     {6, 2},
     {8, 2},
     {10, 1},
     {11, 1},
     {12, 4},
     {16, 2},
     {18, 2},
     {20, 2},
     {22, 2},
     {24, 8}},
};

// A theme: a rhythm with scale offsets above the chord root, remembered so the section returns.
struct Motif {
  std::vector<Step> rhythm;
  std::vector<int> offsets;
};

// Builds the theme as a random walk over scale offsets. The family wraps round, so a style of
// family 5, which asks for 6 for its second theme, gets family 0. In 30 percent of cases a family
// drawn from the whole table replaces it.
Motif MakeMotif(Rng& rng, int rhythmFamily) {
  Motif m;
  m.rhythm = kRhythms[static_cast<std::size_t>(rhythmFamily) % kRhythms.size()];
  if (rng.Chance(30))
    m.rhythm = kRhythms[static_cast<std::size_t>(rng.Below(static_cast<int>(kRhythms.size())))];
  int offset = std::array<int, 3>{0, 2, 4}[static_cast<std::size_t>(rng.Below(3))];
  const int steps[] = {-2, -1, -1, 1, 1, 2, 3, -3};
  for (const Step& s : m.rhythm) {
    // Starts at 0, 8, 16 and 24 are the first and third beats of the two bars. The offset snaps to
    // the nearest chord tone there, and on a tie the tone found first stays: 3 lies between 2 and
    // 4 and becomes 2.
    if (s.start % 8 == 0) {
      // Strong beats land on a chord tone.
      const int tones[] = {-3, 0, 2, 4, 7};
      int best = 0;
      for (int t : tones)
        if (std::abs(t - offset) < std::abs(best - offset)) best = t;
      offset = best;
    }
    m.offsets.push_back(offset);
    // Moves on for the next note only after this one is stored. The clamp keeps the tune from
    // drifting out of its register.
    offset = std::clamp(offset + steps[rng.Below(8)], -3, 9);
  }
  return m;
}

// Holds the state of one piece: its style, its random stream, the tracks being filled, and the
// themes and progressions that returning sections share. The section methods take a start tick and
// append notes; they don't advance the time, which is left to ComposeMusic.
struct Composer {
  Composer(const Style& s, std::uint32_t seed) : style(s), rng(seed) {}

  Style style;
  Rng rng;
  Track lead{"Lead", 0}, chords{"Chords", 1}, pad{"Pad", 2}, bass{"Bass", 3}, drums{"Drums", kDrumChannel},
      timpani{"Timpani", 4};
  Motif themeA, themeB;
  std::vector<int> progressionOf[5];

  // Wraps round, so a section may be longer than its progression; a shorter one uses just the
  // first bars. The progression must not be empty.
  int Chord(const std::vector<int>& prog, int bar) const {
    return prog[static_cast<std::size_t>(bar) % prog.size()];
  }

  // Plays the two-bar motif again and again, moved to the chord of each bar. The lift raises it by
  // scale degrees, not semitones, so the tune stays in the mode. Full energy puts it an octave
  // higher.
  void Melody(std::uint32_t at, int bars, const std::vector<int>& prog, const Motif& motif, int energy,
              int lift) {
    const int base = style.tonic + 36 + (energy >= 3 ? 12 : 0);
    for (int phrase = 0; phrase < bars; phrase += 2) {
      // The last phrase of a section of four bars or more closes on the root of its chord, raised
      // by the lift.
      const bool cadence = phrase + 2 >= bars && bars >= 4;
      for (std::size_t n = 0; n < motif.rhythm.size(); ++n) {
        const Step& s = motif.rhythm[n];
        const int bar = phrase + s.start / 16;
        if (bar >= bars) break;
        int offset = motif.offsets[n];
        // In an eight-bar section this changes the phrase at bar 2. The one at bar 6 qualifies as
        // well, but the cadence below sets its offset back to 0.
        if (phrase % 4 == 2 && n + 1 == motif.rhythm.size()) offset += 1;  // the answer ends elsewhere
        int length = s.length * kStep;
        if (cadence && n + 1 == motif.rhythm.size()) {
          offset = 0;
          length = (32 - s.start) * kStep;
        }
        const int key = DegreeKey(style.mode, base, Chord(prog, bar) + offset + lift);
        const int velocity = 84 + 10 * energy + (s.start % 4 == 0 ? 8 : 0) - rng.Below(10);
        // Sounding for nine tenths of the written length leaves a small gap that separates
        // repeated notes.
        lead.Note(at + static_cast<std::uint32_t>((phrase * 16 + s.start) * kStep), length * 9 / 10, key,
                  velocity);
      }
    }
  }

  void Harmony(std::uint32_t at, int bars, const std::vector<int>& prog, int energy, Part part) {
    for (int bar = 0; bar < bars; ++bar) {
      const std::uint32_t t = at + static_cast<std::uint32_t>(bar * kBar);
      const int root = Chord(prog, bar);
      if (style.pad >= 0) {
        // Degrees 0, 2 and 4 stack two thirds within the mode, so the mode decides whether the
        // chord is major, minor or diminished.
        for (int tone : {0, 2, 4})
          pad.Note(t, kBar - 20, DegreeKey(style.mode, style.tonic + 24, root + tone), 58 + 6 * energy);
      }
      // Comes after the pad on purpose: at energy 0 the pad still sounds alone, as in the menu's
      // intro.
      if (style.chords < 0 || energy == 0) continue;
      if (style.powerChords) {
        // Power chords add plain semitones, 7 for the fifth and 12 for the octave, so the fifth is
        // perfect on every degree, whatever the mode.
        const int key = DegreeKey(style.mode, style.tonic + 12, root);
        if (part == Part::B || part == Part::Bridge || style.groove == Groove::Dirge) {
          for (int k : {0, 7, 12}) chords.Note(t, kBar / 2 - 30, key + k, 100);
          for (int k : {0, 7, 12}) chords.Note(t + kBar / 2, kBar / 2 - 30, key + k, 92);
        } else {
          // Eighth notes of 240 ticks, cut short to 90 for a muted chug. The longer accents on 0,
          // 3 and 6 group the bar as 3 + 3 + 2.
          for (int e = 0; e < 8; ++e) {
            const bool accent = e == 0 || e == 3 || e == 6;
            for (int k : {0, 7})
              chords.Note(t + static_cast<std::uint32_t>(e * 2 * kStep), accent ? 150 : 90, key + k,
                          accent ? 110 : 80);
          }
        }
      } else if (style.groove == Groove::Rock || style.groove == Groove::March) {
        // Off-beat stabs.
        for (int beat = 0; beat < 4; ++beat)
          for (int tone : {0, 2, 4})
            chords.Note(t + static_cast<std::uint32_t>(beat * kTicksPerBeat + 2 * kStep), kStep * 2 - 20,
                        DegreeKey(style.mode, style.tonic + 24, root + tone), 70 + 5 * energy);
      } else {
        // Sustained strings that climb with the energy.
        for (int tone : {0, 2, 4, 7})
          chords.Note(t, kBar - 20,
                      DegreeKey(style.mode, style.tonic + 24 + (energy >= 2 ? 12 : 0), root + tone),
                      62 + 8 * energy);
      }
    }
  }

  void Bass(std::uint32_t at, int bars, const std::vector<int>& prog, int energy) {
    if (energy == 0) return;
    for (int bar = 0; bar < bars; ++bar) {
      const std::uint32_t t = at + static_cast<std::uint32_t>(bar * kBar);
      // Tonics below 31 go up an octave, so 28 becomes 40 while 33 stays; the styles' tonics of 26
      // to 35 thus end up between 31 and 42.
      const int bassTonic = style.tonic + (style.tonic < 31 ? 12 : 0);
      const int degree = Chord(prog, bar);
      const int root = DegreeKey(style.mode, bassTonic, degree);
      const int fifth = DegreeKey(style.mode, bassTonic, degree + 4);
      // With a root of 40 the jump goes to 52; with a root of 52 it would reach 64, so the root is
      // repeated instead.
      const int octave = root + 12 < 60 ? root + 12 : root;  // keeps the jumps in the bass register
      auto note = [&](int step, int length, int key, int velocity) {
        bass.Note(t + static_cast<std::uint32_t>(step * kStep), length * kStep - 15, key, velocity);
      };
      switch (style.groove) {
        case Groove::Metal:
          for (int e = 0; e < 8; ++e)
            note(e * 2, 2, e == 7 && energy >= 3 ? octave : root, e % 4 == 0 ? 112 : 96);
          break;
        case Groove::Industrial:
          for (int s = 0; s < 16; ++s) note(s, 1, s % 4 == 2 ? octave : root, s % 4 == 0 ? 100 : 76);
          break;
        case Groove::Rock:
          note(0, 3, root, 108);
          note(6, 2, root, 96);
          note(8, 4, root, 104);
          note(12, 2, fifth, 96);
          note(14, 2, octave, 92);
          break;
        case Groove::March:
        case Groove::Fanfare:
          note(0, 3, root, 108);
          // The fifth taken an octave down lies below the root: with root 31 the bass alternates
          // between 31 and 26.
          note(4, 3, fifth - 12, 96);
          note(8, 3, root, 104);
          note(12, 3, fifth - 12, 96);
          break;
        case Groove::Lounge:
          note(0, 6, root, 90);
          note(6, 2, fifth, 80);
          note(8, 4, octave, 84);
          note(12, 4, DegreeKey(style.mode, bassTonic, degree + 2), 80);
          break;
        default:  // doom, ambient, epic
          note(0, 8, root, 100);
          note(8, 8, energy >= 2 ? fifth : root, 92);
          break;
      }
    }
  }

  // Lays down the groove's pattern bar by bar. In half time the Metal and Rock snares move from
  // steps 4 and 12 to step 8, which makes the bridge feel slower at the same tempo. Energy 0 is
  // silent except for Epic, whose low drum and timpani carry the title's intro.
  void Drums(std::uint32_t at, int bars, int energy, bool halfTime, bool fillAtEnd) {
    if (energy == 0 && style.groove != Groove::Epic) return;
    for (int bar = 0; bar < bars; ++bar) {
      const std::uint32_t t = at + static_cast<std::uint32_t>(bar * kBar);
      // Each hit draws up to 7 off its velocity so that repeats don't sound mechanical. That draw
      // comes from the shared stream, so an extra hit also alters the melody velocities that
      // follow.
      auto hit = [&](int step, int key, int velocity) {
        drums.Note(t + static_cast<std::uint32_t>(step * kStep), kStep, key, velocity - rng.Below(8));
      };
      if (bar == 0 && energy >= 2) hit(0, kCrash, 110);
      const bool fill = fillAtEnd && bar == bars - 1 && energy >= 1;
      switch (style.groove) {
        case Groove::Metal:
          for (int s = 0; s < 16; s += 2) hit(s, energy >= 3 ? kRide : kClosedHat, 90);
          if (energy >= 3) {
            for (int s = 0; s < 16; ++s) hit(s, kKick, s % 4 == 0 ? 112 : 92);  // double kick
          } else {
            for (int s : {0, 3, 8, 10}) hit(s, kKick, 108);
          }
          for (int s : halfTime ? std::vector<int>{8} : std::vector<int>{4, 12}) hit(s, kSnare, 115);
          break;
        case Groove::Industrial:
          for (int s = 0; s < 16; s += 4) hit(s, kKick, 118);
          for (int s : {4, 12}) hit(s, kClap, 105);
          for (int s = 0; s < 16; ++s) hit(s, kClosedHat, s % 4 == 2 ? 84 : 58);
          if (energy >= 3) hit(14, kOpenHat, 90);
          if (energy >= 2) hit(10, kSnare, 70);
          break;
        case Groove::Rock:
          for (int s = 0; s < 16; s += 2) hit(s, kClosedHat, s % 4 == 0 ? 95 : 75);
          for (int s : {0, 7, 8}) hit(s, kKick, 110);
          for (int s : halfTime ? std::vector<int>{8} : std::vector<int>{4, 12}) hit(s, kSnare, 112);
          break;
        case Groove::Dirge:
          hit(0, kKick, 115);
          if (energy >= 2) hit(6, kKick, 100);
          hit(8, kSnare, 118);
          for (int s = 0; s < 16; s += 4) hit(s, kRide, 80);
          break;
        case Groove::March:
        case Groove::Fanfare:
          for (int s : {0, 8}) hit(s, kKick, 110);
          for (int s : {0, 3, 4, 6, 8, 11, 12, 14}) hit(s, kSnare, s % 4 == 0 ? 108 : 78);
          if (energy >= 3) hit(0, kCrash, 100);
          break;
        case Groove::Lounge:
          hit(0, kKick, 80);
          hit(10, kKick, 70);
          for (int s : {4, 12}) hit(s, kSideStick, 78);
          for (int s = 0; s < 16; s += 2) hit(s, kRide, s % 4 == 0 ? 70 : 55);
          break;
        case Groove::Epic:
          hit(0, kLowTom, 100 + 5 * energy);
          if (energy >= 1) hit(8, kLowTom, 96);
          if (energy >= 2) {
            for (int s : {6, 7, 14, 15}) hit(s, kMidTom, 84);
            hit(12, kSnare, 100);
          }
          // Epic is the one groove that uses the timpani; in other pieces the track stays empty
          // and ComposeMusic leaves it out.
          timpani.Note(t, kBar / 2, style.tonic + 12, 90 + 6 * energy);
          break;
        default:  // ambient: a slow heartbeat
          hit(0, kKick, 96);
          hit(3, kKick, 80);
          if (energy >= 2) hit(8, kSnare, 70);
          if (energy >= 2) hit(12, kTambourine, 60);
          break;
      }
      // The fill is laid over the second half of the bar, on top of the groove. It runs down the
      // toms to the snare while the base velocity climbs from 95 to 116.
      if (fill) {
        const int toms[] = {kHighTom, kHighTom, kMidTom, kMidTom, kLowTom, kLowTom, kSnare, kSnare};
        for (int s = 8; s < 16; ++s) hit(s, toms[s - 8], 95 + (s - 8) * 3);
      }
    }
  }

  void Counter(std::uint32_t at, int bars, const std::vector<int>& prog) {
    // The bridge's line: a slow arpeggio over the chords, in place of the theme.
    for (int bar = 0; bar < bars; ++bar) {
      const int root = Chord(prog, bar);
      // Offsets in scale degrees above the chord root, up to the octave and back. Eight notes of
      // two steps each fill the bar exactly.
      const int pattern[] = {0, 2, 4, 7, 4, 2, 0, 2};
      for (int i = 0; i < 8; ++i)
        lead.Note(at + static_cast<std::uint32_t>(bar * kBar + i * 2 * kStep), 2 * kStep - 30,
                  DegreeKey(style.mode, style.tonic + 36, root + pattern[i]), 64 + (i == 0 ? 10 : 0));
    }
  }
};

// General MIDI instruments differ in loudness; these are brought down to sit with the rest.
int ProgramLevel(int program) {
  switch (program) {
    case kSawLead:
    case kSquareLead:
      return 55;
    case kSynthBass:
    case kSynthBass2:
      return 70;
    case kDistortion:
    case kOverdrive:
      return 80;
    default:
      return 100;
  }
}

// Repeats a four-chord pattern over the bars and then adjusts the close. In the aeolian mode 0 3 5
// 4 over eight bars becomes 0 3 5 4 0 3 5 0.
std::vector<int> ProgressionFor(Rng& rng, const Style& style, int bars) {
  const bool major = style.mode == kIonian || style.mode == kMixolydian;
  Progression p = major ? kMajorProgressions[static_cast<std::size_t>(rng.Below(4))]
                        : kMinorProgressions[static_cast<std::size_t>(rng.Below(7))];
  if (p[1] == 1 && style.mode != kPhrygian) p[1] = 5;  // the flat second is the phrygian colour only
  std::vector<int> prog;
  for (int bar = 0; bar < bars; ++bar) prog.push_back(p[static_cast<std::size_t>(bar % 4)]);
  // Phrases end on the dominant or the tonic.
  if (bars >= 8)
    prog[static_cast<std::size_t>(bars - 1)] = major ? 4 : (style.mode == kHarmonicMinor ? 4 : 0);
  return prog;
}

std::string MusicName(int track) {
  switch (track) {
    case MUS_TITLE:
      return "title";
    case MUS_MENU:
      return "menu";
    case MUS_VICTORY:
      return "victory";
    default:
      return "level track " + std::to_string(track);
  }
}

}  // namespace

// Repeats the first steps of ComposeMusic, with the same seed and StyleFor as the first user of
// the stream, so it returns the tempo of the composed piece without composing it. Both seeds must
// stay equal. The track must not be negative, as it picks the groove by remainder.
int MusicTempo(int track) {
  Rng rng(static_cast<std::uint32_t>(track) + 101u);
  return StyleFor(track, rng).tempo;
}

std::vector<std::uint8_t> ComposeMusic(int track) {
  if (track < 0 || track >= LASTMUSIC) throw std::out_of_range("no such music number");
  Rng rng(static_cast<std::uint32_t>(track) + 101u);
  // The style has its own stream, and the composer starts a second one from a different seed, so
  // the number of draws a style makes does not shift the themes.
  Composer c(StyleFor(track, rng), static_cast<std::uint32_t>(track) * 31u + 7u);
  const std::vector<Section> form = FormFor(track, c.rng);
  c.themeA = MakeMotif(c.rng, c.style.rhythm);
  c.themeB = MakeMotif(c.rng, c.style.rhythm + 1);
  // All five parts get a progression, even when the form has no bridge, so the number of
  // progressions drawn does not depend on the form.
  for (Part part : {Part::Intro, Part::A, Part::B, Part::Bridge, Part::Outro})
    c.progressionOf[static_cast<int>(part)] = ProgressionFor(c.rng, c.style, 8);

  std::uint32_t at = 0;
  // Each section reuses the progression and theme of its part, which makes a returning A
  // recognisable; energy and fresh velocity draws vary it. The last section gets no drum fill,
  // since nothing follows that it could lead into.
  for (std::size_t i = 0; i < form.size(); ++i) {
    const Section& s = form[i];
    const std::vector<int>& prog = c.progressionOf[static_cast<int>(s.part)];
    const bool lastSection = i + 1 == form.size();
    c.Harmony(at, s.bars, prog, s.energy, s.part);
    c.Bass(at, s.bars, prog, s.energy);
    c.Drums(at, s.bars, s.energy, s.part == Part::Bridge, !lastSection);
    if (s.part == Part::A) c.Melody(at, s.bars, prog, c.themeA, s.energy, 0);
    if (s.part == Part::B) c.Melody(at, s.bars, prog, c.themeB, s.energy, 2);
    if (s.part == Part::Bridge) c.Counter(at, s.bars, prog);
    at += static_cast<std::uint32_t>(s.bars * kBar);
  }

  // Channel set-up: instruments, levels, pan and room.
  struct Setup {
    Track* track;
    int program, volume, pan, reverb;
  };
  // The drums' program 0 only gets them past the check for -1 below; no program change is sent on
  // their channel.
  const Setup setups[] = {
      {&c.lead, c.style.lead, 104, 70, 50}, {&c.chords, c.style.chords, 84, 44, 40},
      {&c.pad, c.style.pad, 72, 84, 80},    {&c.bass, c.style.bass, 100, 64, 20},
      {&c.drums, 0, 100, 64, 35},           {&c.timpani, kTimpani, 96, 60, 70},
  };
  Track conductor("KARNOK " + MusicName(track), 0);
  // Tempo is stored as microseconds per beat in three bytes: at 84 beats a minute this is 714285,
  // written as 0A E6 2D.
  const std::uint32_t microsPerBeat = 60000000u / static_cast<std::uint32_t>(c.style.tempo);
  conductor.Add(0, 0,
                {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsPerBeat >> 16),
                 static_cast<std::uint8_t>(microsPerBeat >> 8), static_cast<std::uint8_t>(microsPerBeat)});
  // Four-four time; the 2 is a power of two and stands for quarter notes.
  conductor.Add(0, 0, {0xFF, 0x58, 0x04, 4, 2, 24, 8});

  std::vector<std::vector<std::uint8_t>> chunks{TrackChunk(conductor, at)};
  for (const Setup& s : setups) {
    // Has to be tested before the set-up events are added, since after them no track would be
    // empty. A program of -1 marks an instrument the style leaves out.
    if (s.track->events.empty() || s.program < 0) continue;
    if (s.track->channel != kDrumChannel) s.track->Program(s.program);
    // Controllers 7, 10 and 91 are channel volume, pan and reverb; 64 is the centre for pan.
    s.track->Control(7,
                     s.track->channel == kDrumChannel ? s.volume : s.volume * ProgramLevel(s.program) / 100);
    s.track->Control(10, s.pan);
    s.track->Control(91, s.reverb);
    chunks.push_back(TrackChunk(*s.track, at));
  }
  std::vector<std::uint8_t> file;
  PutText(file, "MThd");
  PutBig(file, 6, 4);
  // Format 1: the tracks play at the same time, and the conductor chunk, written first, carries
  // the tempo for all of them.
  PutBig(file, 1, 2);
  PutBig(file, static_cast<std::uint32_t>(chunks.size()), 2);
  PutBig(file, kTicksPerBeat, 2);
  for (const auto& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
  return file;
}

std::string MusicRole(int track) {
  switch (track) {
    case MUS_TITLE:
      return "music: title screen";
    case MUS_MENU:
      return "music: control panel and level statistics";
    case MUS_VICTORY:
      return "music: end of an episode";
    case MUS_TRACK16:
      return "music: track 16 (played by no level)";
    default:
      return "music: level track " + std::to_string(track);
  }
}

// One item per music number in ascending order, so an item's position equals its number.
std::vector<ManifestItem> MusicManifestItems() {
  std::vector<ManifestItem> items;
  for (int track = 0; track < LASTMUSIC; ++track) items.push_back({track, MusicRole(track)});
  return items;
}

// Creates the directory if needed and replaces files already there. The first failure throws and
// ends the run, leaving the earlier files in place.
void GenerateMusic(const std::filesystem::path& out) {
  const std::filesystem::path dir = out / MUSIC_DIRECTORY;
  std::filesystem::create_directories(dir);
  for (int track = 0; track < LASTMUSIC; ++track) {
    const std::vector<std::uint8_t> midi = ComposeMusic(track);
    const std::filesystem::path path = dir / musicFileNames[static_cast<std::size_t>(track)];
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
    // Also catches a file that could not be opened, because writing to an unopened stream puts it
    // in a failed state.
    if (!file) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace content
