/*
 * Turns the player's settings and high scores into a 728-byte block and back. ReadConfig hands the
 * file's bytes to ApplyConfig, which sets defaults, overlays what a file with the right magic
 * number holds, limits volumes, view size and mouse sensitivity to their ranges, and passes the
 * result to the sound code. WriteConfig saves what ConfigBytes builds from the same globals.
 * ApplyConfig and ConfigBytes must go through the values in the same order.
 */
#include "shell/config.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "audio/mixer.h"
#include "audio/sound.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menus/highscores.h"
#include "menus/menu.h"
#include "shell/gameloop.h"
#include "shell/settings.h"
#include "view/geometry.h"

std::uint8_t soundvol = 100;
std::uint8_t musicvol = 100;
bool reversestereo;

namespace {
using namespace configlayout;

// Each value follows the one before it without gaps, at the size its global has in memory.
static_assert(SCORES + sizeof(Scores) == SOUNDMODE);
static_assert(SOUNDMODE + sizeof(SoundMode) == MUSICMODE);
static_assert(MUSICMODE + sizeof(MusicMode) == MOUSEENABLED);
static_assert(MOUSEENABLED + sizeof(mouseenabled) == JOYSTICKENABLED);
static_assert(JOYSTICKENABLED + sizeof(joystickenabled) == RESERVED);
static_assert(RESERVED + RESERVED_SIZE == DIRSCAN);
static_assert(DIRSCAN + sizeof(dirscan) == BUTTONSCAN);
static_assert(BUTTONSCAN + sizeof(buttonscan) == BUTTONMOUSE);
static_assert(BUTTONMOUSE + sizeof(buttonmouse) == BUTTONJOY);
static_assert(BUTTONJOY + sizeof(buttonjoy) == VIEWSIZE);
static_assert(VIEWSIZE + sizeof(viewsize) == MOUSEADJUSTMENT);
static_assert(MOUSEADJUSTMENT + sizeof(mouseadjustment) == SOUNDVOL);
static_assert(SOUNDVOL + sizeof(soundvol) == MUSICVOL);
static_assert(MUSICVOL + sizeof(musicvol) == REVERSESTEREO);
static_assert(REVERSESTEREO + sizeof(reversestereo) == OPTIONSTATE);
// The last link closes the chain: 723 plus the 5 packed bytes of optionstate gives 728. A global
// that changes size breaks the build in this chain instead of shifting the later values of
// existing files.
static_assert(OPTIONSTATE + sizeof(optionstate) == CONFIG_SIZE);

constexpr int PATH_SIZE = 300;

// Leaves Scores and the bindings alone, so without a usable file they keep what is in memory. The
// device flags follow the hardware found, which is why input must be started first.
void TakeDefaults() {
  mouseenabled = MousePresent;
  joystickenabled = IN_JoyPresent();
  viewsize = 20;
  mouseadjustment = 8;
  soundvol = 100;
  musicvol = 100;
  reversestereo = false;
  optionstate = {1, AFTERDEATH_ASK};
}

// Reads the values in file order. A value that does not lie wholly inside the file keeps what it
// had; once one is cut, so is every value after it.
class ValueReader {
 public:
  explicit ValueReader(ByteReader& reader) : reader_(reader) {}
  template <class T>
  void I32(T& target) {
    if (Fits(4)) target = static_cast<T>(reader_.I32());
  }
  template <class T>
  void U8(T& target) {
    if (Fits(1)) target = static_cast<T>(reader_.U8());
  }
  void Score(HighScore& record) {
    // Tested for the whole record at once, so a cut file cannot leave a new name beside an old
    // score.
    if (!Fits(sizeof(HighScore))) return;
    const ByteSpan name = reader_.Span(sizeof record.name);
    std::copy(name.begin(), name.end(), record.name);
    record.name[MaxHighName] = '\0';  // a name that fills its field must not run into the score
    record.score = reader_.I32();
    record.completed = reader_.U16();
    record.episode = reader_.U16();
  }
  void Skip(std::size_t n) {
    if (Fits(n)) reader_.Span(n);
  }

 private:
  // Whether the next n bytes are in the file; when they are not, nothing after them is read.
  bool Fits(std::size_t n) {
    if (reader_.remaining() >= n) return true;
    // Uses up the tail so that a smaller value later cannot fit into it: with 3 bytes left, a
    // 4-byte value fails, and a 1-byte value after it finds 0 left instead of taking a wrong byte.
    reader_.Span(reader_.remaining());
    return false;
  }
  ByteReader& reader_;
};
}  // namespace

std::uint8_t MixerVolume(std::uint8_t percent) {
  // Multiplying before dividing keeps the precision: 50 gives 6400 / 100 = 64, and 99 gives 12672
  // / 100 = 126.
  return static_cast<std::uint8_t>(std::min<int>(percent, 100) * 128 / 100);
}

void ApplyConfig(ByteSpan file) {
  if (file.size() > CONFIG_SIZE) file = file.first(CONFIG_SIZE);
  ByteReader reader(file);
  // The size test comes first so that the magic number is not read from a file of 0 or 1 bytes.
  // Afterwards the reader stands at offset 2, where the scores begin.
  const bool valid = file.size() >= 2 && reader.U16() == CONFIG_MAGIC;

  TakeDefaults();
  SDMode soundMode = sdm_On;
  SMMode musicMode = smm_On;
  if (valid) {
    ValueReader in(reader);
    for (HighScore& record : Scores) in.Score(record);
    in.I32(soundMode);
    in.I32(musicMode);
    std::uint8_t mouse = mouseenabled, joystick = joystickenabled;
    in.U8(mouse);
    in.U8(joystick);
    in.Skip(RESERVED_SIZE);
    for (int& key : dirscan) in.I32(key);
    for (int& key : buttonscan) in.I32(key);
    for (int& slot : buttonmouse) in.I32(slot);
    for (int& slot : buttonjoy) in.I32(slot);
    in.I32(viewsize);
    in.I32(mouseadjustment);
    in.U8(soundvol);
    in.U8(musicvol);
    std::uint8_t reverse = reversestereo;
    in.U8(reverse);
    in.U8(optionstate.autosave);
    // Read through a local because ValueReader takes a reference, and packing puts this field at
    // offset 1, unaligned for a 4-byte integer.
    std::int32_t afterdeath = optionstate.afterdeath;
    in.I32(afterdeath);
    optionstate.afterdeath = afterdeath;

    mouseenabled = mouse != 0 && MousePresent;
    joystickenabled = joystick != 0 && IN_JoyPresent();
    mouseadjustment = std::clamp(mouseadjustment, 0, 9);
    soundvol = std::min<std::uint8_t>(soundvol, 100);
    musicvol = std::min<std::uint8_t>(musicvol, 100);
    viewsize = std::clamp(viewsize, 20, 22);
    reversestereo = reverse != 0;
    MainItems.curpos = 0;
  }

  // Outside the valid branch, so that the defaults reach the sound code too.
  SD_SetMusicMode(musicMode);
  SD_SetSoundMode(soundMode);
  ASM_ChangeVolume(MixerVolume(soundvol), MixerVolume(musicvol));
  ASM_ReverseStereo(reversestereo);
}

Bytes ConfigBytes() {
  Bytes bytes;
  bytes.reserve(CONFIG_SIZE);
  ByteWriter out(bytes);
  out.U16(CONFIG_MAGIC);
  for (const HighScore& record : Scores) {
    out.Append({reinterpret_cast<const std::uint8_t*>(record.name), sizeof record.name});
    out.I32(record.score);
    out.U16(record.completed);
    out.U16(record.episode);
  }
  out.I32(SoundMode);
  out.I32(MusicMode);
  out.U8(mouseenabled);
  out.U8(joystickenabled);
  for (std::size_t i = 0; i < RESERVED_SIZE; ++i) out.U8(0);
  for (int key : dirscan) out.I32(key);
  for (int key : buttonscan) out.I32(key);
  for (int slot : buttonmouse) out.I32(slot);
  for (int slot : buttonjoy) out.I32(slot);
  out.I32(viewsize);
  out.I32(mouseadjustment);
  out.U8(soundvol);
  out.U8(musicvol);
  out.U8(reversestereo);
  out.U8(optionstate.autosave);
  out.I32(optionstate.afterdeath);
  return bytes;
}

void ReadConfig() {
  Bytes contents;
  char path[PATH_SIZE];
  if (ConfigDirPath(configname, path, sizeof path)) {
    if (FILE* file = std::fopen(path, "rb")) {
      contents.resize(CONFIG_SIZE);
      // Shrinks to the count really read; otherwise the zeros from the first resize would pass for
      // stored values when the file is short.
      contents.resize(std::fread(contents.data(), 1, contents.size(), file));
      std::fclose(file);
    }
  }
  ApplyConfig(contents);
}

void WriteConfig() {
  char path[PATH_SIZE];
  if (!ConfigDirPath(configname, path, sizeof path)) return;
  // Not truncated: the values are written over the start of whatever is there.
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const Bytes bytes = ConfigBytes();
  std::size_t written = 0;
  // A write may take fewer bytes than asked, so each pass goes on from the count already written.
  // An interrupted call is tried again; any other failure ends the loop with the earlier bytes
  // already in the file.
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(fd);
}
