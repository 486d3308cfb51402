// Temporary-file names, their sweep, and their removal from a signal handler.
#include "temporary_files.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/folder_sweep.h"
#include "platform/stop_signals.h"

namespace {

// Makes and recognises temporary names, and clears such files in two ways. A run registers a name
// in a fixed slot, and the signal handler removes what the used slots hold before it stops the
// process. Files that outlive their run are left to the sweep, which finds them by the same marker
// and random tail that newTemporaryName writes.
constexpr char kMarker[] = ".csv2vinorel-";
constexpr size_t kRandomLength = 6;
// The leading dot, 13 marker bytes without the NUL, and 6 random characters: 20.
constexpr size_t kAddedLength = 1 + sizeof kMarker - 1 + kRandomLength;
constexpr time_t kStaleSeconds = 60 * 60;

// The handler may only touch what is async-signal-safe: fixed buffers and
// flags that are set after, and cleared before, their entry is changed.
constexpr int kSlots = 8;
char slotNames[kSlots][kLongestHandlerPath];
int slotFolders[kSlots];
volatile sig_atomic_t slotUsed[kSlots];

void removeAndStop(int signalNumber) {
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i]) removeFileFromHandler(slotFolders[i], slotNames[i]);
  }
  stopAsSignalWould(signalNumber);
}

bool isRandomChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string newTemporaryName(const std::string& name, size_t longest) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  size_t kept = name.size();
  if (kept + kAddedLength > longest) {
    // With longest 255 and a 250-byte name, 235 bytes stay; the cut then moves back while the
    // first dropped byte would continue a character.
    kept = longest > kAddedLength ? longest - kAddedLength : 0;
    while (kept > 0 && isContinuationByte(name[kept])) --kept;
  }
  std::string temporary;
  temporary.reserve(kept + kAddedLength);
  temporary += '.';
  temporary.append(name, 0, kept);
  temporary += kMarker;
  std::random_device seed;
  std::minstd_rand random(seed());
  for (size_t i = 0; i < kRandomLength; ++i) temporary += kChars[random() % (sizeof kChars - 1)];
  return temporary;
}

bool isTemporaryName(const char* name) {
  const size_t length = std::strlen(name);
  const size_t tail = sizeof kMarker - 1 + kRandomLength;
  // The length test comes before the marker is located, so that pointer can't fall before the
  // name's start. NAME itself may be empty.
  if (name[0] != '.' || length < 1 + tail) return false;
  const char* marker = name + length - tail;
  if (std::strncmp(marker, kMarker, sizeof kMarker - 1) != 0) return false;
  for (const char* c = marker + sizeof kMarker - 1; *c != '\0'; ++c) {
    if (!isRandomChar(*c)) return false;
  }
  return true;
}

void sweepStaleTemporaries(const OutputPlace& place) {
  removeOldFiles(place, isTemporaryName, std::time(nullptr) - kStaleSeconds);
}

void removeTemporariesOnSignals() {
  // A signal the caller's parent chose to ignore stays ignored.
  onStopSignals(removeAndStop);
}

int registerTemporary(const OutputPlace& place, const std::string& name) {
  // On Windows the handler has no folder to start from: the whole path.
  const std::string entry = place.folder() >= 0 ? name : place.pathOf(name);
  // An entry of exactly the limit is refused too, as its NUL needs a byte.
  if (entry.size() >= kLongestHandlerPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i]) continue;
    std::memcpy(slotNames[i], entry.c_str(), entry.size() + 1);
    slotFolders[i] = place.folder();
    // Keeps the compiler from setting the flag before the name and folder are complete, since a
    // signal may arrive between any two steps.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slotUsed[i] = 1;
    return i;
  }
  return -1;
}

void forgetTemporary(int slot) {
  // The -1 of a failed registration is accepted and ignored.
  if (slot >= 0 && slot < kSlots) slotUsed[slot] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}
