// Pictures of the graphics file drawn at design or pixel positions, from the planar data their
// callers have loaded into grsegs and the sizes of the picture table.
#pragma once

// Draws picture `chunk` (3 to 269) at design position (x, y). A chunk past the pictures is logged
// ("Picnum N is out of range.") and skipped; a picture that is not loaded, or whose block is
// smaller than its table size, draws nothing.
void VWB_DrawPic(int x, int y, int chunk);
// The same at pixel position (scx, scy), magnified by scaleFactor, without the log record.
void VWB_DrawPicScaledCoord(int scx, int scy, int chunk);

// The planar data of picture `chunk` with its size, or null when it is not loaded, has no
// picture-table entry or is smaller than that entry says.
const unsigned char* VWL_PictureData(int chunk, int* width, int* height);
