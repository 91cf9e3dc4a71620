/*
 * Ends the program and writes the log. Quit closes a demo recording, shuts the systems down, picks
 * the exit code and delay, and passes them to a final step that can be replaced, so a caller may
 * get an exception instead of a process exit.
 */
#include "shell/quit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shell/config.h"
#include "shell/demo.h"
#include "shell/paths.h"
#include "shell/shutdown.h"
#include "shell/ticclock.h"

namespace {
QuitFinalStep finalStep = DefaultQuitFinalStep;
}

// Null puts the default back; the returned step lets the caller restore it later.
QuitFinalStep SetQuitFinalStep(QuitFinalStep step) {
  QuitFinalStep previous = finalStep;
  finalStep = step ? step : DefaultQuitFinalStep;
  return previous;
}

void DefaultQuitFinalStep(int exitCode, const std::string& message, unsigned delayMs) {
  if (!message.empty()) {
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    DelayMilliseconds(delayMs);
  }
  std::exit(exitCode);
}

// The exception leaves through Quit, so the abort after the final step is not reached.
void ThrowQuitCalled(int exitCode, const std::string& message, unsigned delayMs) {
  (void)delayMs;
  throw QuitCalled{exitCode, message};
}

// Messages are cut at 255 characters. Once the graphics are up, a null or empty format means a
// normal exit with code 0, the only case that saves the configuration.
void Quit(const char* format, ...) {
  char buffer[256] = "";
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
  }
  const std::string message = buffer;
  EndDemoRecording();  // the game recorded so far is kept
  int exitCode = 1;
  unsigned delayMs = 1600;
  if (!GraphicsTablesLoaded()) {
    // Before the graphics are up even an empty message is a failed start.
    ShutdownId();
    delayMs = 800;
  } else if (message.empty()) {
    WriteConfig();
    ShutdownId();
    exitCode = 0;
  } else {
    ShutdownId();
  }
  finalStep(exitCode, message, delayMs);
  std::abort();  // a final step that returns is a programming error
}

void CA_CannotOpen(const char* name) { Quit("Can't open %s!\n", name); }

void writeLog(const char* name, const char* text) {
  FILE* log = std::fopen(LogFilePath().c_str(), "a");
  // A log that cannot be opened is skipped silently.
  if (!log) return;
  const std::time_t now = std::time(nullptr);
  std::fprintf(log, "%s: %s %s\n", name, text, std::asctime(std::localtime(&now)));
  std::fclose(log);
}
