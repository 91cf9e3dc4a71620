// Records the sounds the game asks for while it lives, for tests that check what was played.
#pragma once

#include <vector>

#include "audio/sound.h"

class SoundLog {
 public:
  SoundLog() : previous_(SetSoundPlayedHook(Record)) { active_ = this; }
  ~SoundLog() {
    SetSoundPlayedHook(previous_);
    active_ = nullptr;
  }
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

  const std::vector<soundnames>& played() const { return played_; }
  void clear() { played_.clear(); }

 private:
  static void Record(soundnames sound) {
    if (active_) active_->played_.push_back(sound);
  }
  static inline SoundLog* active_ = nullptr;
  std::vector<soundnames> played_;
  SoundPlayedHook previous_;
};
