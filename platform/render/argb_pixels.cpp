/*
 * Copies, blends and fills rectangles of 32-bit pixels in memory, with alpha in the top byte, then
 * red, green and blue. Pitches count pixels, not bytes, and no bounds are checked, so callers must
 * pass rectangles already clipped to both buffers. Where SSE2 is available, blending at full
 * surface alpha and blended fills take four pixels at a time and leave the rest of the row to
 * scalar code. Both paths must round alike, or a pixel's colour would depend on its place in the
 * row.
 */
#include "platform/render/argb_pixels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Quillon::Platform {

namespace {

// SDL's per-pixel alpha blend: each colour channel is (s*a >> 8) + (d*(255-a) >> 8) and the alpha
// channel (s*255 >> 8) + (d*(255-a) >> 8); a fully opaque pixel is copied, a clear one skipped.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    // The two shortcuts also fix the result: through the formula an opaque 255 would become 254
    // (65025 >> 8), and under a clear pixel a destination of 100 would become 99.
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        // With alpha 128, source 200 over destination 100 gives 100 + 49 = 149.
        uint32_t v = ((sc * (shift == 24 ? 255 : a)) >> 8) + ((dc * (255 - a)) >> 8);
        if (v > 255) v = 255;
        out |= v << shift;
    }
    return out;
}

// SDL's blend with a surface alpha: the source's alpha scaled, its colour premultiplied, then
// s + d*(255-a)/255 in each channel.
inline uint32_t BlendPixelScaled(uint32_t s, uint32_t d, uint32_t alphaMod) {
    uint32_t sa = s >> 24, sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
    uint32_t da = d >> 24, dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
    sa = sa * alphaMod / 255;
    if (sa < 255) {
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
    }
    // No channel can pass 255 and spill into its neighbour: the premultiplied source is at most sa
    // and the destination's share at most 255 - sa.
    dr = sr + (255 - sa) * dr / 255;
    dg = sg + (255 - sa) * dg / 255;
    db = sb + (255 - sa) * db / 255;
    da = sa + (255 - sa) * da / 255;
    return da << 24 | dr << 16 | dg << 8 | db;
}

// Must give the same values as BlendPixel, which finishes the row.
void BlendRow(const uint32_t* s, uint32_t* d, int width) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    // Lanes of two pixels as 16-bit channels (b, g, r, a): the source's alpha lane is scaled by 255.
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // The set call lists the highest lane first, so the 255s land in the two alpha lanes, which
    // colourLanes clears.
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i opaque = _mm_set1_epi32(255);
    for (; x + 4 <= width; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i alpha = _mm_srli_epi32(sv, 24);
        const __m128i isOpaque = _mm_cmpeq_epi32(alpha, opaque);
        const __m128i isClear = _mm_cmpeq_epi32(alpha, zero);
        // Four clear pixels leave the destination untouched and four opaque ones are stored
        // directly, sparing the arithmetic for the usual runs of either.
        if (_mm_movemask_epi8(isClear) == 0xffff) continue;
        if (_mm_movemask_epi8(isOpaque) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
            continue;
        }
        auto half = [&](__m128i s16, __m128i d16) {
            // Copies each pixel's alpha, lane 3 of its four, over all its lanes.
            __m128i a16 = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
            a16 = _mm_shufflehi_epi16(a16, _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i sMul = _mm_or_si128(_mm_and_si128(a16, colourLanes), alphaLanes);
            const __m128i dMul = _mm_sub_epi16(full, a16);
            // Products reach 65025, which fits 16 bits only as unsigned, so the shift must be the
            // logical one.
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sMul), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, dMul), 8));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        __m128i out = _mm_packus_epi16(lo, hi);
        // In a mixed group, opaque and clear pixels are put back unblended, as the shortcuts in
        // BlendPixel do.
        out = _mm_or_si128(_mm_and_si128(isOpaque, sv), _mm_andnot_si128(isOpaque, out));
        out = _mm_or_si128(_mm_and_si128(isClear, dv), _mm_andnot_si128(isClear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
#endif
    // Takes the last 0 to 3 pixels, such as 2 of a row of 10, or the whole row without SSE2.
    for (; x < width; ++x) d[x] = BlendPixel(s[x], d[x]);
}

}  // namespace

// Rows go through memcpy, so source and destination must not overlap.
void CopyArgb(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height) {
    for (int y = 0; y < height; ++y) std::memcpy(dst + static_cast<long>(y) * dstPitch, src + static_cast<long>(y) * srcPitch, width * 4u);
}

// The two cases round differently, so 255 is not just the top of the scaled formula. An alphaMod
// of 0 leaves the destination as it was.
void BlendArgb(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height, uint8_t alphaMod) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* s = src + static_cast<long>(y) * srcPitch;
        uint32_t* d = dst + static_cast<long>(y) * dstPitch;
        if (alphaMod == 255)
            BlendRow(s, d, width);
        else
            for (int x = 0; x < width; ++x) d[x] = BlendPixelScaled(s[x], d[x], alphaMod);
    }
}

void FillArgb(uint32_t* dst, int dstPitch, int width, int height, uint32_t value) {
    for (int y = 0; y < height; ++y) std::fill_n(dst + static_cast<long>(y) * dstPitch, width, value);
}

void BlendFillArgb(uint32_t* dst, int dstPitch, int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The colour premultiplied once, then d*(255-a)/255 + colour in each channel.
    const uint32_t inva = 255u - a, pr = r * a / 255u, pg = g * a / 255u, pb = b * a / 255u;
#if defined(__SSE2__)
    // In 16-bit lanes: n/255 for every n up to 255*255 is (n + 1 + (n >> 8)) >> 8.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i keep = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i add = _mm_set_epi16(a, static_cast<short>(pr), static_cast<short>(pg), static_cast<short>(pb), a, static_cast<short>(pr),
                                      static_cast<short>(pg), static_cast<short>(pb));
    auto half = [&](__m128i d16) {
        const __m128i n = _mm_mullo_epi16(d16, keep);
        // For n = 12700 this is 12750 >> 8 = 49, as 12700 / 255 truncates to. The largest sum,
        // 65280, still fits the lane.
        return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, one), _mm_srli_epi16(n, 8)), 8), add);
    };
#endif
    for (int y = 0; y < height; ++y) {
        uint32_t* d = dst + static_cast<long>(y) * dstPitch;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            // The kept part is at most 255 - a and the added one at most a, so packing to bytes
            // clips nothing.
            const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(dv, zero)), half(_mm_unpackhi_epi8(dv, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
#endif
        for (; x < width; ++x) {
            const uint32_t p = d[x];
            // Truncates as the vector form does, so the row's last pixels match the others.
            const uint32_t da = inva * (p >> 24) / 255 + a, dr = inva * ((p >> 16) & 0xff) / 255 + pr;
            const uint32_t dg = inva * ((p >> 8) & 0xff) / 255 + pg, db = inva * (p & 0xff) / 255 + pb;
            d[x] = da << 24 | dr << 16 | dg << 8 | db;
        }
    }
}

}  // namespace Quillon::Platform
