// The game tics the current frame covers (1 to 10), measured by CalcTics in the frame composer
// and read by the control polling and every tic-based rule of the world.
#pragma once

extern int tics;
