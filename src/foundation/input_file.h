// Reads a regular file, or a block of memory, front to back through a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class InputFile {
 public:
  InputFile();
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False when the path is missing, unreadable, or not a regular file
  // (a FIFO, socket or device is refused without waiting for data).
  bool open(const char* path);
  // Reads the caller's bytes, which must outlive the reads.
  void openMemory(const void* data, size_t size);
  void close();

  bool readByte(uint8_t& byte) {
    if (next_ == end_ && !refill()) return false;
    byte = static_cast<uint8_t>(*next_++);
    return true;
  }
  // Returns the number of bytes read: fewer than n only at the end or on a
  // read error.
  size_t read(void* destination, size_t n);
  // Moves forward to offset; false when it lies past the end.
  bool skipTo(uint64_t offset);
  // Back to the first byte.
  bool rewind();

  uint64_t length() const { return length_; }
  uint64_t position() const;
  // A read failed for another reason than the end of the file.
  bool failed() const { return failed_; }

 private:
  bool refill();

  static constexpr size_t kBufferSize = 256 * 1024;

  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  const char* begin_ = nullptr;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  uint64_t bufferStart_ = 0;  // file offset of begin_
  uint64_t length_ = 0;
  bool failed_ = false;
};

// A named path exists and is a folder.
bool isFolder(const char* path);
