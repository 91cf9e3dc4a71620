// Fights on small levels: the scenario harness with monsters and barrels placed by the real spawn
// routines, the player armed with any weapon, and every sound the game asks for recorded (what,
// and from where) so that tests can tell a shot, a cry or an explosion happened.
#pragma once

#include <memory>
#include <vector>

#include "audio/sound.h"
#include "support/sound_log.h"
#include "support/world_scenario.h"
#include "world/actors.h"
#include "world/roster.h"

class CombatScenario : public WorldScenario {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A monster at a tile by the routine level set-up uses for its kind (dir: 0 east, 1 north,
  // 2 west, 3 south; bosses too face it here); ambush keeps it from waking at a noise.
  static objstruct* Place(enemy_t which, int tilex, int tiley, int dir = 0, bool ambush = false);
  static objstruct* PlaceBarrel(int tilex, int tiley);
  // Weapon in hand, selected and raised, with plenty of every ammunition unless told otherwise.
  static void Arm(int weapon);
  // Runs the play loop until the attack in progress has ended (at most the given frames); returns
  // the frames run.
  int PlayUntilAttackEnds(int limit = 400);

  // Makes the player's attack in the next frame draw its random numbers from rndtable[seed + 1]
  // on: the face's glance in that frame draws rndtable[seed] (not 0, so it keeps its glance).
  static void SeedTheNextFrame(int seed);
  // Presses attack and plays until the attack's shot or blow, frames after the press, is due in
  // the next frame, then seeds it (see above) and plays that frame.
  void FireSeeded(int framesToShot, int seed);

  const std::vector<SoundRequest>& Heard() const { return sounds_->requests(); }
  int HeardCount(soundnames sound) const { return sounds_->count(sound); }
  void ClearHeard() { sounds_->clear(); }

 private:
  std::unique_ptr<SoundLog> sounds_;
};
