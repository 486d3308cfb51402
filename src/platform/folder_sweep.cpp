// readdir on POSIX, FindFirstFileW on Windows.
#include "folder_sweep.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

// FILETIME counts 100 ns from 1601; time_t seconds from 1970.
std::time_t toTime(const FILETIME& time) {
  const uint64_t ticks = (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  // Ticks become seconds first, dropping the fraction, then the start moves to 1970:
  // 116444736000000000 ticks are 11644473600 seconds, which gives 0.
  return static_cast<std::time_t>(ticks / 10000000ULL) - 11644473600LL;
}

}  // namespace

void removeOldFiles(const OutputPlace& place, bool (*matches)(const char* name), std::time_t olderThan) {
  const std::wstring pattern = widenUtf8(place.pathOf("*").c_str());
  if (pattern.empty()) return;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD skipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    // In a do-while loop continue goes to the condition, so the search still moves on to the next
    // entry.
    if ((entry.dwFileAttributes & skipped) != 0) continue;
    const std::string name = narrowToUtf8(entry.cFileName);
    if (!matches(name.c_str())) continue;
    if (toTime(entry.ftLastWriteTime) < olderThan) DeleteFileW(widenUtf8(place.pathOf(name).c_str()).c_str());
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

#else

void removeOldFiles(const OutputPlace& place, bool (*matches)(const char* name), std::time_t olderThan) {
  // The folder is opened anew because closedir closes the descriptor it was given, and the place's
  // own must stay open.
  const int listed = openat(place.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* dir = fdopendir(listed);
  if (dir == nullptr) {
    // When fdopendir fails, the descriptor is still ours to close.
    close(listed);
    return;
  }
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (!matches(entry->d_name)) continue;
    struct stat info {};
    if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A link is seen as itself, not as a regular file, and stays. So does a file changed exactly
    // at olderThan.
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_mtime < olderThan) {
      unlinkat(dirFd, entry->d_name, 0);
    }
  }
  closedir(dir);
}

#endif
