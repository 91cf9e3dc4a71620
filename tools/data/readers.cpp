/*
 * Lets the game's readers run on a chosen data folder by switching global state in the constructor
 * and putting it back in the destructor, and trims the messages of their refusals.
 */
#include "data/readers.h"

#include <cstring>

#include "data/datafile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "shell/settings.h"

ReaderSession::ReaderSession(const std::filesystem::path& dataDir) {
  previous_ = SetQuitFinalStep(ThrowQuitCalled);
  std::memcpy(extension_, extension, sizeof extension_);
  std::memcpy(graphext_, graphext, sizeof graphext_);
  std::strcpy(extension, "kzt");
  std::strcpy(graphext, "kzt");
  CAL_SetDataDirectory(dataDir);
}

ReaderSession::~ReaderSession() {
  // This also runs when an exception ends the session early, possibly before CA_Startup was
  // called.
  PM_Shutdown();
  CA_Shutdown();
  CAL_SetDataDirectory("");
  std::memcpy(extension, extension_, sizeof extension_);
  std::memcpy(graphext, graphext_, sizeof graphext_);
  SetQuitFinalStep(previous_);
}

std::string QuitText(const QuitCalled& quit) {
  std::string text = quit.message;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
