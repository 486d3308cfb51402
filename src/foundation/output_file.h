// Writes an output file so that it is replaced only when every byte reached the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class BackgroundWriter;

// The bytes go to a temporary file in the output's folder, which commit()
// renames over the output once everything was written and the file closed
// without error. On any failure, and when the object is destroyed without
// commit, the temporary file is removed and an existing output keeps its
// bytes. On Linux the temporary file has no name until commit() links it
// (O_TMPFILE), so a killed process leaves nothing; where that is not
// available it is named as temporary_files.h says, and open() sweeps stale
// ones of ours from the folder. A replaced file keeps its permission bits,
// and its owner and group where the process may set them; a new one gets
// 0666 less the umask. A path that is a link is written through to the
// linked file; an existing device or pipe is written in place, and so is an
// open stream named by streamDescriptor(), which is never reopened. The
// bytes reach the file from a thread of their own, in megabyte pieces.
class OutputFile {
 public:
  OutputFile();
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when the path names a folder or a stream that is not open, or
  // the temporary file can't be made.
  bool open(const char* path);
  // Writes into target instead of a file; commit() then always succeeds
  // unless a write failed.
  void openMemory(std::string* target);

  // False once any write has failed; a failure is sticky until open().
  bool write(const void* bytes, size_t n);
  bool writeByte(uint8_t byte) { return write(&byte, 1); }
  // The same for all of bytes, which it may take over instead of copying:
  // bytes is left empty, maybe with another string's room.
  bool take(std::string& bytes);
  bool commit();
  // The last commit failed because another program holds the output open.
  bool lockedByAnotherProgram() const { return locked_; }
  void abandon();

  bool failed() const { return failed_; }

 private:
  // Waits until all that write() took is in the file.
  bool flush();
  bool startWriting(int fd);

  // Bytes gathered before they go to the writing thread.
  static constexpr size_t kHandOffSize = 1024 * 1024;

  int fd_ = -1;
  std::string* memory_ = nullptr;
  std::string target_;
  std::string temporary_;
  std::unique_ptr<BackgroundWriter> writer_;  // while fd_ is open
  bool failed_ = false;
  bool locked_ = false;
  bool unnamed_ = false;  // fd_ is an O_TMPFILE not yet linked
  bool named_ = false;    // a file of ours exists at temporary_
  int slot_ = -1;         // registerTemporary() slot of temporary_
};

// The descriptor that an output path names as an already open stream:
// /dev/stdout (1), /dev/stderr (2), /dev/fd/N and /proc/self/fd/N; else -1.
int streamDescriptor(const char* path);

// Test seam: the next `writes` calls of write() and commit() succeed and
// every later one fails, as on a full disk. Negative: no limit (the default).
void setOutputWriteBudget(int64_t writes);
// Test seam: false makes open() use a named temporary file, as where
// O_TMPFILE is not available. True by default.
void setOutputUnnamedFiles(bool allowed);
