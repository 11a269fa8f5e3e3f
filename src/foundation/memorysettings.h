#pragma once
// How the program's allocator treats memory that a large list gave back.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// A report of a year's lines fills a grid of a few hundred thousand rows and
// frees it again when the report is built anew. By default the C library
// hands such memory straight back to the system, and the next build pays
// again for every fresh page, which costs more than reading the rows. This
// keeps up to 512 MB of freed memory in the program for the next list.
// Called once at the start of a program, before any list is loaded.
inline void KeepFreedMemoryForLists()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}
