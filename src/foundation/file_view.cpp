// Mapping (or reading) a regular file whole, and telling whether it changed meanwhile.
#include "file_view.h"

#include <cerrno>
#include <cstdint>

#include "platform/file_map.h"

FileView::~FileView() { close(); }

// Mapped bytes are unmapped and read ones deleted, mapping_ telling which. All fields but
// systemError_ return to their defaults, so a second close() does nothing and a failed open keeps
// its reason.
void FileView::close() {
  if (mapping_ >= 0) {
    unmapWholeFile(data_, size_, mapping_);
  } else {
    delete[] data_;
  }
  if (fd_ >= 0) closeFile(fd_);
  fd_ = -1;
  data_ = nullptr;
  size_ = 0;
  mapping_ = -1;
  cutShort_ = false;
  stamp_ = FileStamp();
}

bool FileView::open(const char* path) {
  close();
  uint64_t length = 0;
  const int fd = openForReading(path, length);
  return take(fd, length);
}

bool FileView::openStream(int fd) {
  close();
  uint64_t length = 0;
  const int own = duplicateRegularFile(fd, length);
  return take(own, length);
}

bool FileView::take(int fd, uint64_t length) {
  systemError_ = fd < 0 ? errno : 0;
  fd_ = fd;
  if (fd_ < 0) return false;
  if (length > SIZE_MAX) {
    close();
    systemError_ = EFBIG;
    return false;
  }
  if (!stampOf(fd_, stamp_)) {
    // Saved before close(), whose own system calls may replace errno.
    systemError_ = errno;
    close();
    return false;
  }
  const auto size = static_cast<size_t>(length);
  // An empty file opens successfully with neither mapping nor buffer: data_ stays null and bytes()
  // is empty.
  if (size == 0) return true;
  if (const char* map = mapWholeFile(fd_, size, mapping_)) {
    data_ = map;
    size_ = size;
    return true;
  }
  // Some file systems can't map: read it whole instead.
  auto* buffer = new char[size];
  size_t got = 0;
  while (got < size) {
    const int64_t n = readSome(fd_, buffer + got, size - got);
    if (n < 0) {
      systemError_ = errno;
      delete[] buffer;
      close();
      return false;
    }
    if (n == 0) {
      // The file ended before its reported length: size_ becomes what was got, and changed()
      // answers true from now on.
      cutShort_ = true;
      break;
    }
    got += static_cast<size_t>(n);
  }
  data_ = buffer;
  size_ = got;
  return true;
}

bool FileView::changed() const {
  if (fd_ < 0) return false;
  // The stamp is taken after the length, so a cut between the two would leave the stamps equal;
  // cutShort_ catches it.
  if (cutShort_ || (mapping_ >= 0 && fileShrankUnder(mapping_))) return true;
  FileStamp now;
  return !stampOf(fd_, now) || !(now == stamp_);
}
