// The whole content of an input file, read once: mapped where the system can, else read into memory.
#pragma once

#include <cstddef>
#include <string_view>

// Only regular files are read: a FIFO, a socket or a device is refused at
// once, without waiting for a writer.
class FileView {
 public:
  FileView() = default;
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // False when the path is missing, unreadable or not a regular file, or
  // reading fails.
  bool open(const char* path);
  // Valid until the view is closed or destroyed.
  std::string_view bytes() const { return {data_, size_}; }
  void close();

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};
