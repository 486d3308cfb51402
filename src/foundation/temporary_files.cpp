// Temporary-file names, their sweep, and their removal from a signal handler.
#include "temporary_files.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/folder_sweep.h"
#include "platform/stop_signals.h"

namespace {

constexpr char kMarker[] = ".csv2vinorel-";
constexpr size_t kRandomLength = 6;
constexpr time_t kStaleSeconds = 60 * 60;

// The handler may only touch what is async-signal-safe: fixed buffers and
// flags that are set after, and cleared before, their path is changed.
constexpr int kSlots = 8;
char slotPaths[kSlots][kLongestHandlerPath];
volatile sig_atomic_t slotUsed[kSlots];

void removeAndStop(int signalNumber) {
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i]) removeFileFromHandler(slotPaths[i]);
  }
  stopAsSignalWould(signalNumber);
}

bool isRandomChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string temporaryNamePattern(const std::string& folder, const std::string& name) {
  return folder + "/." + name + kMarker + std::string(kRandomLength, 'X');
}

bool isTemporaryName(const char* name) {
  const size_t length = std::strlen(name);
  const size_t tail = sizeof kMarker - 1 + kRandomLength;
  if (name[0] != '.' || length < 1 + tail) return false;
  const char* marker = name + length - tail;
  if (std::strncmp(marker, kMarker, sizeof kMarker - 1) != 0) return false;
  for (const char* c = marker + sizeof kMarker - 1; *c != '\0'; ++c) {
    if (!isRandomChar(*c)) return false;
  }
  return true;
}

void sweepStaleTemporaries(const std::string& folder) {
  removeOldFiles(folder, isTemporaryName, std::time(nullptr) - kStaleSeconds);
}

void removeTemporariesOnSignals() {
  // A signal the caller's parent chose to ignore stays ignored.
  onStopSignals(removeAndStop);
}

int registerTemporary(const std::string& path) {
  if (path.size() >= kLongestHandlerPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i]) continue;
    std::memcpy(slotPaths[i], path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slotUsed[i] = 1;
    return i;
  }
  return -1;
}

void forgetTemporary(int slot) {
  if (slot >= 0 && slot < kSlots) slotUsed[slot] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}
