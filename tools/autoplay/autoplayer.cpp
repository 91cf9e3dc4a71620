#include "autoplay/autoplayer.h"

#include <string>

#include "autoplay/brain.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "world/actors.h"

namespace {

AutoPlayOptions current;
std::string failure;

void PlayFrame() {
  if (gamestate.leveltics >= current.maxTics) {
    failure = "out of time at (" + std::to_string(player->tilex) + ", " + std::to_string(player->tiley) + ")";
    playstate = ps_abort;
    return;
  }
  if (!autoplayer::Think(failure)) playstate = ps_abort;
}

}  // namespace

AutoPlayResult AutoPlayLevel(const AutoPlayOptions& options) {
  current = options;
  failure.clear();
  autoplayer::StartLevel(options);
  gamestate.godmode = 1;
  startgame = false;
  const PlayLoopFrameHook previous = SetPlayLoopFrameHook(PlayFrame);
  PlayLoop();
  SetPlayLoopFrameHook(previous);
  autoplayer::ReleaseKeys();
  AutoPlayResult result;
  result.tics = gamestate.leveltics;
  result.completed = playstate == ps_completed || playstate == ps_victorious || playstate == ps_secretlevel;
  if (!result.completed) result.cause = failure.empty() ? "the level ended otherwise" : failure;
  return result;
}
