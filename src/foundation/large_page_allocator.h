// An allocator for a container that may grow large and is filled from its start.
#pragma once

#include <cstddef>

// Memory of at least a large page starts on one and is backed by large pages
// where the system offers them: a cellar's bottles then cost a fault or two,
// not a thousand. Smaller blocks come from the usual heap.
void* allocateOnLargePages(size_t bytes);
void releaseFromLargePages(void* memory, size_t bytes) noexcept;

template <class T>
class LargePageAllocator {
 public:
  using value_type = T;

  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(size_t n) { return static_cast<T*>(allocateOnLargePages(n * sizeof(T))); }
  void deallocate(T* memory, size_t n) noexcept { releaseFromLargePages(memory, n * sizeof(T)); }

  template <class U>
  bool operator==(const LargePageAllocator<U>&) const noexcept {
    return true;
  }
};
