// Opening, reading and writing files by descriptor: binary bytes and 64-bit sizes on every system.
#pragma once

#include <cstddef>
#include <cstdint>

// A regular file opened for reading, its size in size; -1 when it is
// missing, unreadable or not a regular file. A FIFO or a device is refused
// at once, without waiting for a writer.
int openForReading(const char* path, uint64_t& size);
// A new descriptor for the same open stream (1 for the standard output),
// writing bytes unchanged.
int duplicateStream(int fd);
// A new descriptor for an open stream that is a regular file (the
// standard input redirected from one), its size in size; -1 with ENODEV
// for a pipe, a terminal or a device.
int duplicateRegularFile(int fd, uint64_t& size);

// What tells that an open file was changed: its size and its last change.
struct FileStamp {
  uint64_t size = 0;
  int64_t changedSeconds = 0;
  int64_t changedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
// False when the system can't tell.
bool stampOf(int fd, FileStamp& stamp);

// Bytes read, 0 at the end, -1 on an error; never cut short by a signal.
int64_t readSome(int fd, void* destination, size_t n);
// Bytes written, -1 on an error; never cut short by a signal.
int64_t writeSome(int fd, const void* bytes, size_t n);
// Asks the system to start writing bytes [offset, offset + n) of the file
// to the disk now, without waiting, so that a later syncToDisk() waits for
// less; a hint only, which may do nothing.
void startWriteBack(int fd, uint64_t offset, uint64_t n);
// The bytes are on the disk, not only in the system's cache.
bool syncToDisk(int fd);
bool closeFile(int fd);
