/*
 * Wraps the caller's pixels in an SDL surface, encodes them to a temporary file and renames that
 * over the target, so a failed step leaves an earlier picture there intact.
 */
#include "platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace eng {

bool WritePng(const std::string& path, const Bitmap& bitmap, std::string& error) {
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        error = "empty picture";
        return false;
    }
    // The surface borrows the pixels uncopied, so rgba must hold width * 4 * height bytes: 20000
    // for 100 by 50.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(bitmap.rgba.data()), bitmap.width,
                                           bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const std::string temp = path + ".writing";
    const bool saved = IMG_SavePNG(s, temp.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!saved) {
        error = IMG_GetError();
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    // Replaces an existing file; a rename cannot cross filesystems, hence the temporary name
    // beside path.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
