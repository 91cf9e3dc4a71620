#include "content/pictures.h"

namespace content {

// Pages of 15 rows in font 0. ^C sets the ink (00 black, B7 blood red, E7 deep blue), ^G places a
// picture (y, x, chunk) that the words flow around, ^L moves the pen (y, x); titles start at x 36,
// clear of the frame's corner ornament. Each line is one row beside the pictures; a caret inside a
// word belongs to the word, so commands after a word follow a space.
std::string HelpArticle() {
  return R"(^P
^L 16,36
^CB7KARNOK: VORTHEIM
^C00
^G 24,264,115
The gates of Vortheim stand open. What
came through them has taken the depot,
the old fortress and the marble sanctum,
and it crawls with things that were men.

You are the last soldier with a gun and
a grudge. Four roads lead down into
Vortheim. Each ends at something that
will not die easily.

^CE7Arrows, ^CE7Page ^CE7Up ^C00and ^CE7Page ^CE7Down ^C00turn
the pages. ^CE7Escape ^C00leaves.
^P
^L 16,36
^CB7MOVING AND FIGHTING
^C00
^CE7Arrows ^C00walk and turn.
^CE7Left ^CE7Shift ^C00runs.
^CE7Left ^CE7Alt ^C00turns the arrows into sidesteps.
^CE7Left ^CE7Ctrl ^C00fires the weapon in your hands.
^CE7Space ^C00opens doors and throws switches.
^CE7Escape ^C00opens the menu, ^CE7F1 ^C00this help.

The mouse turns; its left button fires,
the right one strafes and the middle one
opens doors. All of it can be changed
under Options, Controls.
^P
^L 16,36
^CB7WEAPONS
^C00
^CE71 ^C00fists ^>^CE78 ^C00chainsaw
^CE72 ^C00pistol ^>^CE73 ^C00shotgun, Twinbore
^CE74 ^C00chaingun ^>^CE75 ^C00rocket launcher
^CE76 ^C00plasma gun ^>^CE77 ^C00Novacannon

The Twinbore spends two shells a blast,
the Novacannon forty cells. When a weapon
runs dry, your best loaded weapon comes
up by itself.

^G 132,40,85
^G 134,80,86
^G 124,120,87
^G 132,152,88
^L 136,184
Bullets, shells,
^L 146,184
rockets and cells.
^P
^L 16,36
^CB7HEALTH, ARMOR AND KEYS
^C00
^G 40,16,82
Stimpacks and health packs mend
you up to 100. Health bonuses and
the Vitaglobe take you past it.

^G 80,16,83
Green armor soaks up hits, the
Aegisplate soaks up more. Every
armor bonus counts.

^G 120,24,89
^G 128,24,90
^G 136,24,91
A door marked in yellow, blue or
red opens only for its key. The key
lies on the same level, well guarded.
^P
^L 16,36
^CB7POWERS
^C00
^CE7Berserk: ^C00your fists hit like a hammer.
^CE7Godmode: ^C00nothing can hurt you, for a
while.
^CE7Shadowveil: ^C00the monsters can hardly see
you.
^CE7Gleamvisor: ^C00the dark holds no secrets.
^CE7OMNIGLOBE: ^C00health and armor to the brim.

Timed powers flicker when they are about
to run out.
^P
^L 16,36
^CB7SURVIVING VORTHEIM
^C00
Monsters wake to gunfire. Closed doors
keep the sound in.

Walls that look odd often move when you
push them. Secret rooms hold the best
supplies.

Glowing floors burn. Step around them.

A switch marked EXIT ends the level. Some
levels hide a second way out.

^CB7Good luck. You will need it.
^E
)";
}

}  // namespace content
