// Installs the build into a scratch prefix and runs the installed game as a player would: from
// any folder it plays the installed data set and keeps its files in the user's data folder;
// among data files of its own it plays those and keeps its files where it was started.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound.h"
#include "data/png.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The build installed into prefix/ of a scratch folder; each test starts in that folder.
class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // A build that borrows another build's data set (the sanitizer builds) has none to install.
    if (!KARNOK_INSTALLS_DATA) GTEST_SKIP() << "this build makes no data set of its own";
    prefix_ = scratch_.path() / "prefix";
    const ProcessResult install = RunProgram(
        KARNOK_CMAKE_COMMAND, {"--install", KARNOK_BINARY_DIR, "--prefix", prefix_.string()}, true);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    fs::create_directories("home");
    fs::create_directories("elsewhere");
  }
  fs::path Game() const { return prefix_ / "bin/karnok"; }
  // The environment of a player whose home is home/ here, XDG_DATA_HOME as given.
  std::vector<std::pair<std::string, std::string>> Player(const std::string& xdgDataHome = "") const {
    return {{"HOME", (scratch_.path() / "home").string()}, {"XDG_DATA_HOME", xdgDataHome}};
  }

  ScratchDir scratch_;
  fs::path prefix_;
};

TEST_F(InstalledGame, TheInstallPutsEveryFileInItsUsualPlace) {
  for (const char* file : {"bin/karnok", "bin/karnok-data", "share/karnok/vswap.kzt",
                           "share/karnok/vgagraph.kzt", "share/karnok/music", "share/karnok/sounds",
                           "share/man/man6/karnok.6", "share/man/man1/karnok-data.1"})
    EXPECT_TRUE(fs::exists(prefix_ / file)) << file;
  EXPECT_EQ(fs::file_size(prefix_ / "share/karnok/vswap.kzt"), fs::file_size(DefaultDataDir() / "vswap.kzt"));

  const std::string entry = ReadText(prefix_ / "share/applications/karnok.desktop");
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=KARNOK: Vortheim SDL\n",
                           "\nExec=karnok\n", "\nIcon=karnok\n", "\nCategories=Game;ActionGame;\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const std::string side = std::to_string(size);
    const IndexedImage icon =
        ReadPng(prefix_ / ("share/icons/hicolor/" + side + "x" + side + "/apps/karnok.png"));
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    EXPECT_EQ(icon.at(0, 0), 255) << "transparent corners";
    EXPECT_NE(icon.at(size / 2, size / 2), 255);
  }
}

// Every file under a folder, by its path inside it, with its size.
std::map<std::string, std::uintmax_t> FilesUnder(const fs::path& folder) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = entry.file_size();
  return files;
}

// A player's files in the folder the build plays in (the configuration, the log, saved games and
// their pictures, a screenshot, the settings), as a game played and saved there leaves them; only
// names not there yet are written, and they are removed again.
class PlayedInTheBuild {
 public:
  explicit PlayedInTheBuild(const fs::path& folder) {
    for (const char* name : {"config.kzt", "log.txt", "savegam3.kzt", "savegam3.svg", "autosave.kzt",
                             "autosave.svg", "settings.txt", "karnok-0001.png"}) {
      const fs::path file = folder / name;
      if (fs::exists(file)) continue;
      std::ofstream(file) << "a player's file\n";
      written_.push_back(file);
    }
  }
  ~PlayedInTheBuild() {
    for (const fs::path& file : written_) fs::remove(file);
  }
  PlayedInTheBuild(const PlayedInTheBuild&) = delete;
  PlayedInTheBuild& operator=(const PlayedInTheBuild&) = delete;

 private:
  std::vector<fs::path> written_;
};

TEST(InstalledDataSet, IsExactlyTheDataSetAsPackedWhateverWasPlayedAndSavedInTheBuild) {
  if (!KARNOK_INSTALLS_DATA) GTEST_SKIP() << "this build makes no data set of its own";
  ScratchDir scratch;
  const fs::path build = KARNOK_BINARY_DIR;
  const PlayedInTheBuild played(build / "data");
  const ProcessResult install =
      RunProgram(KARNOK_CMAKE_COMMAND, {"--install", build.string(), "--prefix", "prefix"}, true);
  ASSERT_EQ(install.exitCode, 0) << install.output;

  const auto installed = FilesUnder("prefix/share/karnok");
  EXPECT_EQ(installed, FilesUnder(build / "dataset"));
  for (const char* file : {"vswap.kzt", "gamemaps.kzt", "vgagraph.kzt", "sounds/barrel_explode.wav", "music/title.mid"})
    EXPECT_EQ(installed.count(file), 1u) << file;
  EXPECT_EQ(installed.count("config.kzt") + installed.count("log.txt") + installed.count("savegam3.kzt"), 0u);
}

TEST_F(InstalledGame, StartedAnywhereItPlaysTheInstalledDataAndKeepsItsFilesInTheUserDataFolder) {
  fs::current_path("elsewhere");
  const auto args = std::vector<std::string>{"--windowed", "--qorlevel", "0"};
  ASSERT_EQ(RunAndClose(Game(), args, Player()), 0);
  const fs::path home = scratch_.path() / "home";
  EXPECT_EQ(fs::file_size(home / ".local/share/karnok/config.kzt"), 728u) << "XDG_DATA_HOME unset";
  EXPECT_TRUE(fs::is_empty(".")) << "nothing is left in the folder it was started from";

  const fs::path xdg = scratch_.path() / "xdg";
  ASSERT_EQ(RunAndClose(Game(), args, Player(xdg.string())), 0);
  EXPECT_EQ(fs::file_size(xdg / "karnok/config.kzt"), 728u);

  // A relative XDG_DATA_HOME is ignored; a configuration directory given on the command line wins.
  fs::remove_all(home / ".local");
  ASSERT_EQ(RunAndClose(Game(), args, Player("relative/data")), 0);
  EXPECT_TRUE(fs::exists(home / ".local/share/karnok/config.kzt"));
  EXPECT_FALSE(fs::exists("relative"));
  ASSERT_EQ(
      RunAndClose(Game(), {"--windowed", "--qorlevel", "0", "--configdir", "cfg"}, Player(xdg.string())), 0);
  EXPECT_TRUE(fs::exists("cfg/config.kzt"));
  EXPECT_EQ(fs::remove_all(xdg / "karnok"), 2u) << "only the first run's folder and file there";
}

TEST_F(InstalledGame, StartedAmongDataFilesItUsesThemAndTheCurrentFolder) {
  fs::current_path("elsewhere");
  for (const auto& entry : fs::directory_iterator(DefaultDataDir()))
    fs::create_symlink(entry.path(), entry.path().filename());
  ASSERT_EQ(RunAndClose(Game(), {"--windowed", "--qorlevel", "0"}, Player()), 0);
  EXPECT_EQ(fs::file_size("config.kzt"), 728u);
  EXPECT_TRUE(fs::is_empty(scratch_.path() / "home"));

  // Here a missing data file is reported as before, not quietly taken from the installed set.
  fs::remove("vgagraph.kzt");
  const ProcessResult run = RunProgram(Game().string(), {"--windowed", "--qorlevel", "0"}, false,
                                       "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "Can't open vgagraph.kzt!\n\n");
}

// The soundfont files the installed game opens while it plays the first level with music, seen
// through strace: the trace is read until a soundfont shows up, then the game is stopped.
std::string SoundFontsOpened(const fs::path& game, const char* playerFonts) {
  fs::remove("trace.txt");  // the trace of an earlier run must not be read as this one's
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (playerFonts)
      setenv("SDL_SOUNDFONTS", playerFonts, 1);
    else
      unsetenv("SDL_SOUNDFONTS");
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execlp("strace", "strace", "-f", "-qq", "-o", "trace.txt", "-e", "trace=open,openat", game.c_str(),
           "--windowed", "--qorlevel", "0", "--configdir", "cfg", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The synthesiser opens its soundfont when a song loads: the trace is complete for the first
  // song once a soundfont follows the opening of a music file.
  std::set<std::string> opened;
  bool songLoaded = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!songLoaded && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    opened.clear();
    bool musicOpened = false;
    std::istringstream trace(ReadText("trace.txt"));
    for (std::string line; std::getline(trace, line);) {
      if (line.find("ENOENT") != std::string::npos) continue;
      if (line.find("/music/") != std::string::npos) musicOpened = true;
      if (line.find(".sf2\"") == std::string::npos && line.find(".sf3\"") == std::string::npos) continue;
      const std::size_t start = line.find('"') + 1;
      opened.insert(line.substr(start, line.find('"', start) - start));
      songLoaded = songLoaded || musicOpened;
    }
  }
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string files;
  for (const std::string& file : opened) files += file + "\n";
  return files;
}

TEST_F(InstalledGame, MusicPlaysOnTheChosenSoundFont) {
  if (RunProgram("strace", {"-V"}, false).exitCode != 0) GTEST_SKIP() << "strace is not installed";
  std::vector<std::string> installed;
  for (const std::string& candidate : SD_SoundFontCandidates())
    if (fs::is_regular_file(candidate)) installed.push_back(candidate);
  if (installed.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";

  // The mixer's own default is not what plays: the first installed candidate is.
  EXPECT_EQ(SoundFontsOpened(Game(), nullptr), installed.front() + "\n");
  // A player's choice comes first; a choice of a missing file falls back to the candidates.
  EXPECT_EQ(SoundFontsOpened(Game(), installed.back().c_str()), installed.back() + "\n");
  EXPECT_EQ(SoundFontsOpened(Game(), "/nowhere/gone.sf2"), installed.front() + "\n");
}

}  // namespace
