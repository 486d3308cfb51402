// Mapping (or reading) a regular file whole.
#include "file_view.h"

#include <cstdint>

#include "platform/file_access.h"
#include "platform/file_map.h"

// Gives a file's content as one block of memory, either a mapping or a heap copy, with mapped_
// recording which, so that close releases it the right way. close also empties the fields, so
// calling it again does no harm.
FileView::~FileView() { close(); }

void FileView::close() {
  if (mapped_) {
    unmapWholeFile(data_, size_);
  } else {
    delete[] data_;
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

bool FileView::open(const char* path) {
  // Reopening drops the former content first, so a failed open leaves the view empty.
  close();
  uint64_t length = 0;
  const int fd = openForReading(path, length);
  if (fd < 0) return false;
  if (length > SIZE_MAX) {
    closeFile(fd);
    return false;
  }
  const auto size = static_cast<size_t>(length);
  // A mapping of length zero is refused by mmap, so an empty file succeeds here with no data.
  if (size == 0) {
    closeFile(fd);
    return true;
  }
  if (const char* map = mapWholeFile(fd, size)) {
    closeFile(fd);
    data_ = map;
    size_ = size;
    mapped_ = true;
    return true;
  }
  // Some file systems can't map: read it whole instead.
  auto* buffer = new char[size];
  size_t got = 0;
  while (got < size) {
    // A read may return less than asked: 10 bytes can arrive as 6 and then 4.
    const int64_t n = readSome(fd, buffer + got, size - got);
    if (n < 0) {
      delete[] buffer;
      closeFile(fd);
      return false;
    }
    if (n == 0) break;  // the file shrank meanwhile
    got += static_cast<size_t>(n);
  }
  closeFile(fd);
  data_ = buffer;
  size_ = got;
  return true;
}
