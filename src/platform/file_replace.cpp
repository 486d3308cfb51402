// rename() and friends on POSIX; MoveFileExW, which replaces an existing file, on Windows.
#include "file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <unistd.h>
#endif

namespace {

void fillRandom(std::string& name, std::minstd_rand& random) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (size_t i = name.size() - 6; i < name.size(); ++i) {
    name[i] = kChars[random() % (sizeof kChars - 1)];
  }
}

}  // namespace

#ifdef _WIN32

namespace {

constexpr int kLockedTries = 10;
constexpr DWORD kLockedPauseMs = 100;

bool isLockError(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED; }

// Access denied is also what a file we may not change gives: only a sharing
// violation on opening it for deletion tells that a program holds it.
bool heldByAnotherProgram(const std::wstring& target) {
  const HANDLE file = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

int createExclusive(std::string& pattern) {
  if (pattern.size() < 6) return -1;
  std::random_device seed;
  std::minstd_rand random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fillRandom(pattern, random);
    const std::wstring wide = widenUtf8(pattern.c_str());
    if (wide.empty()) return -1;
    const int fd = _wopen(wide.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int createUnnamed(const std::string&) { return -1; }

bool linkUnnamed(int, const std::string&, std::string&) { return false; }

bool takeOverAttributes(int, const char*) { return true; }

ReplaceResult replaceFile(const char* from, const char* target) {
  const std::wstring source = widenUtf8(from);
  const std::wstring destination = widenUtf8(target);
  if (source.empty() || destination.empty()) return ReplaceResult::Failed;
  // A read-only file can't be replaced: the attribute is lifted for the move
  // and put on the new file, as POSIX keeps the mode bits.
  const DWORD old = GetFileAttributesW(destination.c_str());
  const bool readOnly = old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY);
  if (readOnly) SetFileAttributesW(destination.c_str(), old & ~DWORD{FILE_ATTRIBUTE_READONLY});
  bool moved = false;
  for (int attempt = 0; attempt < kLockedTries && !moved; ++attempt) {
    if (attempt > 0) Sleep(kLockedPauseMs);
    moved = MoveFileExW(source.c_str(), destination.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!moved && !(old != INVALID_FILE_ATTRIBUTES && isLockError(GetLastError()))) break;
  }
  if (readOnly) SetFileAttributesW(destination.c_str(), old);
  if (moved) return ReplaceResult::Done;
  return old != INVALID_FILE_ATTRIBUTES && heldByAnotherProgram(destination) ? ReplaceResult::Locked
                                                                             : ReplaceResult::Failed;
}

bool removeFile(const char* path) {
  const std::wstring wide = widenUtf8(path);
  return !wide.empty() && DeleteFileW(wide.c_str()) != 0;
}

#else

namespace {

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

int createExclusive(std::string& pattern) { return mkostemp(pattern.data(), O_CLOEXEC); }

int createUnnamed(const std::string& folder) {
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

bool linkUnnamed(int fd, const std::string& pattern, std::string& name) {
  std::random_device seed;
  std::minstd_rand random(seed());
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = pattern;
    fillRandom(name, random);
    // AT_EMPTY_PATH needs a capability; the /proc path works for everyone.
    if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
        linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

bool takeOverAttributes(int fd, const char* target) {
  struct stat old {};
  const bool replacing = stat(target, &old) == 0;
  // Not allowed to give the file away, the process may still set its group;
  // when neither is allowed it stays ours, as a new file would.
  if (replacing && fchown(fd, old.st_uid, old.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    errno = 0;
  }
  // After fchown, which may clear the set-id bits.
  const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();
  return fchmod(fd, mode) == 0;
}

ReplaceResult replaceFile(const char* from, const char* target) {
  return rename(from, target) == 0 ? ReplaceResult::Done : ReplaceResult::Failed;
}

bool removeFile(const char* path) { return unlink(path) == 0; }

#endif
