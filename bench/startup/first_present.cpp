// Loaded into both programs of the start-up benchmark (LD_PRELOAD), so that each tells the same
// way when its first frame reached the window: after the first SDL_RenderPresent returns, the
// monotonic time and the processor time the process has used so far, in nanoseconds, are written
// as one line "<monotonic> <processor>" to the file descriptor named by ESCAPE_FIRST_PRESENT_FD.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

namespace {

long long Nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void Report() {
    const long long monotonic = Nanoseconds(CLOCK_MONOTONIC), processor = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const char* fd = std::getenv("ESCAPE_FIRST_PRESENT_FD");
    if (!fd || !*fd) return;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld %lld\n", monotonic, processor);
    if (length > 0 && write(std::atoi(fd), line, static_cast<size_t>(length)) < 0) return;
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool reported = false;
    if (present) present(renderer);
    if (!reported) {
        reported = true;
        Report();
    }
}
