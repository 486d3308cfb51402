// Where a writer appends its bytes: all kept in memory, or handed on in chunks (to a file) as they come.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Writers append to bytes() and call piece() after each piece (a record, a
// line); with a drain, the bytes are handed to it once a chunk is waiting and
// at finish(), so that a large output never sits whole in memory.
class ByteOutput {
 public:
  // Given the bytes waiting; it may take the string itself, leaving another
  // in its place, so that nothing is copied on the way to a file.
  using Drain = std::function<bool(std::string& bytes)>;

  explicit ByteOutput(std::string& bytes) : bytes_(bytes) {}
  ByteOutput(std::string& bytes, Drain drain) : bytes_(bytes), drain_(std::move(drain)) {}

  std::string& bytes() { return bytes_; }
  // True while the output can still take bytes.
  bool piece() {
    if (drain_ && bytes_.size() >= kChunk) drainNow();
    return !failed_;
  }
  // Hands on what waits (the drain is called at least once, also for
  // nothing); false when a drain failed.
  bool finish() {
    if (drain_ && !failed_) drainNow();
    return !failed_;
  }
  bool failed() const { return failed_; }
  bool draining() const { return static_cast<bool>(drain_); }

 private:
  static constexpr size_t kChunk = 256 * 1024;

  void drainNow() {
    if (!drain_(bytes_)) failed_ = true;
    bytes_.clear();
  }

  std::string& bytes_;
  Drain drain_;
  bool failed_ = false;
};
