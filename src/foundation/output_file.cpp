// Temporary file, checked writes and the final replacement of every output file.
#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "foundation/background_writer.h"
#include "foundation/temporary_files.h"
#include "platform/file_access.h"
#include "platform/file_identity.h"
#include "platform/file_replace.h"

namespace {

constexpr int kNameTries = 100;
constexpr int kStandardOutput = 1;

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

int streamDescriptor(const char* path) {
  if (std::strcmp(path, "/dev/stdout") == 0) return 1;
  if (std::strcmp(path, "/dev/stderr") == 0) return 2;
  const int fd = descriptorAfter(path, "/dev/fd/");
  return fd >= 0 ? fd : descriptorAfter(path, "/proc/self/fd/");
}

bool isStandardOutput(const char* path) {
  return streamDescriptor(path) == kStandardOutput || standardStreamOf(path) == kStandardOutput;
}

namespace {

thread_local const OutputFaultScope* innermostScope = nullptr;

}  // namespace

OutputFaultScope::OutputFaultScope(const OutputFaults& faults)
    : faults_(faults), outer_(innermostScope) {
  innermostScope = this;
}

OutputFaultScope::~OutputFaultScope() { innermostScope = outer_; }

OutputFaults OutputFaultScope::current() {
  return innermostScope != nullptr ? innermostScope->faults_ : OutputFaults();
}

OutputFile::OutputFile() : faults_(OutputFaultScope::current()) {}

OutputFile::OutputFile(OutputFaults faults) : faults_(faults) {}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::spendWrite() {
  if (faults_.writes < 0) return true;
  if (faults_.writes == 0) return false;
  --faults_.writes;
  return true;
}

bool OutputFile::startWriting(int fd, bool replacing) {
  fd_ = fd;
  replacing_ = replacing;
  // Only a file that is synced before it replaces the output is worth
  // handing to the disk early.
  writer_ = std::make_unique<BackgroundWriter>(fd, replacing);
  return true;
}

bool OutputFile::open(const char* path) {
  abandon();
  failed_ = false;
  problem_ = OutputProblem::None;
  systemError_ = 0;
  // An open stream is written where it stands: reopening its name would
  // truncate or replace what the caller redirected it to, and so would
  // renaming over the file it is.
  int stream = streamDescriptor(path);
  if (stream < 0) stream = standardStreamOf(path);
  if (stream >= 0) {
    const int fd = duplicateStream(stream);
    return fd >= 0 && startWriting(fd, false);
  }
  if (!place_.find(path, systemError_)) {
    if (place_.throughLink()) problem_ = OutputProblem::LinkUnusable;
    return false;
  }
  switch (place_.kind()) {
    case FileKind::Folder:
      place_.close();
      systemError_ = EISDIR;
      return false;
    case FileKind::Device: {
      // A device or a pipe (/dev/null, NUL) is written in place: renaming
      // over it would replace the device itself.
      const int fd = openDeviceForWriting(place_);
      if (fd < 0) systemError_ = errno;
      place_.close();
      return fd >= 0 && startWriting(fd, false);
    }
    case FileKind::Regular:
      if (isReadOnly(place_)) {
        problem_ = OutputProblem::ReadOnly;
        place_.close();
        return false;
      }
      break;
    case FileKind::Missing:
      break;
  }
  sweepStaleTemporaries(place_);
  longestName_ = longestName(place_);
  // An unnamed file leaves nothing behind, however the process ends.
  if (faults_.unnamedFiles) {
    const int fd = createUnnamed(place_);
    if (fd >= 0) {
      unnamed_ = true;
      return startWriting(fd, true);
    }
  }
  if (createNamed()) return true;
  systemError_ = errno;
  place_.close();
  return false;
}

// Each name is registered before the file gets it, so that a signal at any
// moment removes whatever was made.
bool OutputFile::createNamed() {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    temporary_ = newTemporaryName(place_.name(), longestName_);
    slot_ = registerTemporary(place_, temporary_);
    const int fd = createExclusive(place_, temporary_);
    const int error = errno;
    if (fd >= 0) {
      named_ = true;
      return startWriting(fd, true);
    }
    forgetTemporary(slot_);
    slot_ = -1;
    if (error != EEXIST) break;
  }
  temporary_.clear();
  return false;
}

bool OutputFile::linkUnnamedFile() {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    temporary_ = newTemporaryName(place_.name(), longestName_);
    slot_ = registerTemporary(place_, temporary_);
    const bool linked = linkUnnamed(fd_, place_, temporary_);
    const int error = errno;
    if (linked) {
      named_ = true;
      return true;
    }
    forgetTemporary(slot_);
    slot_ = -1;
    if (error != EEXIST) break;
  }
  temporary_.clear();
  return false;
}

bool OutputFile::write(const void* bytes, size_t n) {
  if (failed_ || fd_ < 0 || !spendWrite()) {
    failed_ = true;
    return false;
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
  if (fd_ < 0 || !writer_->buffer().empty()) {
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
  if (fd_ < 0 || failed_ || !spendWrite() || !flush()) {
    failed_ = true;
    abandon();
    return false;
  }
  writer_.reset();
  if (!replacing_) {
    const bool closed = closeFile(fd_);
    fd_ = -1;
    failed_ = !closed;
    return closed;
  }
  const AttributesKept kept = takeOverAttributes(fd_, place_, faults_.modesRefused);
  const bool written = syncToDisk(fd_) && (!unnamed_ || linkUnnamedFile());
  if (written && faults_.afterNaming != nullptr) faults_.afterNaming();
  const bool closed = closeFile(fd_);
  fd_ = -1;
  const ReplaceResult replaced = written && closed ? replaceFile(place_, temporary_) : ReplaceResult::Failed;
  if (replaced != ReplaceResult::Done) {
    if (replaced == ReplaceResult::Locked) problem_ = OutputProblem::Locked;
    failed_ = true;
    abandon();
    return false;
  }
  named_ = false;
  abandon();
  if (kept == AttributesKept::NotTheMode) problem_ = OutputProblem::ModeNotKept;
  return true;
}

void OutputFile::abandon() {
  writer_.reset();
  if (fd_ >= 0) closeFile(fd_);
  fd_ = -1;
  // An unnamed file vanishes with its descriptor.
  if (named_) removeFile(place_, temporary_);
  forgetTemporary(slot_);
  slot_ = -1;
  named_ = false;
  unnamed_ = false;
  replacing_ = false;
  temporary_.clear();
  place_.close();
}
