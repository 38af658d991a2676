// The blocks this thread has asked operator new for, so a benchmark can report how many
// allocations its work makes (the count is kept by this program's replacement of operator new).
#pragma once

namespace Quillon::Bench {

long long AllocationCount();

}  // namespace Quillon::Bench
