// Derived output paths and the same-file test.
#include "output_path.h"

#include "platform/file_identity.h"

// Derives output paths from the text alone: a dot counts only after the last slash, so "a.b/cave"
// with ".pdb" gives "a.b/cave.pdb".
std::string deriveOutputPath(const std::string& path, const char* extension) {
  const size_t nameStart = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  const bool dotInName = dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
  std::string derived(path, 0, dotInName ? dot : path.size());
  derived += extension;
  return derived;
}

bool isSameFile(const std::string& a, const std::string& b) {
  // Equal texts match before any file is looked up.
  return a == b || isSameExistingFile(a.c_str(), b.c_str());
}
