// Whether two paths reach one file, whatever their spelling or the links between, and whether a file is still as it was.
#pragma once

#include <cstdint>
#include <optional>

// False when either is missing.
bool isSameExistingFile(const char* a, const char* b);

// 1 or 2 when path names the file that the standard output or the standard
// error is (by any spelling, through any link); else -1.
int standardStreamOf(const char* path);

// A regular file as it stands: which file it is, its size and the time it
// was last written. Two states are equal only for the same file unchanged,
// as far as the system tells.
struct FileState {
  uint64_t device = 0;  // the volume's serial number on Windows
  uint64_t file = 0;    // the inode, or the file index
  int64_t size = 0;
  int64_t modified = 0;  // nanoseconds on POSIX, 100 ns units on Windows

  bool operator==(const FileState&) const = default;
};

// None when path names no regular file.
std::optional<FileState> fileStateOf(const char* path);
