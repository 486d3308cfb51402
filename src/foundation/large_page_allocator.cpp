// Large blocks aligned to a large page, which the system is advised to back with such pages.
#include "large_page_allocator.h"

#include <new>

#include "platform/memory_advice.h"

namespace {

// The size a block is given: whole large pages, or 0 for the usual heap.
size_t largeBlockSize(size_t bytes) {
  const size_t page = largePageSize();
  if (page == 0 || bytes < page || bytes > static_cast<size_t>(-1) - page) return 0;
  return (bytes + page - 1) / page * page;
}

}  // namespace

void* allocateOnLargePages(size_t bytes) {
  const size_t block = largeBlockSize(bytes);
  if (block == 0) return ::operator new(bytes);
  void* memory = ::operator new(block, std::align_val_t{largePageSize()});
  adviseLargePages(memory, block);
  return memory;
}

void releaseFromLargePages(void* memory, size_t bytes) noexcept {
  // The unsized forms: compilers declare the sized ones only on request.
  if (largeBlockSize(bytes) == 0) {
    ::operator delete(memory);
  } else {
    ::operator delete(memory, std::align_val_t{largePageSize()});
  }
}
