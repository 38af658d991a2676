// One faulty component, handler or timer must not stop the frame loop: steps the engine calls on
// game code run guarded, and what escapes them is logged as an error naming where it happened.
#pragma once

#include <exception>
#include <string>

#include "platform/core/log.h"

namespace Quillon::Platform {

// Runs `fn`; on an exception logs "<where()>: <what>" and returns false. `where` is only called
// on failure, so describing the place costs nothing on the normal path.
template <class Where, class F>
bool Guarded(Where&& where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(where()) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(where()) + ": unknown error");
    }
    return false;
}

}  // namespace Quillon::Platform
