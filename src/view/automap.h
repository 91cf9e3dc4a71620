// The map of the level: what the player has seen of it (walls by the colour of their texture,
// doors by their lock, exits, moved push walls), the player as an arrow, the level's name and its
// kills, items, secrets and time, drawn over the view window in place of the view or over it.
// It follows the player or is panned freely, zooms, and may turn with the player. It reads the
// world and writes only its own state.
#pragma once

#include <array>
#include <cstdint>

#include "video/shapes.h"
#include "view/geometry.h"

// The keys of the map (SDL key symbols). Only the first opens it during play; the others act while
// it is open. The arrow keys pan it while it does not follow the player. The settings file may
// rebind all but the keypad's zoom keys ("map key = x" and so on); it also keeps whether the map is
// drawn over the view ("map overlay"), turns with the player ("map turns") and its zoom ("map zoom").
struct AutomapKeys {
  int toggle;   // open and close
  int overlay;  // in place of the view, or over it
  int follow;   // follow the player, or pan
  int rotate;   // turn with the player, or keep north up
  int zoomin, zoomout;
  int zoomin2, zoomout2;  // the same on the keypad
};
extern AutomapKeys automapkeys;

inline constexpr float AUTOMAP_MINZOOM = 2.0f;  // design pixels per tile
inline constexpr float AUTOMAP_MAXZOOM = 32.0f;
inline constexpr float AUTOMAP_ZOOM = 8.0f;

struct AutomapState {
  bool open;
  bool overlay;  // drawn over the view rather than in its place
  bool follow;
  bool rotate;
  float zoom;              // design pixels per tile
  float centrex, centrey;  // the tile position at the middle of the view while panning
  bool revealall;          // cheat: the whole level, what has not been seen dimmer
  bool showthings;         // cheat: the monsters and pick-ups
};
extern AutomapState automap;

// Puts the keys and every choice back to their defaults (the map closed, following the player).
void ResetAutomap();
// A level starts: the map closes, follows the player again and forgets where it was panned to.
void AutomapLevelStart();
// Once per world frame of play, as its controls have been read: the map's keys, and its zoom and
// panning for the frame's tics.
void AutomapControls();

// The moment a frame shows: the player at (x, y) facing angle degrees (0 east, 90 north), and how
// far (0 to 1) it lies through the world frame being shown, which the map's own panning and zoom
// cross as the player's pose does.
struct AutomapPose {
  double x, y;  // tiles
  double angle;
  double fraction = 1;
};
AutomapPose AutomapPlayerPose();

// Where the map shows a tile position, in pixels of the view window.
struct AutomapView {
  double centrex, centrey;  // the tile position at the middle
  double scale;             // pixels per tile
  double turn;              // radians the map is turned by (0 with north up)
  double turncos, turnsin;  // of turn
  int width, height;

  ShapePoint ToScreen(double tx, double ty) const {
    const double dx = tx - centrex, dy = ty - centrey;
    const double c = turncos, s = turnsin;
    const double rx = dx * c - dy * s, ry = dx * s + dy * c;
    return {static_cast<float>(width / 2.0 + rx * scale), static_cast<float>(height / 2.0 + ry * scale)};
  }
  // The tile position shown at a pixel position.
  void ToTiles(double sx, double sy, double& tx, double& ty) const;
};
AutomapView AutomapViewFor(const AutomapPose& pose, int width, int height);

// The arrow's corners for the pose in the view (its tip first), in pixels of the view window.
struct AutomapArrow {
  ShapePoint tip, left, notch, right;
};
AutomapArrow AutomapArrowFor(const AutomapView& view, const AutomapPose& pose);

// True while the map is drawn in place of the view, which then need not be drawn under it.
bool AutomapHidesView();
// Collects the map for the pose into shapes for a view window of width x height pixels.
void BuildAutomap(ShapeList& shapes, const AutomapPose& pose, int width, int height);
// Draws the map into the view window of the frame being drawn (vbuf) when it is open, for the pose
// the view was drawn for; nothing while the player dies.
void DrawAutomap(const AutomapPose& pose);

// The map's colours (palette indices): the floors, the exits, moved push walls, the border of the
// level, the outline under lines over the view, the arrow, the monsters and pick-ups, and the doors by
// their lock, closed and open.
struct AutomapPalette {
  std::uint8_t background, floor, dimfloor, exitfloor, secretfloor, exit, secretexit, pushed, pushedfill;
  std::uint8_t border, outline, arrow, monster, barrel, item;
  std::array<std::uint8_t, 3> key;
  std::array<std::uint8_t, 8> door, opendoor;
};
const AutomapPalette& AutomapColours();
// A wall number's colour, from its texture; seen, or only revealed by the cheat.
std::uint8_t AutomapWallColour(int wall, bool seen);

// The cheats: the whole level, and its monsters and pick-ups; each turns its view on or off and
// returns the message.
const char* AutomapRevealCheat();
const char* AutomapThingsCheat();
