/*
 * Renders one model into eight consecutive sheet slots, which must already exist.
 */
#include "content/sprites_art.h"

void RenderRotations(std::vector<Image>& sheet, int first, const Model& m, float pitch) {
  for (int r = 0; r < 8; ++r) sheet[first + r] = RenderModel(m, SpriteView(RotationYaw(r), pitch));
}
