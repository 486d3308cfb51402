// Temporary file, checked writes and the final rename of every output file.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

int64_t writeBudget = -1;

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

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

void setOutputWriteBudget(int64_t writes) { writeBudget = writes; }

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const char* path) {
  abandon();
  failed_ = false;
  target_ = path;
  struct stat info {};
  if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path, resolved) != nullptr) target_ = resolved;
  }
  if (target_.empty()) return false;
  if (stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return false;
    // A device or a pipe (/dev/stdout, /dev/null) is written in place:
    // renaming over it would replace the device itself.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
    used_ = 0;
    return true;
  }

  const size_t slash = target_.rfind('/');
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temporary_ = folderOf(target_) + "/." + name + ".XXXXXX";
  fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temporary_.clear();
    return false;
  }
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  used_ = 0;
  return true;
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
  const mode_t mode = stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
  const bool written = fchmod(fd_, mode) == 0 && fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!written || !closed || rename(temporary_.c_str(), target_.c_str()) != 0) {
    unlink(temporary_.c_str());
    temporary_.clear();
    failed_ = true;
    return false;
  }
  temporary_.clear();
  return true;
}

void OutputFile::abandon() {
  memory_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  used_ = 0;
}
