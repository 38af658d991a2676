// libcurl, loaded on its first use (see platform/core/lazy_library.h): with the TLS, compression
// and name libraries it brings along it was a good part of every start, and the HTTP client loads
// it on its own thread while the game starts.
#pragma once

#include "platform/core/lazy_library.h"

namespace Quillon::Platform {

LazyLibrary& CurlLibrary();

}  // namespace Quillon::Platform
