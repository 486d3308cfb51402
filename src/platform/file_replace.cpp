// renameat() and friends on POSIX, relative to the output's folder; MoveFileExW, which replaces an existing file, on Windows.
#include "file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <unistd.h>
#endif

namespace {

// Most file systems' limit, where the system does not tell.
constexpr size_t kUsualLongestName = 255;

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

int createExclusive(const OutputPlace& place, const std::string& name) {
  const std::wstring wide = widenUtf8(place.pathOf(name).c_str());
  if (wide.empty()) return -1;
  return _wopen(wide.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int createUnnamed(const OutputPlace&) { return -1; }

bool linkUnnamed(int, const OutputPlace&, const std::string&) { return false; }

size_t longestName(const OutputPlace&) { return kUsualLongestName; }

bool isReadOnly(const OutputPlace& place) {
  const std::wstring wide = widenUtf8(place.pathOf(place.name()).c_str());
  const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

AttributesKept takeOverAttributes(int, const OutputPlace&, bool) { return AttributesKept::All; }

ReplaceResult replaceFile(const OutputPlace& place, const std::string& from) {
  const std::wstring source = widenUtf8(place.pathOf(from).c_str());
  const std::wstring destination = widenUtf8(place.pathOf(place.name()).c_str());
  if (source.empty() || destination.empty()) return ReplaceResult::Failed;
  const bool existed = GetFileAttributesW(destination.c_str()) != INVALID_FILE_ATTRIBUTES;
  bool moved = false;
  for (int attempt = 0; attempt < kLockedTries && !moved; ++attempt) {
    if (attempt > 0) Sleep(kLockedPauseMs);
    moved = MoveFileExW(source.c_str(), destination.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!moved && !(existed && isLockError(GetLastError()))) break;
  }
  if (moved) return ReplaceResult::Done;
  return existed && heldByAnotherProgram(destination) ? ReplaceResult::Locked : ReplaceResult::Failed;
}

bool removeFile(const OutputPlace& place, const std::string& name) {
  const std::wstring wide = widenUtf8(place.pathOf(name).c_str());
  return !wide.empty() && DeleteFileW(wide.c_str()) != 0;
}

int openDeviceForWriting(const OutputPlace& place) {
  const std::wstring wide = widenUtf8(place.pathOf(place.name()).c_str());
  if (wide.empty()) return -1;
  return _wopen(wide.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

#else

namespace {

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

int createExclusive(const OutputPlace& place, const std::string& name) {
  return openat(place.folder(), name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
}

int createUnnamed(const OutputPlace& place) {
  return openat(place.folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

bool linkUnnamed(int fd, const OutputPlace& place, const std::string& name) {
  if (linkat(fd, "", place.folder(), name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  // AT_EMPTY_PATH needs a capability; the /proc path works for everyone.
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, procPath.c_str(), place.folder(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

size_t longestName(const OutputPlace& place) {
  const long longest = fpathconf(place.folder(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : kUsualLongestName;
}

bool isReadOnly(const OutputPlace& place) {
  struct stat info {};
  if (fstatat(place.folder(), place.name().c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) return false;
  if ((info.st_mode & 0222) == 0) return true;
  return faccessat(place.folder(), place.name().c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

AttributesKept takeOverAttributes(int fd, const OutputPlace& place, bool modesRefused) {
  struct stat old {};
  const bool replacing = fstatat(place.folder(), place.name().c_str(), &old, 0) == 0;
  // Not allowed to give the file away, the process may still set its group;
  // when neither is allowed it stays ours, as a new file would.
  if (replacing && !modesRefused && fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) errno = 0;
  }
  // After fchown, which may clear the set-id bits. Some file systems take
  // the call and keep other bits: only the file's own mode tells.
  const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();
  struct stat now {};
  const bool kept = !modesRefused && fchmod(fd, mode) == 0 && fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode;
  return kept || !replacing ? AttributesKept::All : AttributesKept::NotTheMode;
}

ReplaceResult replaceFile(const OutputPlace& place, const std::string& from) {
  return renameat(place.folder(), from.c_str(), place.folder(), place.name().c_str()) == 0 ? ReplaceResult::Done
                                                                                           : ReplaceResult::Failed;
}

bool removeFile(const OutputPlace& place, const std::string& name) {
  return unlinkat(place.folder(), name.c_str(), 0) == 0;
}

int openDeviceForWriting(const OutputPlace& place) {
  return openat(place.folder(), place.name().c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

#endif
