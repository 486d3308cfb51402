// Where an output file goes once its links are followed: its folder, held open, and its name in it.
#pragma once

#include <string>

#include "platform/file_kind.h"

// On POSIX the folder is held by a descriptor, so that names in it are
// reached however long the folder's path is (past PATH_MAX), and a link's
// target stays the same file while the output is written. On Windows, where
// a link is replaced itself, the folder is its path.
class OutputPlace {
 public:
  OutputPlace() = default;
  ~OutputPlace() { close(); }
  OutputPlace(const OutputPlace&) = delete;
  OutputPlace& operator=(const OutputPlace&) = delete;

  // Follows path's symbolic links to the entry they lead to, which need not
  // exist (a dangling link leads to the file it would make) but whose
  // folder must. False with the system's error number in error when a
  // folder on the way is missing or the links go round (ELOOP).
  bool find(const char* path, int& error);
  void close();

  // What the entry is now; Missing for a file yet to be made.
  FileKind kind() const { return kind_; }
  // The entry's name in its folder.
  const std::string& name() const { return name_; }
  // The last find() followed a link, whether it succeeded or not.
  bool throughLink() const { return throughLink_; }
  // The descriptor of the folder on POSIX, -1 on Windows.
  int folder() const { return folder_; }
  // entry's path for the system on Windows (the folder's path, then entry).
  std::string pathOf(const std::string& entry) const;

 private:
  int folder_ = -1;
  std::string folderPath_;
  std::string name_;
  FileKind kind_ = FileKind::Missing;
  bool throughLink_ = false;
};
