// Records the sounds the game asks for while it lives, for tests that check what was played and
// from where.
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
  // Every request in full: positioned or not, from where, overlapping or not.
  const std::vector<SoundRequest>& requests() const { return requests_; }
  int count(soundnames sound) const {
    int n = 0;
    for (soundnames s : played_) n += s == sound;
    return n;
  }
  void clear() {
    played_.clear();
    requests_.clear();
  }

 private:
  static void Record(const SoundRequest& request) {
    if (!active_) return;
    active_->played_.push_back(request.sound);
    active_->requests_.push_back(request);
  }
  static inline SoundLog* active_ = nullptr;
  std::vector<soundnames> played_;
  std::vector<SoundRequest> requests_;
  SoundPlayedHook previous_;
};
