#include "video/gamepal.h"

namespace {

struct Rgb8 {
  int r, g, b;
};

struct FixedEntry {
  uint8_t index;
  Rgb8 colour;
};

// Colours the screens draw with by number; every other index belongs to a ramp.
constexpr FixedEntry kFixed[] = {
    {0, {0, 0, 0}},         {3, {24, 36, 48}},      {4, {255, 255, 255}},   {15, {208, 204, 196}},
    {100, {148, 116, 78}},  {102, {204, 172, 124}}, {103, {140, 220, 255}}, {105, {70, 50, 30}},
    {107, {30, 110, 140}},  {108, {214, 198, 160}}, {111, {255, 208, 64}},  {181, {255, 255, 96}},
    {182, {236, 200, 120}}, {183, {176, 0, 0}},     {189, {110, 96, 88}},   {227, {150, 180, 255}},
    {231, {40, 60, 150}},   {255, {0, 0, 0}},
};

// A ramp runs from dark through its pure tone (reached at 70% of the way) to a highlight. The dark
// end keeps the hue, so that shading a pure tone towards black stays on the ramp.
struct RampSpec {
  const char* name;
  int count;
  Rgb8 dark, mid, light;
};

constexpr RampSpec kRamps[] = {
    {"grey", 19, {10, 10, 10}, {168, 168, 168}, {236, 236, 236}},
    {"stone", 14, {14, 12, 10}, {150, 138, 120}, {212, 202, 186}},
    {"brown", 16, {16, 9, 4}, {128, 80, 40}, {200, 146, 92}},
    {"tan", 12, {20, 15, 8}, {176, 140, 92}, {232, 208, 160}},
    {"skin", 12, {24, 12, 8}, {200, 136, 100}, {246, 204, 172}},
    {"red", 16, {20, 2, 2}, {184, 20, 14}, {252, 100, 76}},
    {"orange", 12, {24, 8, 0}, {226, 112, 14}, {255, 190, 100}},
    {"yellow", 12, {20, 16, 0}, {226, 192, 24}, {255, 248, 164}},
    {"olive", 12, {12, 14, 4}, {118, 126, 54}, {186, 194, 122}},
    {"green", 14, {2, 14, 2}, {38, 150, 38}, {152, 240, 120}},
    {"teal", 12, {0, 14, 14}, {22, 140, 136}, {132, 232, 222}},
    {"blue", 14, {4, 6, 26}, {40, 74, 204}, {142, 172, 255}},
    {"steel", 14, {8, 10, 14}, {108, 122, 144}, {192, 206, 226}},
    {"purple", 12, {12, 4, 16}, {122, 56, 162}, {204, 152, 242}},
    {"flesh", 12, {22, 6, 8}, {178, 70, 78}, {238, 152, 150}},
    {"hell", 12, {10, 2, 0}, {112, 22, 8}, {158, 44, 18}},
    {"sky", 10, {64, 86, 128}, {122, 162, 212}, {214, 230, 255}},
    {"accent", 13, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

// Single bright tones for glows, keys and sunsets; not a ramp of one hue.
constexpr Rgb8 kAccents[] = {
    {255, 244, 208}, {96, 255, 255}, {104, 255, 72}, {64, 112, 255}, {244, 84, 204},
    {255, 150, 112}, {200, 88, 124}, {122, 60, 112}, {255, 140, 0},  {232, 0, 0},
    {12, 16, 44},    {44, 8, 6},     {64, 24, 84},
};

constexpr int Lerp(int a, int b, int num, int den) { return a + (b - a) * num / den; }

constexpr Rgb8 RampColour(const RampSpec& spec, int step) {
  // Position along the ramp in 1/1000ths; the pure tone sits at 700.
  const int t = step * 1000 / (spec.count - 1);
  if (t <= 700) {
    return {Lerp(spec.dark.r, spec.mid.r, t, 700), Lerp(spec.dark.g, spec.mid.g, t, 700),
            Lerp(spec.dark.b, spec.mid.b, t, 700)};
  }
  return {Lerp(spec.mid.r, spec.light.r, t - 700, 300), Lerp(spec.mid.g, spec.light.g, t - 700, 300),
          Lerp(spec.mid.b, spec.light.b, t - 700, 300)};
}

constexpr bool IsFixed(int index) {
  for (const auto& f : kFixed) {
    if (f.index == index) return true;
  }
  return false;
}

struct Built {
  std::array<SDL_Color, 256> pal{};
  std::array<GamepalRamp, 18> ramps{};
};

constexpr Built Build() {
  Built out;
  for (const auto& f : kFixed) {
    out.pal[f.index] = SDL_Color{static_cast<Uint8>(f.colour.r), static_cast<Uint8>(f.colour.g),
                                 static_cast<Uint8>(f.colour.b), 0};
  }
  int next = 0;
  auto take = [&next]() {
    while (IsFixed(next)) ++next;
    return next++;
  };
  for (size_t r = 0; r < std::size(kRamps); ++r) {
    const RampSpec& spec = kRamps[r];
    GamepalRamp& ramp = out.ramps[r];
    ramp.name = spec.name;
    int n = 0;
    // Black and white close the grey ramp at both ends.
    if (r == 0) ramp.index[n++] = kPalBlack;
    for (int s = 0; s < spec.count; ++s) {
      const Rgb8 c = r + 1 == std::size(kRamps) ? kAccents[s] : RampColour(spec, s);
      const int i = take();
      out.pal[i] = SDL_Color{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 0};
      ramp.index[n++] = static_cast<uint8_t>(i);
    }
    if (r == 0) ramp.index[n++] = kPalWhite;
    ramp.count = static_cast<uint8_t>(n);
  }
  // Every index but the transparent one is used exactly once.
  if (next != 255) throw "palette layout does not fill 255 entries";
  return out;
}

constexpr Built kBuilt = Build();

}  // namespace

const std::array<SDL_Color, 256> gamepal = kBuilt.pal;
const std::array<GamepalRamp, 18> gamepalRamps = kBuilt.ramps;
