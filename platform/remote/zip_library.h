// libzip, loaded on first use (see platform/core/lazy_library.h): a game whose bundles are all
// unpacked already never loads it, nor the crypto and compression libraries it brings.
#pragma once

#include "platform/core/lazy_library.h"

namespace Quillon::Platform {

LazyLibrary& ZipLibrary();

}  // namespace Quillon::Platform
