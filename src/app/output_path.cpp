// Derived output paths and the same-file test.
#include "output_path.h"

#include "platform/file_identity.h"

std::string deriveOutputPath(const std::string& path, const char* extension) {
  const size_t separator = path.find_last_of("/\\");
  const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const size_t dot = path.rfind('.');
  // ".hidden" has no extension: its dot starts the name.
  const bool startsExtension = dot != std::string::npos && dot > nameStart;
  std::string derived(path, 0, startsExtension ? dot : path.size());
  derived += extension;
  return derived;
}

bool isSameFile(const std::string& a, const std::string& b) {
  // Equal texts match before any file is looked up.
  return a == b || isSameExistingFile(a.c_str(), b.c_str());
}
