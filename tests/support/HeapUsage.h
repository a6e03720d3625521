#pragma once

#include <cstddef>

namespace bb::test {

// Bytes the program holds in heap blocks right now (the sanitizer's allocator count under ASan,
// glibc's arenas otherwise): what a leak makes grow, free of page and quarantine effects.
size_t liveHeapBytes();
// Resident set size in bytes, for reports.
size_t residentBytes();

}  // namespace bb::test
