/*
 * Checks where the player's data, the installed data and the log file are looked for. The two
 * folder functions get what they need as arguments, so their tests pass plain strings and paths.
 * The log path depends on the globals configdir and installedData instead, so its test runs on a
 * fixture that clears the flag again.
 */
#include "shell/paths.h"

#include <cstring>
#include <fstream>

#include "shell/startup.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {
TEST(UserDataDir, FollowsXdgDataHomeAndElseTheHomeFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string dir;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/karnok"},
      {"/data/me/", "/home/me", "/data/me/karnok"},
      {nullptr, "/home/me", "/home/me/.local/share/karnok"},
      {"", "/home/me", "/home/me/.local/share/karnok"},
      {"relative/data", "/home/me", "/home/me/.local/share/karnok"},
  };
  // Normalising drops doubled slashes, so "/data/me" and "/data/me/" can share one expected path.
  for (const Case& c : cases)
    EXPECT_EQ(fs::path(UserDataDir(c.xdg, c.home)).lexically_normal(), fs::path(c.dir))
        << (c.xdg ? c.xdg : "(unset)");
}

TEST(InstalledDataDir, IsTheSharedDataFolderBesideTheProgramsFolderWhenItHoldsThePageFile) {
  ScratchDir dir;
  fs::create_directories("prefix/bin");
  fs::create_directories("prefix/share/karnok");
  EXPECT_EQ(InstalledDataDir(dir.path() / "prefix/bin/karnok"), fs::path()) << "no page file yet";
  std::ofstream("prefix/share/karnok/vswap.kzt") << "x";
  EXPECT_EQ(InstalledDataDir(dir.path() / "prefix/bin/karnok"), dir.path() / "prefix/share/karnok");
  EXPECT_EQ(InstalledDataDir(dir.path() / "prefix/karnok"), fs::path()) << "not in a bin folder";
  EXPECT_EQ(InstalledDataDir(fs::path()), fs::path());
}

class LogPathTest : public EngineTest {
 protected:
  void TearDown() override {
    installedData = false;
    EngineTest::TearDown();
  }
};

TEST_F(LogPathTest, TheLogStaysInTheCurrentFolderUnlessTheInstalledDataIsPlayed) {
  std::strcpy(configdir, "/home/me/.local/share/karnok/");
  EXPECT_EQ(LogFilePath(), "log.txt");
  installedData = true;
  // configdir already ends in a slash and the name is joined with another; the exact text is
  // compared, so both are expected.
  EXPECT_EQ(LogFilePath(), "/home/me/.local/share/karnok//log.txt");
}
}  // namespace
