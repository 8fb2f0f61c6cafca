#pragma once
// The headless screen's triangle filler.
// SDL's software triangle filler tests every pixel of each triangle's bounding box, which makes
// long thin strokes and full-screen quads cost many milliseconds. The memory screen is filled
// here instead, one scanline span at a time.
#include <SDL.h>

namespace eng {

struct ClipBox {
    int x0, y0, x1, y1;  // top-down pixels, ends exclusive
};

struct RasterVertex {
    float x, y;  // top-down pixels
    float c[4];  // 0..255
};

// Fills one triangle on an RGBA32 surface with per-vertex colours, blended by alpha. Pixel
// centres inside the half-open spans are covered; either winding works.
void FillTriangle(SDL_Surface* s, const ClipBox& clip, RasterVertex v0, RasterVertex v1, RasterVertex v2);

}  // namespace eng
