#include "platform/RasterInternal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Math.h"

namespace eng {

namespace {

// x where the edge crosses the scanline; p is the endpoint with the smaller y. Both triangles on
// a shared edge get the same bits, so spans meet without gaps or double blending.
inline float EdgeX(const RasterVertex& p, float slope, float py) {
    return p.x + (py - p.y) * slope;
}

// ceil for values already clamped to the screen (std::ceil is a library call without SSE4.1).
inline int CeilInt(float v) {
    int i = static_cast<int>(v);
    return i + (v > static_cast<float>(i));
}

inline Uint32 Pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    Uint8 bytes[4] = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                      static_cast<Uint8>(a)};
    Uint32 v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// dst = (src * a + dst * (255 - a)) / 255 on all four bytes, two at a time in 16-bit lanes. The
// source is opaque, so the alpha byte comes out as a + dstA * (255 - a) / 255 like SDL's blend.
inline Uint32 BlendPacked(Uint32 dst, Uint32 srcRB, Uint32 srcAG, unsigned ia) {
    Uint32 rb = (dst & 0x00FF00FFu) * ia + srcRB + 0x00800080u;
    Uint32 ag = ((dst >> 8) & 0x00FF00FFu) * ia + srcAG + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// BlendPacked over a run of pixels; four at a time in 16-bit lanes where the processor has them,
// with the same arithmetic, so both ways give the same bytes.
void BlendSpan(Uint32* p, int n, Uint32 srcRB, Uint32 srcAG, unsigned ia) {
    int x = 0;
#if defined(__SSE2__)
    const short s0 = static_cast<short>((srcRB & 0xFFFFu) + 128),
                s1 = static_cast<short>((srcAG & 0xFFFFu) + 128),
                s2 = static_cast<short>((srcRB >> 16) + 128), s3 = static_cast<short>((srcAG >> 16) + 128);
    const __m128i src = _mm_setr_epi16(s0, s1, s2, s3, s0, s1, s2, s3);
    const __m128i scale = _mm_set1_epi16(static_cast<short>(ia)), zero = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), scale), src);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), scale), src);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) p[x] = BlendPacked(p[x], srcRB, srcAG, ia);
}

// One colour over a run of pixels, opaque or blended by its alpha byte.
void FillSpan(Uint32* p, int n, unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a >= 255) {
        std::fill(p, p + n, Pack(r, g, b, 255));
    } else if (a > 0) {
        Uint32 src = Pack(r, g, b, 255);
        BlendSpan(p, n, (src & 0x00FF00FFu) * a, ((src >> 8) & 0x00FF00FFu) * a, 255 - a);
    }
}

}  // namespace

void FillTriangle(SDL_Surface* s, const ClipBox& clip, RasterVertex v0, RasterVertex v1, RasterVertex v2) {
    if (!(std::isfinite(v0.x) && std::isfinite(v0.y) && std::isfinite(v1.x) && std::isfinite(v1.y) &&
          std::isfinite(v2.x) && std::isfinite(v2.y)))
        return;
    if (v1.y < v0.y) std::swap(v0, v1);
    if (v2.y < v1.y) std::swap(v1, v2);
    if (v1.y < v0.y) std::swap(v0, v1);
    float top = std::max(v0.y, static_cast<float>(clip.y0)),
          bottom = std::min(v2.y, static_cast<float>(clip.y1));
    if (!(bottom > top)) return;
    int row0 = std::max(clip.y0, CeilInt(top - 0.5f));
    int row1 = std::min(clip.y1, CeilInt(bottom - 0.5f));
    if (row1 <= row0) return;

    float d1x = v1.x - v0.x, d1y = v1.y - v0.y, d2x = v2.x - v0.x, d2y = v2.y - v0.y;
    float det = d1x * d2y - d2x * d1y;
    if (det == 0) return;
    bool flat = true;
    for (int k = 0; k < 4; ++k) flat = flat && v0.c[k] == v1.c[k] && v0.c[k] == v2.c[k];
    float dcdx[4] = {0, 0, 0, 0}, dcdy[4] = {0, 0, 0, 0};
    if (!flat && std::fabs(det) > 1e-3f) {
        for (int k = 0; k < 4; ++k) {
            float e1 = v1.c[k] - v0.c[k], e2 = v2.c[k] - v0.c[k];
            dcdx[k] = (e1 * d2y - e2 * d1y) / det;
            dcdy[k] = (e2 * d1x - e1 * d2x) / det;
        }
    }
    const bool rowFlat = !flat && dcdx[0] == 0 && dcdx[1] == 0 && dcdx[2] == 0 && dcdx[3] == 0;
    float slopeLong = (v2.x - v0.x) / (v2.y - v0.y);
    float slopeA = v1.y > v0.y ? (v1.x - v0.x) / (v1.y - v0.y) : 0;
    float slopeB = v2.y > v1.y ? (v2.x - v1.x) / (v2.y - v1.y) : 0;
    const float cx0 = static_cast<float>(clip.x0), cx1 = static_cast<float>(clip.x1);

    auto byte = [](float v) { return static_cast<unsigned>(Clamp(v, 0, 255) + 0.5f); };
    unsigned fa = byte(v0.c[3]);
    if (flat && fa == 0) return;
    Uint32 src = Pack(byte(v0.c[0]), byte(v0.c[1]), byte(v0.c[2]), 255);
    Uint32 srcRB = (src & 0x00FF00FFu) * fa, srcAG = ((src >> 8) & 0x00FF00FFu) * fa;
    for (int row = row0; row < row1; ++row) {
        float py = row + 0.5f;
        float xa = EdgeX(v0, slopeLong, py);
        float xb = py < v1.y ? EdgeX(v0, slopeA, py) : EdgeX(v1, slopeB, py);
        float xl = std::clamp(std::min(xa, xb), cx0, cx1), xr = std::clamp(std::max(xa, xb), cx0, cx1);
        if (!(xr > xl)) continue;  // also drops spans of non-finite edges
        int ix0 = std::max(CeilInt(xl - 0.5f), clip.x0), ix1 = std::min(CeilInt(xr - 0.5f), clip.x1);
        if (ix1 <= ix0) continue;
        Uint32* p =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(row) * s->pitch);
        if (flat) {
            if (fa == 255) {
                std::fill(p + ix0, p + ix1, src);
            } else {
                BlendSpan(p + ix0, ix1 - ix0, srcRB, srcAG, 255 - fa);
            }
            continue;
        }
        int n = ix1 - ix0;
        float dy = py - v0.y;
        if (rowFlat) {
            // A vertical gradient (the sky): one colour per row, rounded as the steps below round.
            unsigned c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = static_cast<unsigned>(Clamp(v0.c[k] + dcdy[k] * dy, 0, 255) + 0.5f);
            FillSpan(p + ix0, n, c[0], c[1], c[2], c[3]);
            continue;
        }
        // Colours in 16.16 fixed point along the span; the ends are clamped so the steps between
        // them never leave 0..255.
        int c[4], step[4];
        for (int k = 0; k < 4; ++k) {
            float first = Clamp(v0.c[k] + dcdx[k] * (ix0 + 0.5f - v0.x) + dcdy[k] * dy, 0, 255);
            float last = Clamp(first + dcdx[k] * (n - 1), 0, 255);
            c[k] = static_cast<int>(first * 65536 + 32768);
            step[k] = n > 1 ? static_cast<int>((last - first) * 65536 / (n - 1)) : 0;
        }
        for (int x = ix0; x < ix1; ++x) {
            unsigned a = static_cast<unsigned>(c[3] >> 16);
            Uint32 px = Pack(c[0] >> 16, c[1] >> 16, c[2] >> 16, 255);
            if (a >= 255) {
                p[x] = px;
            } else if (a > 0) {
                p[x] = BlendPacked(p[x], (px & 0x00FF00FFu) * a, ((px >> 8) & 0x00FF00FFu) * a, 255 - a);
            }
            for (int k = 0; k < 4; ++k) c[k] += step[k];
        }
    }
}

}  // namespace eng
