// The SDL2_image functions the game calls, forwarded to the library loaded on first use.
#include <SDL_image.h>

#include "platform/render/image_library.h"

namespace Quillon::Platform {

LazyLibrary& ImageLibrary() {
    static LazyLibrary library("libSDL2_image-2.0.so.0");
    return library;
}

}  // namespace Quillon::Platform

using Quillon::Platform::ImageLibrary;

ESCAPE_FORWARD(ImageLibrary(), SDL_Surface*, IMG_Load_RW, (SDL_RWops * source, int freeSource), (source, freeSource))
ESCAPE_FORWARD(ImageLibrary(), int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file))
