// Descriptor calls: POSIX, or the C runtime's in binary mode on Windows.
#include "file_access.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <unistd.h>
#endif

#ifdef _WIN32

// The functions come in two sets, one for Windows and one for POSIX, and callers use either in the
// same way. A file's kind and size are asked of the open descriptor, not of the path, so what was
// checked is what gets read, even if the name is given to another file meanwhile. A refused file
// is closed and its reason left in errno, and size is set only on success. The caller owns each
// descriptor returned. readSome and writeSome may handle fewer than n bytes, so a caller that
// needs them all must loop.
int openForReading(const char* path, uint64_t& size) {
  const std::wstring wide = widenUtf8(path);
  if (wide.empty()) {
    errno = EINVAL;
    return -1;
  }
  const int fd = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return -1;
  struct _stati64 info {};
  // NUL, CON and pipes are character devices or FIFOs here.
  int error = 0;
  if (_fstati64(fd, &info) != 0) {
    error = errno;
  } else if ((info.st_mode & _S_IFMT) == _S_IFDIR) {
    error = EISDIR;
  } else if ((info.st_mode & _S_IFMT) != _S_IFREG || info.st_size < 0) {
    error = ENODEV;
  }
  // Closing may change errno, so the reason waits in error and is put back afterwards.
  if (error != 0) {
    _close(fd);
    errno = error;
    return -1;
  }
  size = static_cast<uint64_t>(info.st_size);
  return fd;
}

int duplicateRegularFile(int fd, uint64_t& size) {
  struct _stati64 info {};
  if (_fstati64(fd, &info) != 0) return -1;
  if ((info.st_mode & _S_IFMT) != _S_IFREG || info.st_size < 0) {
    errno = ENODEV;
    return -1;
  }
  const int copy = duplicateStream(fd);
  if (copy >= 0) size = static_cast<uint64_t>(info.st_size);
  return copy;
}

bool stampOf(int fd, FileStamp& stamp) {
  struct _stati64 info {};
  if (_fstati64(fd, &info) != 0 || info.st_size < 0) return false;
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.changedSeconds = static_cast<int64_t>(info.st_mtime);
  // The time comes in whole seconds here: a second change within the same second that keeps the
  // size gives an equal stamp.
  stamp.changedNanoseconds = 0;
  return true;
}

int duplicateStream(int fd) {
  const int copy = _dup(fd);
  // The standard output is opened in text mode, which would turn "\n" into "\r\n".
  if (copy >= 0) _setmode(copy, _O_BINARY);
  return copy;
}

int64_t readSome(int fd, void* destination, size_t n) {
  // The runtime takes an unsigned count but returns an int, so a larger count could not be told
  // from an error. A request for 3221225472 bytes becomes one for 2147483647.
  const auto count = static_cast<unsigned>(n > INT_MAX ? INT_MAX : n);
  return _read(fd, destination, count);
}

int64_t writeSome(int fd, const void* bytes, size_t n) {
  const auto count = static_cast<unsigned>(n > INT_MAX ? INT_MAX : n);
  return _write(fd, bytes, count);
}

void startWriteBack(int, uint64_t, uint64_t) {}

bool syncToDisk(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

bool closeFile(int fd) { return _close(fd) == 0; }

#else

int openForReading(const char* path, uint64_t& size) {
  // Non-blocking, so that a FIFO with no writer or a device is refused at
  // once instead of waiting in open() or read().
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info {};
  // The reason is told to the user: a folder, or another kind of file.
  int error = 0;
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(info.st_mode) || info.st_size < 0) {
    error = ENODEV;
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    // Non-blocking mode is dropped last, once the file is known to be regular; failing to drop it
    // refuses the file like the other reasons.
    error = errno;
  }
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  size = static_cast<uint64_t>(info.st_size);
  return fd;
}

int duplicateRegularFile(int fd, uint64_t& size) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return -1;
  if (!S_ISREG(info.st_mode) || info.st_size < 0) {
    errno = ENODEV;
    return -1;
  }
  const int copy = duplicateStream(fd);
  if (copy >= 0) size = static_cast<uint64_t>(info.st_size);
  return copy;
}

bool stampOf(int fd, FileStamp& stamp) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size < 0) return false;
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.changedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  stamp.changedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
  return true;
}

// The copy shares the file position with fd, so reading or writing through one moves the other.
int duplicateStream(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }

int64_t readSome(int fd, void* destination, size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, destination, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

int64_t writeSome(int fd, const void* bytes, size_t n) {
  for (;;) {
    const ssize_t put = ::write(fd, bytes, n);
    // A signal that arrives after some bytes were written gives their count, not EINTR, so trying
    // again never writes bytes twice.
    if (put >= 0 || errno != EINTR) return put;
  }
}

void startWriteBack(int fd, uint64_t offset, uint64_t n) {
#if defined(__linux__)
  // The result is ignored: a failure here costs only time, as syncToDisk still does the whole
  // work.
  sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
#else
  (void)fd, (void)offset, (void)n;
#endif
}

bool syncToDisk(int fd) { return fsync(fd) == 0; }

bool closeFile(int fd) { return ::close(fd) == 0; }

#endif
