// mmap on POSIX; on Windows the file is read, which for our sizes costs no more.
#include "file_map.h"

#ifndef _WIN32
#include <sys/mman.h>
#endif

#ifdef _WIN32

const char* mapWholeFile(int, size_t) { return nullptr; }

void unmapWholeFile(const char*, size_t) {}

#else

const char* mapWholeFile(int fd, size_t size) {
  // Files of a cellar's size are read whole anyway: one fault for all of
  // their pages is cheaper than one each. Larger ones are refused before
  // their end is reached, and must not fill the memory.
  constexpr size_t kPopulatedBytes = 64u << 20;
  const int flags = MAP_PRIVATE | (size <= kPopulatedBytes ? MAP_POPULATE : 0);
  void* map = mmap(nullptr, size, PROT_READ, flags, fd, 0);
  if (map == MAP_FAILED) return nullptr;
  madvise(map, size, MADV_SEQUENTIAL);
  return static_cast<const char*>(map);
}

void unmapWholeFile(const char* data, size_t size) { munmap(const_cast<char*>(data), size); }

#endif
