// Following an output's links by descriptor on POSIX; on Windows the path as it is.
#include "output_place.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/path_text.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#ifdef _WIN32

bool OutputPlace::find(const char* path, int& error) {
  close();
  error = 0;
  if (*path == '\0') {
    error = ENOENT;
    return false;
  }
  folderPath_ = folderOf(path);
  name_ = nameOf(path);
  kind_ = fileKindOf(path);
  return true;
}

void OutputPlace::close() {
  folderPath_.clear();
  name_.clear();
  kind_ = FileKind::Missing;
  throughLink_ = false;
}

std::string OutputPlace::pathOf(const std::string& entry) const {
  if (folderPath_.empty()) return entry;
  const char last = folderPath_.back();
  return isPathSeparator(last) || last == ':' ? folderPath_ + entry : folderPath_ + "\\" + entry;
}

#else

namespace {

// The kernel's own limit on the links of one path.
constexpr int kMostLinks = 40;

FileKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  return FileKind::Device;
}

// The text of the link name in folder; false with errno set.
bool readLink(int folder, const std::string& name, std::string& target) {
  // Links under /proc tell no size: grow until the text fits.
  for (size_t room = 256;; room *= 2) {
    target.resize(room);
    const ssize_t n = readlinkat(folder, name.c_str(), target.data(), room);
    if (n < 0) return false;
    if (static_cast<size_t>(n) < room) {
      target.resize(static_cast<size_t>(n));
      return true;
    }
  }
}

}  // namespace

bool OutputPlace::find(const char* path, int& error) {
  close();
  error = 0;
  std::string text = path;
  if (text.empty()) {
    error = ENOENT;
    return false;
  }
  // Each step opens the next folder relative to the one before, so no
  // path longer than the one in hand is ever made; an absolute link's
  // text ignores the folder it is opened from.
  int base = AT_FDCWD;
  for (int links = 0;; ++links) {
    const int next = openat(base, folderOf(text).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int failure = errno;
    if (base != AT_FDCWD) ::close(base);
    if (next < 0) {
      error = failure;
      return false;
    }
    base = next;
    name_ = nameOf(text);
    if (name_.empty() || name_ == "." || name_ == "..") {
      kind_ = FileKind::Folder;
      break;
    }
    struct stat info {};
    if (fstatat(base, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) break;
      kind_ = FileKind::Missing;
      folder_ = base;
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      kind_ = kindOf(info.st_mode);
      folder_ = base;
      return true;
    }
    if (links == kMostLinks) {
      errno = ELOOP;
      break;
    }
    throughLink_ = true;
    if (!readLink(base, name_, text)) break;
    if (text.empty()) {
      errno = ENOENT;
      break;
    }
  }
  if (kind_ == FileKind::Folder) {
    folder_ = base;
    return true;
  }
  error = errno;
  ::close(base);
  name_.clear();
  return false;
}

void OutputPlace::close() {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
  name_.clear();
  kind_ = FileKind::Missing;
  throughLink_ = false;
}

std::string OutputPlace::pathOf(const std::string& entry) const { return entry; }

#endif
