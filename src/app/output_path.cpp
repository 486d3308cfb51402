// Derived output paths and the same-file test.
#include "output_path.h"

#include <string>

#include "platform/file_identity.h"

TextString deriveOutputPath(const TextString& inputPath, const char* extension) {
  const std::string& path = inputPath.str();
  const size_t nameStart = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  const bool dotInName = dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
  TextString derived;
  derived.assign(path.data(), dotInName ? dot : path.size());
  derived.append(extension);
  return derived;
}

bool isSameFile(const TextString& a, const TextString& b) {
  return equals(a, b) || isSameExistingFile(a.chars(), b.chars());
}
