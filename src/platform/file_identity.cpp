// Device and inode on POSIX; volume serial number and file index on Windows, where st_ino is 0.
#include "file_identity.h"

#include <sys/stat.h>

#include <initializer_list>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/wide_text.h"
#endif

#ifdef _WIN32

namespace {

// A path is turned into the numbers by which the system knows the file, and these are compared
// instead of the text. On Windows identify opens the path briefly to get them, as stat does
// elsewhere; both follow links, so a link counts as its target. Nothing is kept between calls, so
// an answer holds only for the moment it was asked.
bool identify(const char* path, BY_HANDLE_FILE_INFORMATION& info) {
  const std::wstring wide = widenUtf8(path);
  if (wide.empty()) return false;
  // No access asked and every sharing allowed: works on a file another
  // program holds open; backup semantics lets it open a folder too.
  const HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  return known;
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& first, const BY_HANDLE_FILE_INFORMATION& second) {
  // A file index is unique only within its volume, so the serial number must match too.
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

bool isSameExistingFile(const char* a, const char* b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return identify(a, first) && identify(b, second) && sameFile(first, second);
}

int standardStreamOf(const char* path) {
  BY_HANDLE_FILE_INFORMATION file{};
  if (!identify(path, file)) return -1;
  // The standard output is tried first: when both streams go to the same file, the answer is 1.
  for (const int fd : {1, 2}) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION stream{};
    // A console or a pipe has no file index, and fails here.
    if (handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &stream) != 0 &&
        sameFile(file, stream)) {
      return fd;
    }
  }
  return -1;
}

std::optional<FileState> fileStateOf(const char* path) {
  BY_HANDLE_FILE_INFORMATION info{};
  // identify opens folders as well, so they are turned away here.
  if (!identify(path, info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  FileState state;
  state.device = info.dwVolumeSerialNumber;
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 2 give 4294967298.
  state.file = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  state.size = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  state.modified = static_cast<int64_t>((uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                        info.ftLastWriteTime.dwLowDateTime);
  return state;
}

#else

bool isSameExistingFile(const char* a, const char* b) {
  struct stat first {};
  struct stat second {};
  return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

int standardStreamOf(const char* path) {
  struct stat file {};
  if (stat(path, &file) != 0) return -1;
  for (const int fd : {1, 2}) {
    struct stat stream {};
    // A closed stream makes fstat fail and is passed over, so the other one is still tried.
    if (fstat(fd, &stream) == 0 && stream.st_dev == file.st_dev && stream.st_ino == file.st_ino) return fd;
  }
  return -1;
}

std::optional<FileState> fileStateOf(const char* path) {
  struct stat file {};
  if (stat(path, &file) != 0 || !S_ISREG(file.st_mode)) return std::nullopt;
  FileState state;
  state.device = static_cast<uint64_t>(file.st_dev);
  state.file = static_cast<uint64_t>(file.st_ino);
  state.size = static_cast<int64_t>(file.st_size);
  // Seconds are widened before multiplying, so a 32-bit time_t can't overflow: 2 s and 5 ns give
  // 2000000005.
  state.modified = static_cast<int64_t>(file.st_mtim.tv_sec) * 1000000000 + file.st_mtim.tv_nsec;
  return state;
}

#endif
