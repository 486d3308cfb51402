// Writes an output's bytes to its file on a thread of its own, while the next ones are being made.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// The caller fills buffer() and hands it over with submit(); the thread
// writes it to fd while the caller fills the other buffer. The system's copy
// of the bytes into its cache, and its start on writing them to the disk,
// then cost the caller nothing. Only one buffer is ever being written, so
// the bytes reach the file in the order they were submitted.
class BackgroundWriter {
 public:
  // fd stays the caller's: it is neither closed nor synced here. startWriteBack
  // says whether written bytes are handed to the disk at once (a regular
  // file whose sync is coming). Without ownThread, or where the system can't
  // start one, submit() writes in the caller's thread: the same bytes, later.
  BackgroundWriter(int fd, bool startWriteBack, bool ownThread = true);
  // Waits for the write under way.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // The buffer to fill; after submit() it is empty again (its room kept).
  std::string& buffer() { return filling_; }
  // Hands buffer() over, waiting while the one before is still being
  // written. False once any write has failed.
  bool submit();
  // Waits until all that was submitted is written; false if any write failed.
  bool finish();

 private:
  void run();
  bool writeOut(const std::string& bytes);

  const int fd_;
  const bool startWriteBack_;
  uint64_t written_ = 0;       // bytes in the file, on the thread
  uint64_t handedToDisk_ = 0;  // of which the write-back was started

  std::string filling_;
  std::string writing_;  // the thread's while busy_
  std::mutex mutex_;
  std::condition_variable changed_;
  bool busy_ = false;
  bool failed_ = false;
  bool stopping_ = false;
  std::thread thread_;  // not joinable when writing in the caller's thread
};
