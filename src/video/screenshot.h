// Screenshots: the frame buffer as the player sees it, written as a PNG into the configuration
// folder under the first free name karnok-0000.png to karnok-9999.png.
#pragma once

#include <string>

// Writes the current screen; the file's name, or empty when nothing could be written.
std::string VL_SaveScreenshot();
