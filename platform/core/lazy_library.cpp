#include "platform/core/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace Quillon::Platform {

bool LazyLibrary::Available(std::string* error) {
    std::call_once(opened_, [this] {
        handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error_ = fileName_ + " could not be loaded" + (why ? std::string(": ") + why : std::string());
        }
    });
    if (!handle_ && error) *error = error_;
    return handle_ != nullptr;
}

void* LazyLibrary::Function(const char* name) {
    std::string error;
    void* function = Available(&error) ? dlsym(handle_, name) : nullptr;
    if (!function) {
        if (error.empty()) error = fileName_ + " has no function " + name;
        std::fprintf(stderr, "escape: %s (calling %s)\n", error.c_str(), name);
        std::abort();
    }
    return function;
}

}  // namespace Quillon::Platform
