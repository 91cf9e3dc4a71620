#include "view/shade.h"

namespace {
struct IdentityRows {
  IdentityRows() { NoShading(); }
};
}  // namespace

std::uint8_t shadetable[SHADE_COUNT][256];
static IdentityRows identityAtStart;

void NoShading() {
  for (auto& row : shadetable)
    for (int i = 0; i < 256; ++i) row[i] = static_cast<std::uint8_t>(i);
}

int GetShade(int) { return 0; }
