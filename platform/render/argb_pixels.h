// Copying and blending 32-bit ARGB pixels onto an ARGB (or XRGB) picture, bit for bit as SDL's
// software blitter does it, in loops several times faster than SDL's own per-pixel paths: the
// software renderer spends most of a frame here.
#pragma once

#include <cstdint>

namespace Quillon::Platform {

// `pitch`es count pixels. Copies the source's pixels as they are.
void CopyArgb(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height);
// Draws the source over the destination by its per-pixel alpha, further scaled by `alphaMod`
// (255: none), as SDL's blend mode "blend" does.
void BlendArgb(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height, uint8_t alphaMod);

// Sets every pixel to `value`.
void FillArgb(uint32_t* dst, int dstPitch, int width, int height, uint32_t value);
// Draws a colour of alpha `a` over the pixels, as SDL's blended fill does.
void BlendFillArgb(uint32_t* dst, int dstPitch, int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace Quillon::Platform
