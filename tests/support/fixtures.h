// Shared test fixtures: fatal paths that unwind to the test, a virtual clock, a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/quit.h"
#include "shell/settings.h"
#include "shell/ticclock.h"

// Quit throws QuitCalled instead of ending the process; the clock is virtual; settings are reset.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFinalStep_ = SetQuitFinalStep(ThrowQuitCalled);
    InstallVirtualClock();
    ResetSettings();
  }
  void TearDown() override {
    UninstallVirtualClock();
    SetQuitFinalStep(previousFinalStep_);
  }

 private:
  QuitFinalStep previousFinalStep_ = nullptr;
};

// Runs the test inside a fresh empty folder that is removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The folder of the default data set made by the build (karnok-data generate + pack).
inline std::filesystem::path DefaultDataDir() { return KARNOK_TEST_DATA_DIR; }
// Makes folder a data set of the default data files, sounds and music, linked rather than copied
// (its demos left out), for a test to play or change without touching the default set.
void LinkDefaultDataFiles(const std::filesystem::path& folder);

// Expects the statement to end through Quit with this exit code and message.
#define EXPECT_QUITS_WITH(statement, code, text)              \
  do {                                                        \
    try {                                                     \
      statement;                                              \
      ADD_FAILURE() << "expected Quit(\"" << (text) << "\")"; \
    } catch (const QuitCalled& quit) {                        \
      EXPECT_EQ(quit.exitCode, (code));                       \
      EXPECT_EQ(quit.message, (text));                        \
    }                                                         \
  } while (0)
