// The files a window wrote, each as it stood once written: the window replaces one of them without asking only while it is still so.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_identity.h"

class WrittenFiles {
 public:
  // Takes the state of the file just written at path; a file that is gone
  // is not taken.
  void wrote(const std::string& path);
  // path is a file this window wrote, and it is the same file with the same
  // size and modification time as then: no one has changed it since.
  bool unchangedSinceWritten(const std::string& path) const;

 private:
  std::vector<FileState> written_;
};
