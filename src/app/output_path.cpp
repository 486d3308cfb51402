// Derived output paths and the same-file test.
#include "output_path.h"

#include <sys/stat.h>

#include <string>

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
  if (equals(a, b)) return true;
  struct stat first {};
  struct stat second {};
  return stat(a.chars(), &first) == 0 && stat(b.chars(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
