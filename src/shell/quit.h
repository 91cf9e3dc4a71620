// The single exit path of the program: every fatal error and the normal end go through Quit.
// Its final step (print, wait, exit) is replaceable so tests can observe fatal paths in-process.
#pragma once

#include <string>

[[noreturn]] void Quit(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports a data file that cannot be opened: "Can't open NAME!\n" through Quit.
[[noreturn]] void CA_CannotOpen(const char* name);

// Appends "NAME: TEXT <asctime>\n" to the log file (LogFilePath).
void writeLog(const char* name, const char* text);

// The final step receives, after shutdown has run, the exit code, the formatted message (empty
// for a normal end) and how long the message should stay readable. It must not return: the
// default prints the message, waits and exits.
using QuitFinalStep = void (*)(int exitCode, const std::string& message, unsigned delayMs);
QuitFinalStep SetQuitFinalStep(QuitFinalStep step);  // nullptr restores the default
void DefaultQuitFinalStep(int exitCode, const std::string& message, unsigned delayMs);

// What a test's final step throws, so a refusal unwinds back to the test.
struct QuitCalled {
  int exitCode;
  std::string message;
};
[[noreturn]] void ThrowQuitCalled(int exitCode, const std::string& message, unsigned delayMs);

#define KARNOK_OUT_OF_MEMORY() Quit("Out of memory at %s:%i", __FILE__, __LINE__)
