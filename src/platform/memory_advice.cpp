// madvise on Linux; a no-op elsewhere.
#include "memory_advice.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#if defined(MADV_HUGEPAGE)

size_t largePageSize() { return size_t{2} << 20; }

void adviseLargePages(void* start, size_t bytes) {
  const uintptr_t page = largePageSize();
  const auto begin = reinterpret_cast<uintptr_t>(start);
  const uintptr_t first = (begin + page - 1) & ~(page - 1);
  const uintptr_t last = (begin + bytes) & ~(page - 1);
  if (last <= first) return;
  // Advice only: where it is refused, the pages are the usual ones.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

#else

size_t largePageSize() { return 0; }

void adviseLargePages(void*, size_t) {}

#endif
