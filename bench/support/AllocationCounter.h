// Counts every heap allocation of a benchmark program, so a benchmark can
// report how many its measured loop made (a steady frame should make none).
#pragma once

namespace bench {

// Allocations made by the program so far.
long long AllocationCount();

}  // namespace bench
