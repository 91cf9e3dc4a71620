/*
 * Runs the world's own visibility pass for a frame, apart from drawing. WorldLook clears spotvis,
 * poses the view at the player, casts the rays of a cached projection, then handles pick-ups and
 * actors in turn, so both work from this frame's marks and pose.
 */
#include "view/look.h"

#include <cstring>

#include "player/items.h"
#include "video/display.h"
#include "view/refresh.h"
#include "view/sprites.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/statics.h"
#include "world/worldmap.h"

namespace {
int requestedWidth = 0;
ViewProjection projection;

// The projection of the width asked for, made anew only when that width changes.
const ViewProjection& Projection() {
  const int width = requestedWidth > 0 ? requestedWidth : viewwidth;
  // A requested width of 0 or less falls back to viewwidth, so a changed view size also rebuilds
  // the projection here.
  if (projection.width != width || projection.pixelangle.size() != static_cast<std::size_t>(width))
    projection = ProjectionFor(width, FOCALLENGTH);
  return projection;
}

void TakePickUpsInReach() {
  for (statstruct* stat = statobjlist; stat < laststatobj; ++stat) {
    if (stat->sprite == -1 || !*stat->vistile || !(stat->flags & SF_BONUS)) continue;
    std::int32_t screenx = 0, height = 0;
    if (TransformTile(stat->tilex, stat->tiley, screenx, height)) GetBonus(stat);
  }
}

void MarkActorsSeen(const ViewProjection& view) {
  for (objstruct* ob = player->next; ob; ob = ob->next) {
    const statestruct* state = ob->state;
    if (!state || !state->sprite) continue;
    if (!ActorSeen(ob)) {
      ob->flags &= ~AF_VISIBLE;
      continue;
    }
    // Being seen once wakes an actor for good as far as the look goes: losing sight clears only
    // AF_VISIBLE.
    ob->active = 1;
    TransformActor(ob, view.centerx, view.scale, view.heightnumerator);
    if (ob->spriteheight) ob->flags |= AF_VISIBLE;
  }
}
}  // namespace

void SetLookWidth(int width) { requestedWidth = width; }

const ViewProjection& LookProjection() { return Projection(); }

void WorldLook() {
  if (!screenBuffer) return;
  std::memset(spotvis, 0, sizeof spotvis);
  // The clear above wiped the player's own tile too, so it is marked by hand, not left to the
  // rays.
  spotvis[player->tilex][player->tiley] = 1;
  CalcViewVariables();
  const ViewProjection& view = Projection();
  MarkSeenTiles(view.pixelangle);
  TakePickUpsInReach();
  MarkActorsSeen(view);
}
