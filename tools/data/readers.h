// Running the game's own data readers inside the tool: the data set's folder becomes the place
// the readers look, and their refusals (through Quit) come back as ToolError.
#pragma once

#include <filesystem>
#include <string>

#include "data/toolerror.h"
#include "shell/quit.h"

class ReaderSession {
 public:
  explicit ReaderSession(const std::filesystem::path& dataDir);
  ~ReaderSession();
  ReaderSession(const ReaderSession&) = delete;
  ReaderSession& operator=(const ReaderSession&) = delete;

 private:
  QuitFinalStep previous_;
  char extension_[5];
  char graphext_[5];
};

// A refusal's message without its trailing line break.
std::string QuitText(const QuitCalled& quit);

// Runs a reader call; a refusal becomes a ToolError with the reader's message.
template <class F>
void RunReader(F&& call) {
  try {
    call();
  } catch (const QuitCalled& quit) {
    throw ToolError(QuitText(quit));
  }
}
