// Temporary file, checked writes and the final replacement of every output file.
#include "output_file.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/background_writer.h"
#include "foundation/temporary_files.h"
#include "platform/file_access.h"
#include "platform/file_kind.h"
#include "platform/file_replace.h"
#include "platform/path_text.h"

namespace {

int64_t writeBudget = -1;
bool unnamedAllowed = true;

bool spendWrite() {
  if (writeBudget < 0) return true;
  if (writeBudget == 0) return false;
  --writeBudget;
  return true;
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

}  // namespace

void setOutputWriteBudget(int64_t writes) { writeBudget = writes; }
void setOutputUnnamedFiles(bool allowed) { unnamedAllowed = allowed; }

int streamDescriptor(const char* path) {
  if (std::strcmp(path, "/dev/stdout") == 0) return 1;
  if (std::strcmp(path, "/dev/stderr") == 0) return 2;
  const int fd = descriptorAfter(path, "/dev/fd/");
  return fd >= 0 ? fd : descriptorAfter(path, "/proc/self/fd/");
}

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::startWriting(int fd) {
  fd_ = fd;
  // Only a file that is synced before it replaces the output is worth
  // handing to the disk early.
  writer_ = std::make_unique<BackgroundWriter>(fd, !temporary_.empty());
  return true;
}

bool OutputFile::open(const char* path) {
  abandon();
  failed_ = false;
  locked_ = false;
  // An open stream is written where it stands: reopening its name would
  // truncate or replace what the caller redirected it to.
  const int stream = streamDescriptor(path);
  if (stream >= 0) {
    const int fd = duplicateStream(stream);
    return fd >= 0 && startWriting(fd);
  }
  target_ = path;
  std::string resolved;
  if (resolveLink(path, resolved)) target_ = resolved;
  if (target_.empty()) return false;
  const FileKind kind = fileKindOf(target_.c_str());
  if (kind == FileKind::Folder) return false;
  if (kind == FileKind::Device) {
    // A device or a pipe (/dev/null, NUL) is written in place: renaming
    // over it would replace the device itself.
    const int fd = openDeviceForWriting(target_.c_str());
    return fd >= 0 && startWriting(fd);
  }

  const std::string folder = folderOf(target_);
  sweepStaleTemporaries(folder);
  temporary_ = temporaryNamePattern(folder, nameOf(target_));
  // An unnamed file leaves nothing behind, however the process ends.
  if (unnamedAllowed) {
    const int fd = createUnnamed(folder);
    if (fd >= 0) {
      unnamed_ = true;
      return startWriting(fd);
    }
  }
  const int fd = createExclusive(temporary_);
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
  locked_ = false;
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
  std::string& buffer = writer_->buffer();
  buffer.append(static_cast<const char*>(bytes), n);
  if (buffer.size() >= kHandOffSize && !writer_->submit()) {
    failed_ = true;
    return false;
  }
  return true;
}

bool OutputFile::take(std::string& bytes) {
  if (fd_ < 0 || memory_ != nullptr || !writer_->buffer().empty()) {
    const bool written = write(bytes.data(), bytes.size());
    bytes.clear();
    return written;
  }
  if (failed_ || !spendWrite()) {
    failed_ = true;
    return false;
  }
  // The caller gets an empty buffer back with at least the room it gave:
  // it would grow again from nothing otherwise, a copy at each step.
  std::string& next = writer_->buffer();
  if (next.capacity() < bytes.capacity()) next.reserve(bytes.capacity());
  next.swap(bytes);
  bytes.clear();
  if (writer_->submit()) return true;
  failed_ = true;
  return false;
}

bool OutputFile::flush() {
  if (writer_->finish()) return true;
  failed_ = true;
  return false;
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
  writer_.reset();
  if (temporary_.empty()) {
    const bool closed = closeFile(fd_);
    fd_ = -1;
    failed_ = !closed;
    return closed;
  }
  bool written = takeOverAttributes(fd_, target_.c_str()) && syncToDisk(fd_);
  if (written && unnamed_) {
    std::string name;
    written = linkUnnamed(fd_, temporary_, name);
    if (written) {
      temporary_ = name;
      named_ = true;
      slot_ = registerTemporary(temporary_);
    }
  }
  const bool closed = closeFile(fd_);
  fd_ = -1;
  const ReplaceResult replaced =
      written && closed ? replaceFile(temporary_.c_str(), target_.c_str()) : ReplaceResult::Failed;
  if (replaced != ReplaceResult::Done) {
    locked_ = replaced == ReplaceResult::Locked;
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
  writer_.reset();
  if (fd_ >= 0) closeFile(fd_);
  fd_ = -1;
  // An unnamed file vanishes with its descriptor.
  if (named_) removeFile(temporary_.c_str());
  forgetTemporary(slot_);
  slot_ = -1;
  named_ = false;
  unnamed_ = false;
  temporary_.clear();
}
