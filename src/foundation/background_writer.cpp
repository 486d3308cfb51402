// The writing thread of an output file and its two buffers.
#include "background_writer.h"

#include <system_error>

#include "platform/file_access.h"

namespace {

// How much is written before the disk is asked to start on it.
constexpr uint64_t kWriteBackStep = 1024 * 1024;

}  // namespace

BackgroundWriter::BackgroundWriter(int fd, bool startWriteBack, bool ownThread)
    : fd_(fd), startWriteBack_(startWriteBack) {
  if (!ownThread) return;
  // The one place the standard library reports a failure by exception: a
  // process out of threads still writes its file, in this thread.
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
  }
}

BackgroundWriter::~BackgroundWriter() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool BackgroundWriter::submit() {
  if (!thread_.joinable()) {
    if (!failed_ && !writeOut(filling_)) failed_ = true;
    filling_.clear();
    return !failed_;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (failed_) return false;
  if (filling_.empty()) return true;
  writing_.swap(filling_);
  filling_.clear();
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
  return true;
}

bool BackgroundWriter::finish() {
  if (!submit()) return false;
  if (!thread_.joinable()) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  return !failed_;
}

void BackgroundWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;
    lock.unlock();
    const bool written = writeOut(writing_);
    lock.lock();
    if (!written) failed_ = true;
    busy_ = false;
    changed_.notify_all();
  }
}

bool BackgroundWriter::writeOut(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const int64_t written = writeSome(fd_, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  written_ += bytes.size();
  // The disk starts on what is written while the rest is being made, so
  // that the final sync waits only for the last of it.
  if (startWriteBack_ && written_ - handedToDisk_ >= kWriteBackStep) {
    startWriteBack(fd_, handedToDisk_, written_ - handedToDisk_);
    handedToDisk_ = written_;
  }
  return true;
}
