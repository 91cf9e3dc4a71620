// The sprite art of the default content: every sprite number the game names, rendered from
// simple 3D models and quantised to the game palette.
#pragma once

#include <vector>

#include "content/sprites_model.h"

// Renders every sprite in RGBA; the result is indexed by sprite number (0 to the last number the
// game names) and holds an empty image (width 0) where no art belongs. The same every time.
std::vector<Image> RenderSprites();
