#include "content/generate.h"

#include "content/icons.h"
#include "content/maps.h"
#include "content/music.h"
#include "content/pictures.h"
#include "content/sounds.h"
#include "content/sprites.h"
#include "content/textures.h"

// Each content family writes its own part of the folder; they are called here in a fixed order.
void GenerateContent(const std::filesystem::path& out, const MapSetOptions& maps) {
  GenerateMaps(out, maps);  // first: it writes nothing unless the levels hold together
  content::GenerateSounds(out);
  GenerateSprites(out);
  content::GenerateMusic(out);
  content::GenerateTextures(out);
  content::GeneratePictures(out);
  content::GenerateIcons(out);
}
