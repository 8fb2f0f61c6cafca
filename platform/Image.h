#pragma once
// Writing pictures: the desktop host makes the player's picture with this.
#include <string>

#include "platform/Draw.h"

namespace eng {

// Writes the bitmap as a PNG file. The file appears whole or not at all (it is written beside
// and renamed into place). False, with the reason in error, on any failure.
bool WritePng(const std::string& path, const Bitmap& bitmap, std::string& error);

}  // namespace eng
