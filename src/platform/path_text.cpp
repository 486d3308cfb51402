// Folder and file name of a path.
#include "path_text.h"

namespace {

#ifdef _WIN32
constexpr bool kDriveLetters = true;
#else
constexpr bool kDriveLetters = false;
#endif

// "C:" at the front, which belongs to the folder whatever follows.
size_t driveLength(const std::string& path) {
  if (!kDriveLetters || path.size() < 2 || path[1] != ':') return 0;
  const char letter = path[0];
  return ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) ? 2 : 0;
}

// Where the file name starts.
size_t nameStart(const std::string& path) {
  const size_t drive = driveLength(path);
  for (size_t i = path.size(); i > drive; --i) {
    if (isPathSeparator(path[i - 1])) return i;
  }
  return drive;
}

}  // namespace

bool isPathSeparator(char c) { return c == '/' || (kDriveLetters && c == '\\'); }

std::string folderOf(const std::string& path) {
  const size_t drive = driveLength(path);
  const size_t start = nameStart(path);
  if (start == 0) return ".";
  if (start == drive) return path.substr(0, drive);
  // The separator after the root stays: "/" and "C:\" name the root itself.
  if (start - 1 == drive) return path.substr(0, start);
  return path.substr(0, start - 1);
}

std::string nameOf(const std::string& path) { return path.substr(nameStart(path)); }
