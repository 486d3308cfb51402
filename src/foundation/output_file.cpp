// Temporary file, checked writes and the final rename of every output file.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "foundation/temporary_files.h"

namespace {

int64_t writeBudget = -1;
bool unnamedAllowed = true;

bool spendWrite() {
  if (writeBudget < 0) return true;
  if (writeBudget == 0) return false;
  --writeBudget;
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The number after prefix when that is all of text, else -1.
int descriptorAfter(const char* text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  if (std::strncmp(text, prefix, length) != 0) return -1;
  const char* digits = text + length;
  if (*digits == '\0') return -1;
  long number = 0;
  for (const char* c = digits; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return -1;
    number = number * 10 + (*c - '0');
    if (number > INT_MAX) return -1;
  }
  return static_cast<int>(number);
}

// Gives the unnamed file behind fd a fresh name of the temporary pattern.
bool linkUnnamed(int fd, const std::string& pattern, std::string& name) {
  static constexpr char kChars[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::minstd_rand random(seed());
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = pattern;
    for (size_t i = name.size() - 6; i < name.size(); ++i) {
      name[i] = kChars[random() % (sizeof kChars - 1)];
    }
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

}  // namespace

void setOutputWriteBudget(int64_t writes) { writeBudget = writes; }
void setOutputUnnamedFiles(bool allowed) { unnamedAllowed = allowed; }

int streamDescriptor(const char* path) {
  if (std::strcmp(path, "/dev/stdout") == 0) return STDOUT_FILENO;
  if (std::strcmp(path, "/dev/stderr") == 0) return STDERR_FILENO;
  const int fd = descriptorAfter(path, "/dev/fd/");
  return fd >= 0 ? fd : descriptorAfter(path, "/proc/self/fd/");
}

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::startWriting(int fd) {
  fd_ = fd;
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  used_ = 0;
  return true;
}

bool OutputFile::open(const char* path) {
  abandon();
  failed_ = false;
  // An open stream is written where it stands: reopening its name would
  // truncate or replace what the caller redirected it to.
  const int stream = streamDescriptor(path);
  if (stream >= 0) {
    const int fd = fcntl(stream, F_DUPFD_CLOEXEC, 0);
    return fd >= 0 && startWriting(fd);
  }
  target_ = path;
  struct stat info {};
  if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path, resolved) != nullptr) target_ = resolved;
  }
  if (target_.empty()) return false;
  if (stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return false;
    // A device or a pipe (/dev/null) is written in place: renaming over it
    // would replace the device itself.
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    return fd >= 0 && startWriting(fd);
  }

  const std::string folder = folderOf(target_);
  sweepStaleTemporaries(folder);
  temporary_ = temporaryNamePattern(folder, nameOf(target_));
  // An unnamed file leaves nothing behind, however the process ends.
  if (unnamedAllowed) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      unnamed_ = true;
      return startWriting(fd);
    }
  }
  const int fd = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd < 0) {
    temporary_.clear();
    return false;
  }
  named_ = true;
  slot_ = registerTemporary(temporary_);
  return startWriting(fd);
}

void OutputFile::openMemory(std::string* target) {
  abandon();
  failed_ = false;
  memory_ = target;
  memory_->clear();
}

bool OutputFile::write(const void* bytes, size_t n) {
  if (failed_ || (fd_ < 0 && memory_ == nullptr) || !spendWrite()) {
    failed_ = true;
    return false;
  }
  if (memory_ != nullptr) {
    memory_->append(static_cast<const char*>(bytes), n);
    return true;
  }
  const char* in = static_cast<const char*>(bytes);
  while (n > 0) {
    if (used_ == kBufferSize && !flush()) return false;
    const size_t chunk = std::min(n, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, in, chunk);
    used_ += chunk;
    in += chunk;
    n -= chunk;
  }
  return true;
}

bool OutputFile::flush() {
  size_t done = 0;
  while (done < used_) {
    const ssize_t n = ::write(fd_, buffer_.get() + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  used_ = 0;
  return true;
}

bool OutputFile::commit() {
  if (memory_ != nullptr) {
    memory_ = nullptr;
    if (!failed_ && !spendWrite()) failed_ = true;
    return !failed_;
  }
  if (fd_ < 0 || failed_ || !spendWrite() || !flush()) {
    failed_ = true;
    abandon();
    return false;
  }
  if (temporary_.empty()) {
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    failed_ = !closed;
    return closed;
  }
  struct stat old {};
  const bool replacing = stat(target_.c_str(), &old) == 0;
  // Not allowed to give the file away, the process may still set its group;
  // when neither is allowed it stays ours, as a new file would.
  if (replacing && fchown(fd_, old.st_uid, old.st_gid) != 0 &&
      fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
    errno = 0;
  }
  // After fchown, which may clear the set-id bits.
  const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();
  bool written = fchmod(fd_, mode) == 0 && fsync(fd_) == 0;
  if (written && unnamed_) {
    std::string name;
    written = linkUnnamed(fd_, temporary_, name);
    if (written) {
      temporary_ = name;
      named_ = true;
      slot_ = registerTemporary(temporary_);
    }
  }
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!written || !closed || rename(temporary_.c_str(), target_.c_str()) != 0) {
    failed_ = true;
    abandon();
    return false;
  }
  forgetTemporary(slot_);
  slot_ = -1;
  named_ = false;
  temporary_.clear();
  return true;
}

void OutputFile::abandon() {
  memory_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // An unnamed file vanishes with its descriptor.
  if (named_) unlink(temporary_.c_str());
  forgetTemporary(slot_);
  slot_ = -1;
  named_ = false;
  unnamed_ = false;
  temporary_.clear();
  used_ = 0;
}
