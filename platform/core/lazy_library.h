// A shared library opened the first time the program calls into it, instead of when the program
// starts: each library the start-up does not need (sound, HTTP) and the dozens it brings along
// otherwise cost every start their loading and linking, before the first frame.
//
// A file of forwarders defines the library's functions under their own names, so the code that
// calls them stays as it is and the build no longer links the library:
//   ESCAPE_FORWARD(Mixer(), int, Mix_Volume, (int channel, int volume), (channel, volume))
// The code checks Available() before its first call, and reports a library that is missing the
// way it reports any other failure to start the service.
#pragma once

#include <mutex>
#include <string>

namespace Quillon::Platform {

class LazyLibrary {
public:
    explicit LazyLibrary(std::string fileName) : fileName_(std::move(fileName)) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library on the first call (from any thread); false, with the reason, if it cannot.
    bool Available(std::string* error = nullptr);
    // The library's function `name`. Calling one when the library is not available, or does not
    // have it, is a fault of the program: it stops with a message naming both.
    void* Function(const char* name);

private:
    std::string fileName_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace Quillon::Platform

// Defines `name` as a call to the function of that name in `library`, found on the first call.
#define ESCAPE_FORWARD(library, result, name, params, args)                                 \
    extern "C" result name params {                                                        \
        static const auto real = reinterpret_cast<decltype(&name)>((library).Function(#name)); \
        return real args;                                                                  \
    }
