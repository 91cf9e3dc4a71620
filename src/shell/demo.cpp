#include "shell/demo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "data/datafile.h"
#include "data/mapfile.h"
#include "data/partimes.h"
#include "input/controls.h"
#include "input/frametics.h"
#include "input/in_input.h"
#include "menus/cpscreens.h"
#include "menus/menu.h"
#include "player/damage.h"
#include "player/items.h"
#include "player/movement.h"
#include "player/statusbar.h"
#include "player/weapons.h"
#include "shell/cheats.h"
#include "shell/gameloop.h"
#include "shell/pacing.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/random.h"
#include "video/textwin.h"
#include "view/geometry.h"
#include "view/look.h"
#include "view/refresh.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/statetables.h"
#include "world/statics.h"
#include "world/worldmap.h"

#ifndef KARNOK_VERSION
#define KARNOK_VERSION "unknown"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWatchedAcknowledgeTics = 140;  // a screen between levels stays two seconds
constexpr int kMaxFrameTics = 10;
// The buttons only the special keys read: a demo played back opens no panel and never pauses.
constexpr std::uint32_t kPanelButtons = (1u << BUTTON_ESCAPE) | (1u << BUTTON_PAUSE);

enum class Mode { Off, Recording, Playing };
Mode mode = Mode::Off;

struct Recording {
  std::string path;
  std::unique_ptr<DemoWriter> writer;
  std::uint32_t frames = 0, tics = 0, nextCheck = DEMO_CHECK_TICS;
  bool inKeys = false;  // the special keys run, which may open a panel that ends the recording
  int rndAtKeys = 0;
  int levels = 0, levelLimit = 0;  // levels set up so far; the recording ends before the next past the limit
} rec;

struct Playback {
  Bytes bytes;
  std::string name;
  DemoStart start;
  DemoReader reader;
  bool timed = false, stopped = false;
  std::uint32_t frames = 0, tics = 0;
  Clock::time_point frameStart;
  double frameSeconds = 0;  // in the play loop's frames, when timed
  int lastLevel = 0;        // episode x 10 + map of the last level set up
} play;

std::uint32_t ButtonBits() {
  std::uint32_t bits = 0;
  for (int i = 0; i < NUMBUTTONS; ++i)
    if (buttonstate[i]) bits |= 1u << i;
  return bits;
}

std::uint16_t WeaponKeysHeld() {
  std::uint16_t bits = 0;
  for (std::size_t w = 0; w < weaponkeys.size(); ++w)
    if (Keyboard[weaponkeys[w]]) bits = static_cast<std::uint16_t>(bits | 1u << w);
  return bits;
}

// Slot numbers stand for actor references, which differ between runs.
std::uint32_t ActorSlot(const objstruct* ob) { return ob ? static_cast<std::uint32_t>(ob - objlist) + 1 : 0; }

void Record(const DemoRecord& record) { rec.writer->Add(record); }

// ---------------------------------------------------------------------------------------------
// Playback

bool Peek(DemoRecord& record) { return mode == Mode::Playing && play.reader.Peek(record); }

bool NextIs(DemoRecord::Kind kind, DemoRecord& record) { return Peek(record) && record.kind == kind; }

void StopPlayback() {
  mode = Mode::Off;
  SetLookWidth(0);
  IN_SetAutoAcknowledge(-1);
  IN_ClearKeysDown();
}

[[noreturn]] void OutOfStep(const std::string& detail) {
  const std::string text = play.name + " (recorded by karnok " + play.start.program + ") at tic " +
                           std::to_string(play.tics) + ": " + detail;
  writeLog("Demo out of step", text.c_str());
  const std::uint32_t tic = play.tics;
  StopPlayback();
  Quit("The demo went out of step at tic %u.", static_cast<unsigned>(tic));
}

// Waits until the clock reaches the end of the time the frame covers, as the recording's frame
// waited for its tics to pass; a machine that has fallen far behind starts afresh. Timed, the frames
// follow each other at once; with frames between the tics the world keeps its pace, which the
// working clock makes the time the frames take to draw.
void PaceFrame(int frametics) {
  if (play.timed && !smoothmotion) return;
  lasttimecount += frametics;
  const auto now = static_cast<std::int32_t>(GetTimeCount());
  if (now > lasttimecount + kMaxFrameTics) {
    lasttimecount = now;
    return;
  }
  while (static_cast<std::int32_t>(GetTimeCount()) < lasttimecount) DelayMilliseconds(1);
}

// A key or button of the player's own ends a playback; the demo's keys never reach the devices.
bool PlayerStoppedPlayback() {
  IN_ProcessEvents();
  const bool pressed = LastScan != 0 || IN_MouseButtons() != 0 || IN_JoyButtons() != 0;
  if (pressed || IN_TakeUserAcknowledgement()) {
    play.stopped = true;
    LastScan = 0;
  }
  return play.stopped;
}

bool PlaybackFrame() {
  if (play.stopped || PlayerStoppedPlayback()) return false;
  DemoRecord r;
  if (!Peek(r) || r.kind == DemoRecord::End) return false;
  if (r.kind != DemoRecord::Frame) OutOfStep("a frame of play was due, the demo has another record");
  play.reader.Skip();
  PaceFrame(r.tics);
  if (play.timed) {
    play.frameStart = Clock::now();
    timeFrames = true;
  }
  tics = r.tics;
  controlx = r.controlx;
  controly = r.controly;
  mouseturn = 0;  // a recorded turn is shown as the world takes it, spread over the frame
  std::memcpy(buttonheld, buttonstate, sizeof buttonstate);
  for (int i = 0; i < NUMBUTTONS; ++i) buttonstate[i] = (r.buttons >> i) & 1;
  ++play.frames;
  play.tics += r.tics;
  return true;
}

void CompareCheck(const DemoRecord& check) {
  const DemoHashes now = WorldHashes();
  for (int part = 0; part < NUMDEMOPARTS; ++part)
    if (now[part] != check.hashes[part])
      OutOfStep(std::string("the first part to differ is ") + DemoPartName(part));
}

// ---------------------------------------------------------------------------------------------
// Hashing

// The checks' hash: eight bytes a step, so that a check costs a recording next to nothing.
struct PartHash {
  std::uint64_t value = 0x243F6A8885A308D3ull;
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    std::uint64_t tail = size;
    for (std::size_t i = 0; i < size; ++i) tail |= std::uint64_t{p[i]} << (8 * (i + 1));
    Mix(tail);
  }
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
  void Mix(std::uint64_t word) {
    value = (value ^ word) * 0x9E3779B97F4A7C15ull;
    value ^= value >> 29;
  }
  std::uint32_t Short() const { return static_cast<std::uint32_t>(value ^ (value >> 32)); }
};

// A state as the number every build of the program gives it, its place in the player's or the
// actors' table: the record holds its distance from a place in this build's constant data.
std::int32_t StateNumberOf(const statestruct* state) {
  const auto within = [state](const statestruct* table, std::size_t count) {
    return std::less_equal<>()(table, state) && std::less<>()(state, table + count);
  };
  if (!state) return -1;
  if (within(playerstates, 2)) return static_cast<std::int32_t>(state - playerstates);
  if (within(actorstates, NUMACTORSTATES)) return 100 + static_cast<std::int32_t>(state - actorstates);
  return -2;  // a state of no table
}

void HashActor(PartHash& hash, const objstruct& ob) {
  objstruct stable = ob;
  stable.state.offset = StateNumberOf(ob.state);
  hash.AddValue(stable);
}

// Before the first level is set up there is no player yet (a recording ended by a failed start).
std::uint32_t HashPlayer() {
  PartHash hash;
  if (!player) return 0;
  HashActor(hash, *player);
  hash.AddValue(thrustspeed);
  hash.AddValue(anglefrac);
  hash.AddValue(plux);
  hash.AddValue(pluy);
  hash.AddValue(nukagecount);
  hash.AddValue(lavacount);
  hash.AddValue(ouchcount);
  hash.AddValue(evilcount);
  hash.AddValue(facecount);
  hash.AddValue(ActorSlot(killerobj));
  return hash.Short();
}

std::uint32_t HashActors() {
  PartHash hash;
  if (!player) return 0;
  for (const objstruct* ob = player->next; ob; ob = ob->next) HashActor(hash, *ob);
  return hash.Short();
}

// The level's doors; the records past them hold what earlier levels left.
std::uint32_t HashDoors() {
  PartHash hash;
  const std::size_t doors = static_cast<std::size_t>(std::clamp<int>(doornum, 0, MAXDOORS));
  hash.Add(doorobjlist, sizeof(doorstruct) * doors);
  hash.Add(doorposition, sizeof(std::uint16_t) * doors);
  hash.Add(areaconnect, sizeof areaconnect);
  hash.Add(areabyplayer, sizeof areabyplayer);
  hash.AddValue(doornum);
  return hash.Short();
}

std::uint32_t HashPushWall() {
  PartHash hash;
  for (std::uint16_t value : {pwallstate, pwallpos, pwallx, pwally, pwalldir, pwalltile})
    hash.AddValue(value);
  return hash.Short();
}

std::uint32_t HashStatics() {
  PartHash hash;
  hash.Add(statobjlist, sizeof(statstruct) * static_cast<std::size_t>(laststatobj - statobjlist));
  return hash.Short();
}

// The game state but for what only the screen shows: the message line, the invisible weapon's
// flicker, which the drawn frame sets, and the weapon's bob, which counts in the screen's pixels.
std::uint32_t HashGameState() {
  gametype game = gamestate;
  std::memset(game.message, 0, sizeof game.message);
  game.invisibilityshown = 0;
  game.bobx = game.boby = game.bobxdir = game.bobydir = 0;
  PartHash hash;
  hash.AddValue(game);
  hash.Add(LevelRatios.data(), sizeof(LRstruct) * LevelRatios.size());
  hash.AddValue(playstate);
  hash.AddValue(tolvarflag);
  hash.AddValue(tolvarx);
  hash.AddValue(tolvary);
  hash.AddValue(tolvarangle);
  return hash.Short();
}

std::uint32_t HashMaps() {
  PartHash hash;
  hash.Add(tilemap, sizeof tilemap);
  hash.Add(switchmap, sizeof switchmap);
  static std::uint32_t blockers[MAPAREA];
  const actorat_t* tile = &actorat[0][0];
  for (std::uint32_t& v : blockers) {
    v = IsActorRef(*tile) ? 0x10000 + ActorSlot(ActorRef(*tile)) : static_cast<std::uint32_t>(*tile);
    ++tile;
  }
  hash.Add(blockers, sizeof blockers);
  for (const std::uint16_t* plane : mapsegs)
    if (plane) hash.Add(plane, sizeof(std::uint16_t) * MAPAREA);
  return hash.Short();
}

// ---------------------------------------------------------------------------------------------
// The command line's demo

[[noreturn]] void ShowEndAndQuit(const DemoPlaybackResult& result) {
  const int level = play.lastLevel;
  const char* title = level >= 0 && level < NUMLEVELNAMES ? levelNameList[level] : "?";
  std::printf("Played %s: %u world tics in %u frames, ended on %s%s\n", play.name.c_str(),
              static_cast<unsigned>(result.tics), static_cast<unsigned>(result.frames), title,
              result.stoppedByPlayer ? " (stopped by a key)" : "");
  std::fflush(stdout);
  if (!result.stoppedByPlayer) {
    char text[96];
    std::snprintf(text, sizeof text, "The demo has ended\non %s\nafter %u tics.", title,
                  static_cast<unsigned>(result.tics));
    // Over the view, above the status bar, as the screens of play put their boxes.
    WindowX = WindowY = 0;
    WindowW = 320;
    WindowH = 160;
    Message(text);
    VH_UpdateScreen();
    // The screens between levels leave the palette faded out.
    if (screenfaded) VL_FadeIn(0, 255, gamepal.data(), 30);
    IN_UserInput(10 * TICRATE);
  }
  Quit(nullptr);
}

}  // namespace

// -------------------------------------------------------------------------------------------------

void StartDemoRecording(const std::string& path, int levels) {
  EndDemoRecording();
  ResetCheats();  // a cheat half typed before the game belongs to no demo
  DemoStart start;
  start.program = KARNOK_VERSION;
  start.dataset = DemoDataSetIdentity();
  start.lookwidth = static_cast<std::uint16_t>(viewwidth);
  start.game = gamestate;
  start.ratios = LevelRatios;
  start.nukagecount = nukagecount;
  start.lavacount = lavacount;
  // The world looks at this width for the whole game, whatever becomes of the screen.
  SetLookWidth(viewwidth);
  rec = Recording{};
  rec.path = path;
  rec.levelLimit = levels;
  rec.writer = std::make_unique<DemoWriter>(start);
  mode = Mode::Recording;
}

bool DemoRecording() { return mode == Mode::Recording; }

void EndDemoRecording() {
  if (mode != Mode::Recording) return;
  mode = Mode::Off;
  SetLookWidth(0);
  // A panel that ends the game may have moved the random index before it did.
  if (rec.inKeys && rndindex != rec.rndAtKeys)
    Record({.kind = DemoRecord::Random, .rndindex = static_cast<std::uint8_t>(rndindex)});
  Record({.kind = DemoRecord::End, .frames = rec.frames, .totaltics = rec.tics, .endhash = WorldHash()});
  const Bytes file = rec.writer->Finish();
  rec.writer.reset();
  if (!WriteFileWhole(rec.path, {file})) {
    const std::string text = "the demo could not be written to " + rec.path;
    writeLog("Demo", text.c_str());
    std::printf("The demo could not be written to %s.\n", rec.path.c_str());
    std::fflush(stdout);
  }
}

std::string LoadDemo(const std::string& nameOrPath) {
  const bool bare = nameOrPath.find_first_of("/.") == std::string::npos && !nameOrPath.empty();
  Bytes bytes;
  std::string name = nameOrPath;
  if (bare) {
    name = nameOrPath + "." + extension;
    const int handle = CAL_OpenDataFile(name);
    if (handle < 0) return "There is no demo " + nameOrPath + " in the data set.";
    const ByteSpan data = CAL_DataFileBytes(handle);
    bytes.assign(data.begin(), data.end());
    CAL_CloseDataFile(handle);
  } else if (!ReadWholeFile(nameOrPath, bytes)) {
    return "The demo " + nameOrPath + " cannot be read.";
  }
  DemoStart start;
  std::string refusal = ParseDemo(bytes, name, DemoDataSetIdentity(), start);
  if (!refusal.empty()) return refusal;
  play = Playback{};
  play.bytes = std::move(bytes);
  play.name = name;
  play.start = start;
  return {};
}

void StartDemoPlayback(bool timed) {
  EndDemoRecording();
  play.reader = DemoReader(play.bytes);
  play.timed = timed;
  play.stopped = false;
  play.frames = play.tics = 0;
  play.frameSeconds = 0;
  gamestate = play.start.game;
  LevelRatios = play.start.ratios;
  nukagecount = play.start.nukagecount;
  lavacount = play.start.lavacount;
  lastsavedgame[0] = '\0';
  startgame = true;
  loadedgame = false;
  ResetCheats();
  SetLookWidth(play.start.lookwidth);
  IN_ClearKeysDown();
  IN_SetAutoAcknowledge(timed ? 0 : kWatchedAcknowledgeTics);
  mode = Mode::Playing;
}

bool DemoPlaying() { return mode == Mode::Playing; }

bool DemoTimed() { return mode == Mode::Playing && play.timed; }

bool DemoPlaybackOver() {
  if (mode != Mode::Playing) return false;
  DemoRecord r;
  return play.stopped || !Peek(r) || r.kind == DemoRecord::End;
}

DemoPlaybackResult FinishDemoPlayback() {
  DemoPlaybackResult result;
  result.stoppedByPlayer = play.stopped;
  result.frames = play.frames;
  result.tics = play.tics;
  result.endhash = WorldHash();
  DemoRecord r;
  const bool atEnd = Peek(r) && r.kind == DemoRecord::End;
  if (!play.stopped && !atEnd) OutOfStep("the game ended before the demo did");
  result.endMatches = atEnd && r.endhash == result.endhash;
  if (!play.stopped && !result.endMatches) OutOfStep("the world at the end differs");
  StopPlayback();
  return result;
}

bool DemoPollControls() {
  if (mode == Mode::Playing) return PlaybackFrame();
  PollControls();
  if (mode == Mode::Recording) {
    Record({.kind = DemoRecord::Frame,
            .tics = static_cast<std::uint8_t>(tics),
            .controlx = static_cast<std::int16_t>(controlx),
            .controly = static_cast<std::int16_t>(controly),
            .buttons = ButtonBits() & ~kPanelButtons});
    ++rec.frames;
    rec.tics += static_cast<std::uint32_t>(tics);
  }
  return true;
}

void DemoCheckKeys() {
  if (mode == Mode::Playing) {
    DemoRecord r;
    int key = 0;
    std::uint16_t weapons = 0;
    if (NextIs(DemoRecord::Keys, r)) {
      key = r.key;
      weapons = r.weaponkeys;
      play.reader.Skip();
    }
    LastScan = key;
    for (std::size_t w = 0; w < weaponkeys.size(); ++w) Keyboard[weaponkeys[w]] = (weapons >> w) & 1;
    Paused = false;
    CheckKeys();
    if (NextIs(DemoRecord::Random, r)) {
      rndindex = r.rndindex;
      play.reader.Skip();
    }
    if (NextIs(DemoRecord::EndGame, r)) {
      EndTheGame();
      play.reader.Skip();
    }
    if (NextIs(DemoRecord::Check, r)) {
      CompareCheck(r);
      play.reader.Skip();
    }
    if (play.timed) {
      play.frameSeconds += std::chrono::duration<double>(Clock::now() - play.frameStart).count();
      timeFrames = false;
    }
    return;
  }
  if (mode != Mode::Recording) {
    CheckKeys();
    return;
  }
  if (LastScan)
    Record({.kind = DemoRecord::Keys,
            .key = static_cast<std::uint16_t>(LastScan),
            .weaponkeys = WeaponKeysHeld()});
  const playstatecode before = playstate;
  rec.inKeys = true;
  rec.rndAtKeys = rndindex;
  CheckKeys();
  rec.inKeys = false;
  if (mode != Mode::Recording) return;  // a panel started or loaded another game, or quit
  if (rndindex != rec.rndAtKeys)
    Record({.kind = DemoRecord::Random, .rndindex = static_cast<std::uint8_t>(rndindex)});
  // Only the control panel's End Game ends the level in the special keys.
  if (playstate == ps_died && before != ps_died) Record({.kind = DemoRecord::EndGame});
  if (rec.tics >= rec.nextCheck) {
    Record({.kind = DemoRecord::Check, .tic = rec.tics, .hashes = WorldHashes()});
    rec.nextCheck = (rec.tics / DEMO_CHECK_TICS + 1) * DEMO_CHECK_TICS;
  }
}

void DemoDeathTics() {
  if (mode == Mode::Playing) {
    DemoRecord r;
    if (!NextIs(DemoRecord::DeathFrame, r))
      OutOfStep("a frame of the death turn was due, the demo has another record");
    play.reader.Skip();
    PaceFrame(r.tics);
    tics = r.tics;
    ++play.frames;
    play.tics += r.tics;
    return;
  }
  CalcTics();
  if (mode == Mode::Recording) {
    Record({.kind = DemoRecord::DeathFrame, .tics = static_cast<std::uint8_t>(tics)});
    ++rec.frames;
    rec.tics += static_cast<std::uint32_t>(tics);
  }
}

bool DemoLevelBegins() {
  if (mode == Mode::Recording && rec.levelLimit > 0 && rec.levels >= rec.levelLimit) EndDemoRecording();
  return DemoPlaybackOver();
}

void DemoLevelStarted() {
  if (mode == Mode::Recording) {
    ++rec.levels;
    Record({.kind = DemoRecord::Level,
            .episode = static_cast<std::uint8_t>(gamestate.episode),
            .map = static_cast<std::uint8_t>(gamestate.mapnum),
            .rndindex = static_cast<std::uint8_t>(rndindex)});
    return;
  }
  if (mode != Mode::Playing || DemoPlaybackOver()) return;
  DemoRecord r;
  if (!NextIs(DemoRecord::Level, r) || r.episode != gamestate.episode || r.map != gamestate.mapnum)
    OutOfStep("the level set up is not the demo's next level");
  rndindex = r.rndindex;
  play.lastLevel = r.episode * MAPSPEREPISODE + r.map;
  play.reader.Skip();
}

int DemoNextTics() {
  DemoRecord r;
  return NextIs(DemoRecord::Frame, r) ? r.tics : 0;
}

DemoHashes WorldHashes() {
  DemoHashes h{};
  h[dp_player] = HashPlayer();
  h[dp_actors] = HashActors();
  h[dp_doors] = HashDoors();
  h[dp_pushwall] = HashPushWall();
  h[dp_statics] = HashStatics();
  h[dp_gamestate] = HashGameState();
  h[dp_maps] = HashMaps();
  h[dp_random] = static_cast<std::uint32_t>(rndindex);
  return h;
}

std::uint64_t WorldHash() {
  DemoHash hash;
  hash.AddValue(WorldHashes());
  return hash.value;
}

std::uint64_t DemoDataSetIdentity() {
  DemoHash hash;
  for (int map = 0; map < NUMMAPS; ++map) {
    if (!mapheaderseg[map]) continue;
    CA_CacheMap(map);
    hash.AddValue(map);
    for (const std::uint16_t* plane : mapsegs) hash.Add(plane, sizeof(std::uint16_t) * MAPAREA);
  }
  // A set's own par times decide the time bonus in the score; a set without them adds nothing, so
  // its identity is its maps' alone.
  for (int map = 0; map < NUMMAPS; ++map)
    if (const MapPar* par = CA_ParOfMap(map)) {
      hash.AddValue(map);
      hash.AddValue(par->seconds);
    }
  return hash.value;
}

DemoTiming TimeDemo(bool draw) {
  const bool virtualBefore = VirtualClockInstalled();
  // Nothing waits: every sleep passes at once, while drawing takes its time (which keeps the world's
  // pace with frames between the tics drawn as fast as they can be).
  if (!virtualBefore) InstallWorkingClock(GetMilliseconds());
  frameTimes = {};
  const long long shownBefore = FramesShown();
  const auto begin = Clock::now();
  StartDemoPlayback(true);
  {
    // Drawing comes back however the playback ends (a test's Quit unwinds through here).
    struct Drawing {
      explicit Drawing(bool on) { drawFrames = on; }
      ~Drawing() { drawFrames = true; }
    } drawing(draw);
    GameLoop();
  }
  DemoTiming timing;
  timing.result = FinishDemoPlayback();
  timing.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  if (!virtualBefore) UninstallVirtualClock();
  timing.drawing = frameTimes.drawing;
  timing.presenting = frameTimes.presenting;
  // The play loop's time: its world frames and, with smooth motion, the frames drawn between them.
  const double playSeconds = play.frameSeconds + frameTimes.between;
  timing.world = playSeconds - timing.drawing - timing.presenting;
  timing.between = timing.seconds - playSeconds;
  if (smoothmotion) timing.shown = FramesShown() - shownBefore;
  return timing;
}

std::string DescribeTiming(const std::string& name, const DemoTiming& t) {
  auto share = [&t](double part) { return t.seconds > 0 ? 100.0 * part / t.seconds : 0.0; };
  char line[400];
  std::snprintf(line, sizeof line,
                "Timed %s: %u world tics, %u frames in %.3f s, %.1f frames a second, end hash %016llx; world "
                "logic %.0f%%, drawing %.0f%%, presenting %.0f%%, between levels %.0f%%",
                name.c_str(), static_cast<unsigned>(t.result.tics), static_cast<unsigned>(t.result.frames),
                t.seconds, t.seconds > 0 ? t.result.frames / t.seconds : 0.0,
                static_cast<unsigned long long>(t.result.endhash), share(t.world), share(t.drawing),
                share(t.presenting), share(t.between));
  std::string text = line;
  if (t.shown > 0) {
    std::snprintf(line, sizeof line, "; smooth motion: %lld frames shown, %.1f a second, %.1f a world tic",
                  t.shown, t.seconds > 0 ? t.shown / t.seconds : 0.0,
                  t.result.tics ? static_cast<double>(t.shown) / t.result.tics : 0.0);
    text += line;
  }
  return text;
}

const std::string& LoadedDemoName() { return play.name; }

[[noreturn]] void PlayRequestedDemo() {
  const std::string refusal = LoadDemo(param_playdemo);
  if (!refusal.empty()) Quit("%s", refusal.c_str());
  if (param_timedemo) {
    std::printf("%s\n", DescribeTiming(play.name, TimeDemo()).c_str());
    std::fflush(stdout);
    Quit(nullptr);
  }
  StartDemoPlayback(false);
  GameLoop();
  ShowEndAndQuit(FinishDemoPlayback());
}
