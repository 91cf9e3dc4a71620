// The game started headless for a tool or a test: the dummy video and sound drivers, the virtual
// clock, a configuration folder of its own (removed at the end) that takes its log as well, the
// data set of a folder, and a screen of the given size; shut down when it ends.
#pragma once

#include <filesystem>
#include <string>

class HeadlessGame {
 public:
  // Without sound the game starts as with --nosound.
  HeadlessGame(const std::filesystem::path& data, unsigned width, unsigned height, bool sound = true);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Empty when the game started; otherwise why it could not.
  const std::string& error() const { return error_; }
  // The session's configuration folder, where its log is written too.
  const std::string& folder() const { return config_; }

 private:
  std::string config_;
  std::string error_;
};
