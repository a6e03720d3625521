/*
 * Measures memory as live heap bytes from the allocator and as resident pages from the kernel.
 */
#include "HeapUsage.h"

#include <unistd.h>

#include <cstdio>

#ifndef __has_feature
// Lets the condition below parse on compilers without this macro.
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
// From the sanitizer runtime (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define BB_HEAP_FROM_SANITIZER 1
#else
#include <malloc.h>
#endif

namespace bb::test {

size_t liveHeapBytes() {
#ifdef BB_HEAP_FROM_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped outside the arenas, so hblkhd is added to uordblks.
    return info.uordblks + info.hblkhd;
#endif
}

size_t residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    // The second field counts pages: 1000 pages of 4096 bytes give 4096000.
    return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace bb::test
