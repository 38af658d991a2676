// A clock for benchmarks that report a ratio to a peer measured in the same run.
#pragma once

#include <chrono>
#include <ctime>

namespace Quillon::Bench {

// The processor time of this thread: on a busy machine it varies far less than the wall clock,
// and both sides of a ratio are measured the same way.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<rep>(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

}  // namespace Quillon::Bench
