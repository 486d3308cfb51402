// Buffered, forward reading of input files.
#include "input_file.h"

#include <algorithm>
#include <cstring>

#include "platform/file_access.h"
#include "platform/file_kind.h"

// Serves bytes from a window between begin_ and end_, with next_ as the read point and
// bufferStart_ as the source offset of begin_. For a file the window lies in the owned buffer,
// which refill() loads again once it is used up. For memory it is the caller's whole block and fd_
// stays -1, so refill() reports the end. Opening another source closes the current one.
InputFile::InputFile() = default;

InputFile::~InputFile() { close(); }

bool InputFile::open(const char* path) {
  close();
  uint64_t size = 0;
  const int fd = openForReading(path, size);
  if (fd < 0) return false;
  fd_ = fd;
  length_ = size;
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

// The buffer stays allocated for the next open, and failed_ keeps its value, so failed() still
// answers after closing.
void InputFile::close() {
  if (fd_ >= 0) closeFile(fd_);
  fd_ = -1;
  begin_ = next_ = end_ = nullptr;
  length_ = 0;
}

bool InputFile::refill() {
  if (fd_ < 0) return false;
  // Must come before the pointers are reset: it adds the used-up window, so a full first one moves
  // the start from 0 to 262144.
  bufferStart_ += static_cast<uint64_t>(end_ - begin_);
  begin_ = next_ = end_ = buffer_.get();
  const int64_t n = readSome(fd_, buffer_.get(), kBufferSize);
  if (n > 0) {
    end_ = begin_ + n;
    return true;
  }
  if (n < 0) failed_ = true;
  return false;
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
  // The window's end counts as inside: next_ then equals end_, and the next read refills from
  // there.
  if (offset >= bufferStart_ && offset <= bufferEnd) {
    next_ = begin_ + (offset - bufferStart_);
    return true;
  }
  if (fd_ < 0) return false;
  if (!seekTo(fd_, offset)) {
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
  if (!seekTo(fd_, 0)) {
    failed_ = true;
    return false;
  }
  bufferStart_ = 0;
  begin_ = next_ = end_ = buffer_.get();
  return true;
}

bool isFolder(const char* path) {
  return fileKindOf(path) == FileKind::Folder;
}
