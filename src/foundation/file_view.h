// The whole content of an input file, read once: mapped where the system can, else read into memory.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/file_access.h"

// Only regular files are read: a FIFO, a socket or a device is refused at
// once, without waiting for a writer. The file stays open with the view, so
// that changed() can tell whether another program wrote to it meanwhile.
class FileView {
 public:
  FileView() = default;
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // False when the path is missing, unreadable or not a regular file, or
  // reading fails; systemError() then tells why.
  bool open(const char* path);
  // The same for an open stream, which stays open: a regular file (the
  // standard input redirected from one, or a copy of it), read from its start.
  bool openStream(int fd);
  // The system's error number behind the last failed open(): EISDIR for a
  // folder, ENODEV for another file that is not a regular one.
  int systemError() const { return systemError_; }
  // Valid until the view is closed or destroyed. Where the file was cut
  // short while it was mapped, the missing bytes read as zeros.
  std::string_view bytes() const { return {data_, size_}; }
  // The file was cut short or written to since open(): bytes() may hold a
  // mix of old and new bytes, or zeros, and must not be taken for the file.
  bool changed() const;
  void close();

 private:
  // Keeps fd, open on a file of length bytes, and maps or reads it; a
  // negative fd is a failed open, whose reason errno still holds.
  bool take(int fd, uint64_t length);

  const char* data_ = nullptr;
  size_t size_ = 0;
  int fd_ = -1;
  int mapping_ = -1;  // data_ is mapped when not -1
  bool cutShort_ = false;  // reading ended before the size the file had
  FileStamp stamp_;
  int systemError_ = 0;
};
