// The sprite art of the default content: every sprite number the game names, rendered from
// simple 3D models and quantised to the game palette.
#pragma once

#include <filesystem>
#include <vector>

#include "content/manifest.h"
#include "content/sprites_model.h"
#include "data/png.h"

// Renders every sprite in RGBA; the result is indexed by sprite number (0 to the last number the
// game names) and holds an empty image (width 0) where no art belongs. The same every time.
std::vector<Image> RenderSprites();

// A 128 x 128 sprite page in palette indices: opaque pixels take the nearest palette colour,
// the rest the transparent index 255.
IndexedImage QuantiseSprite(const Image& art);

// Writes sprite n as pages/NNNN.png at page kWallPageCount + n for every number up to the last,
// and records the sprite range in the folder's manifest.txt (keeping its other entries).
void GenerateSprites(const std::filesystem::path& out);

// Adds every sprite number the game names, with its role and drawing rules, to the manifest.
void AddSpriteManifest(std::vector<content::SpriteItem>& sprites);
