// SDL2_image, loaded on first use (see platform/core/lazy_library.h): pictures are PNG files the
// renderer reads itself, so only a screenshot, or an in-memory picture of another kind, needs it
// and the decoders of every other format it brings.
#pragma once

#include "platform/core/lazy_library.h"

namespace Quillon::Platform {

LazyLibrary& ImageLibrary();

}  // namespace Quillon::Platform
