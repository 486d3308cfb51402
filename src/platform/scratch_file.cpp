// Scratch files: O_TMPFILE, or a name removed at once; FILE_FLAG_DELETE_ON_CLOSE on Windows.
#include "scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <unistd.h>
#endif

#ifdef _WIN32

// Hands out descriptors of files that leave nothing behind, in a Windows and a POSIX form of the
// same functions. A caller writes to the descriptor from createScratch, then calls rewindFile to
// read the same bytes back. The place must come from a find() that succeeded, since its folder is
// where the file is made.
int createScratch(const OutputPlace& place, const std::string& name) {
  const std::wstring wide = widenUtf8(place.pathOf(name).c_str());
  if (wide.empty()) {
    errno = EINVAL;
    return -1;
  }
  // _O_TEMPORARY: the system deletes the file when its last handle closes,
  // which a process that dies closes too.
  return _wopen(wide.c_str(),
                _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_NOINHERIT | _O_TEMPORARY | _O_SHORT_LIVED,
                _S_IREAD | _S_IWRITE);
}

bool rewindFile(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0; }

std::string systemTemporaryFolder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return ".";
  return narrowToUtf8(folder);
}

#else

int createScratch(const OutputPlace& place, const std::string& name) {
#ifdef O_TMPFILE
  const int unnamed = openat(place.folder(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // A file system without such files refuses this call; the named way below then serves instead,
  // and only there does name matter.
  if (unnamed >= 0) return unnamed;
#endif
  const int fd = openat(place.folder(), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (unlinkat(place.folder(), name.c_str(), 0) != 0) {
    // close() may change errno, and the caller is to see why the unlink failed.
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool rewindFile(int fd) { return lseek(fd, 0, SEEK_SET) == 0; }

std::string systemTemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

#endif
