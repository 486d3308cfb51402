// mmap and a SIGBUS handler on POSIX; on Windows the file is read, which for our sizes costs no more.
#include "file_map.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#endif

#ifdef _WIN32

const char* mapWholeFile(int, size_t, int&) { return nullptr; }

void unmapWholeFile(const char*, size_t, int) {}

bool fileShrankUnder(int) { return false; }

#else

namespace {

// The signal table: what the handler must find, in lock-free atomics only.
// A slot is claimed through `used`, filled, then published through `start`.
struct Mapping {
  std::atomic<int> used{0};
  std::atomic<uintptr_t> start{0};
  std::atomic<uintptr_t> end{0};  // rounded up to a page
  std::atomic<int> shrank{0};
};
constexpr int kMappings = 16;
Mapping mappings[kMappings];
uintptr_t pageSize = 4096;
struct sigaction previousBusAction;

// A fault in one of our mappings: the pages from the faulting one to the
// mapping's end become zeros, and the faulting read is retried on them.
// Any other SIGBUS goes where it went before.
void onBusError(int signalNumber, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Mapping& mapping : mappings) {
    const uintptr_t start = mapping.start.load();
    const uintptr_t end = mapping.end.load();
    if (start == 0 || address < start || address >= end) continue;
    const uintptr_t page = address & ~(pageSize - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    mapping.shrank.store(1);
    return;
  }
  if ((previousBusAction.sa_flags & SA_SIGINFO) != 0) {
    previousBusAction.sa_sigaction(signalNumber, info, context);
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    previousBusAction.sa_handler(signalNumber);
  } else {
    // The faulting access comes again on return, and ends the process.
    signal(SIGBUS, SIG_DFL);
  }
}

bool installBusHandler() {
  const long size = sysconf(_SC_PAGESIZE);
  if (size > 0) pageSize = static_cast<uintptr_t>(size);
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGBUS, &action, &previousBusAction) == 0;
}

}  // namespace

const char* mapWholeFile(int fd, size_t size, int& slot) {
  static const bool handled = installBusHandler();
  slot = -1;
  if (!handled) return nullptr;
  for (int i = 0; i < kMappings && slot < 0; ++i) {
    int free = 0;
    if (mappings[i].used.compare_exchange_strong(free, 1)) slot = i;
  }
  if (slot < 0) return nullptr;
  // Files of a cellar's size are read whole anyway: one fault for all of
  // their pages is cheaper than one each. Larger ones are refused before
  // their end is reached, and must not fill the memory.
  constexpr size_t kPopulatedBytes = 64u << 20;
  const int flags = MAP_PRIVATE | (size <= kPopulatedBytes ? MAP_POPULATE : 0);
  void* map = mmap(nullptr, size, PROT_READ, flags, fd, 0);
  if (map == MAP_FAILED) {
    mappings[slot].used.store(0);
    slot = -1;
    return nullptr;
  }
  madvise(map, size, MADV_SEQUENTIAL);
  Mapping& mapping = mappings[slot];
  const auto start = reinterpret_cast<uintptr_t>(map);
  mapping.shrank.store(0);
  mapping.end.store(start + ((size + pageSize - 1) & ~(pageSize - 1)));
  mapping.start.store(start);
  return static_cast<const char*>(map);
}

void unmapWholeFile(const char* data, size_t size, int slot) {
  if (slot >= 0 && slot < kMappings) mappings[slot].start.store(0);
  munmap(const_cast<char*>(data), size);
  if (slot >= 0 && slot < kMappings) mappings[slot].used.store(0);
}

bool fileShrankUnder(int slot) { return slot >= 0 && slot < kMappings && mappings[slot].shrank.load() != 0; }

#endif
