#include "core/process_memory.h"

// Any header of the C library defines __GLIBC__; without one before the test below, the settings were never made.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {

bool keepFreedMemoryForLargeAnswers()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MB (the largest the library allows here) come from the heap rather than from a mapping of
    // their own, and the heap is not trimmed until a quarter of a gigabyte lies free at its top.
    return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024) == 1;
#else
    return false;
#endif
}

} // namespace ProcessMemory
