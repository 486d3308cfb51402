// A temporary folder for tests that need real files, removed with its contents afterwards.
#pragma once

#include "../test_bytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ScratchFolder {
 public:
  ScratchFolder() {
    // An array and not a pointer to a literal, because mkdtemp() writes the final name over the
    // X's.
    char pattern[] = "/tmp/csv2vinorel_test.XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made != nullptr ? made : "";
  }
  ~ScratchFolder() {
    // A test may have taken away the folder's write permission, without which its contents could
    // not be removed.
    chmod(path_.c_str(), 0700);
    // With an error code, remove_all() reports a failed removal there and does not throw it out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still used it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string operator/(const std::string& name) const { return file(name); }
  // The names in the folder, hidden ones included, sorted.
  std::vector<std::string> names(const std::string& sub = "") const {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? path_ : file(sub))) {
      all.push_back(entry.path().filename().string());
    }
    std::sort(all.begin(), all.end());
    return all;
  }

 private:
  std::string path_;
};

