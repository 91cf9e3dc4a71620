// The tics this frame covers, shared by the control polling and the world. The frame composer
// measures them with CalcTics; until that module is linked in, the world runs 1 tic per frame and
// the polling skips the measurement.
#pragma once

extern int tics;
void CalcTics() __attribute__((weak));
