// Buffered, forward reading of input files with POSIX calls.
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

InputFile::InputFile() = default;

InputFile::~InputFile() { close(); }

bool InputFile::open(const char* path) {
  close();
  // Non-blocking, so that a FIFO with no writer or a device is refused at
  // once instead of waiting in open() or read().
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  length_ = static_cast<uint64_t>(info.st_size);
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  begin_ = next_ = end_ = buffer_.get();
  bufferStart_ = 0;
  failed_ = false;
  return true;
}

void InputFile::openMemory(const void* data, size_t size) {
  close();
  begin_ = next_ = static_cast<const char*>(data);
  end_ = begin_ + size;
  bufferStart_ = 0;
  length_ = size;
  failed_ = false;
}

void InputFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  begin_ = next_ = end_ = nullptr;
  length_ = 0;
}

bool InputFile::refill() {
  if (fd_ < 0) return false;
  bufferStart_ += static_cast<uint64_t>(end_ - begin_);
  begin_ = next_ = end_ = buffer_.get();
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
    if (n > 0) {
      end_ = begin_ + n;
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) {
      failed_ = true;
      return false;
    }
  }
}

size_t InputFile::read(void* destination, size_t n) {
  char* out = static_cast<char*>(destination);
  size_t done = 0;
  while (done < n) {
    if (next_ == end_ && !refill()) break;
    const size_t chunk = std::min(n - done, static_cast<size_t>(end_ - next_));
    std::memcpy(out + done, next_, chunk);
    next_ += chunk;
    done += chunk;
  }
  return done;
}

uint64_t InputFile::position() const {
  return bufferStart_ + static_cast<uint64_t>(next_ - begin_);
}

bool InputFile::skipTo(uint64_t offset) {
  if (offset > length_) return false;
  const uint64_t bufferEnd = bufferStart_ + static_cast<uint64_t>(end_ - begin_);
  if (offset >= bufferStart_ && offset <= bufferEnd) {
    next_ = begin_ + (offset - bufferStart_);
    return true;
  }
  if (fd_ < 0) return false;
  if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    failed_ = true;
    return false;
  }
  bufferStart_ = offset;
  begin_ = next_ = end_ = buffer_.get();
  return true;
}

bool InputFile::rewind() {
  if (fd_ < 0) {
    next_ = begin_;
    return true;
  }
  if (lseek(fd_, 0, SEEK_SET) < 0) {
    failed_ = true;
    return false;
  }
  bufferStart_ = 0;
  begin_ = next_ = end_ = buffer_.get();
  return true;
}

bool isFolder(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}
