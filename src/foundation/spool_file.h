// Where a run sets bytes aside, and the file that holds them: on the disk, never in memory without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The folders where a run whose output is outputPath sets bytes aside, in
// the order to try: the output's own folder, which must have room for the
// output anyway; then the system's temporary folder (see
// systemTemporaryFolder). The output's folder is left out where the output
// is no file of a folder: the standard output, an open stream, a device or
// a pipe, or an empty path (a conversion in memory).
std::vector<std::string> spoolFolders(const std::string& outputPath);

// How a spool file fails on purpose, for the tests of what its callers do then.
struct SpoolFaults {
  // The first refusedFolders folders of the list can't take a file, as when
  // they are read-only.
  int refusedFolders = 0;
  // Bytes written before every write fails, as on a full disk. Negative: no limit.
  int64_t room = -1;
};

// A file with no name, in the first folder that takes one, written to the
// end and then read back from the start; the system removes it however the
// process ends (see createScratch). Named as the output's temporary files
// are where it needs a name for an instant.
class SpoolFile {
 public:
  explicit SpoolFile(SpoolFaults faults = {}) : faults_(faults) {}
  ~SpoolFile() { close(); }
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // False when no folder takes a file.
  bool open(const std::vector<std::string>& folders);
  bool isOpen() const { return fd_ >= 0; }
  // All of the bytes, at the end; false when they could not all be written.
  bool append(const void* bytes, size_t n);
  // From then on read() reads from the start.
  bool rewind();
  // Exactly n bytes, or false.
  bool read(void* destination, size_t n);
  void close();
  // The file's descriptor while open, -1 else.
  int descriptor() const { return fd_; }

 private:
  SpoolFaults faults_;
  int fd_ = -1;
};
