// Writes an output file so that it is replaced only when every byte reached the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/spool_file.h"
#include "platform/output_place.h"

class BackgroundWriter;

// How an output fails on purpose, for the tests of what its callers do
// then: given to one output, or to every output made while an
// OutputFaultScope lives. The default fails nothing.
struct OutputFaults {
  // The first `writes` calls of write(), take() and commit() succeed and
  // every later one fails, as on a full disk. Negative: no limit.
  int64_t writes = -1;
  // False: a named temporary file, as where O_TMPFILE is not available.
  bool unnamedFiles = true;
  // The file system keeps no mode or owner (FAT, some shares).
  bool modesRefused = false;
  // Called once the temporary file has its name in the folder, just before
  // it replaces the output (a test raises a signal there).
  void (*afterNaming)() = nullptr;
  // How the file of the records set aside on the way fails.
  SpoolFaults setAside;
};

// For tests of the code above the outputs: while the scope lives, each
// OutputFile that this thread makes without faults of its own fails as
// faults say. Scopes nest; the innermost holds.
class OutputFaultScope {
 public:
  explicit OutputFaultScope(const OutputFaults& faults);
  ~OutputFaultScope();
  OutputFaultScope(const OutputFaultScope&) = delete;
  OutputFaultScope& operator=(const OutputFaultScope&) = delete;

  // The faults of the innermost scope of this thread; none without one.
  static OutputFaults current();

 private:
  OutputFaults faults_;
  const OutputFaultScope* outer_;
};

// Why the last open() or commit() failed, or what a commit that succeeded
// could not keep.
enum class OutputProblem {
  None,
  // commit(): another program holds the output open.
  Locked,
  // open(): the existing output may not be written; it is left as it is.
  ReadOnly,
  // open(): the output is a link that leads nowhere it can be written (a
  // loop, a missing folder); systemError() tells why.
  LinkUnusable,
  // A commit that succeeded: the replaced file's mode could not be given
  // to the new one, which has the file system's.
  ModeNotKept,
};

// The bytes go to a temporary file in the output's folder, which commit()
// renames over the output once everything was written and the file closed
// without error. On any failure, and when the object is destroyed without
// commit, the temporary file is removed and an existing output keeps its
// bytes. On Linux the temporary file has no name until commit() links it
// (O_TMPFILE), so a killed process leaves nothing; where that is not
// available it is named as temporary_files.h says, and open() sweeps stale
// ones of ours from the folder. A replaced file keeps its permission bits,
// and its owner and group where the process may set them; a new one gets
// 0666 less the umask. A path that is a symbolic link is written through to
// the file it leads to, made when missing. Written in place, never renamed
// over: an existing device or pipe, an open stream named by
// streamDescriptor(), and whatever file the standard output or the standard
// error is, by any name. The bytes reach the file from a thread of their
// own, in megabyte pieces.
class OutputFile {
 public:
  // Fails as the thread's OutputFaultScope says, if there is one.
  OutputFile();
  explicit OutputFile(OutputFaults faults);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when the path names a folder, a read-only file, a stream that is
  // not open or a link that leads nowhere, or the temporary file can't be
  // made.
  bool open(const char* path);

  // False once any write has failed; a failure is sticky until open().
  bool write(const void* bytes, size_t n);
  // The same for all of bytes, which it may take over instead of copying:
  // bytes is left empty, maybe with another string's room.
  bool take(std::string& bytes);
  bool commit();
  void abandon();

  bool failed() const { return failed_; }
  OutputProblem problem() const { return problem_; }
  // The system's error number behind LinkUnusable, or behind an open() that
  // could not make the file (EISDIR for a folder).
  int systemError() const { return systemError_; }

 private:
  // Waits until all that write() took is in the file.
  bool flush();
  bool spendWrite();
  bool startWriting(int fd, bool replacing);
  bool createNamed();
  bool linkUnnamedFile();

  // Bytes gathered before they go to the writing thread.
  static constexpr size_t kHandOffSize = 1024 * 1024;

  OutputFaults faults_;
  OutputPlace place_;     // of the output, while a temporary replaces it
  size_t longestName_ = 0;
  int fd_ = -1;
  std::string temporary_;  // its name in place_'s folder
  std::unique_ptr<BackgroundWriter> writer_;  // while fd_ is open
  bool replacing_ = false;  // fd_ is a temporary, else the output itself
  bool failed_ = false;
  OutputProblem problem_ = OutputProblem::None;
  int systemError_ = 0;
  bool unnamed_ = false;  // fd_ is an O_TMPFILE not yet linked
  bool named_ = false;    // a file of ours exists at temporary_
  int slot_ = -1;         // registerTemporary() slot of temporary_
};

// The descriptor that an output path names as an already open stream:
// /dev/stdout (1), /dev/stderr (2), /dev/fd/N and /proc/self/fd/N; else -1.
int streamDescriptor(const char* path);
// The output at path goes to the standard output: one of its names, or the
// very file it is.
bool isStandardOutput(const char* path);
