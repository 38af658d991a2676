// SDL2_mixer, loaded when sound first opens (see platform/core/lazy_library.h): a game without a
// sound device, or run offscreen, never loads it and the decoders it brings.
#pragma once

#include "platform/core/lazy_library.h"

namespace Quillon::Platform {

LazyLibrary& MixerLibrary();

}  // namespace Quillon::Platform
