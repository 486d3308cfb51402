// The spool's folders and its file, through the platform's scratch files.
#include "spool_file.h"

#include <cerrno>

#include "foundation/output_file.h"
#include "foundation/temporary_files.h"
#include "platform/file_access.h"
#include "platform/output_place.h"
#include "platform/path_text.h"
#include "platform/file_replace.h"
#include "platform/scratch_file.h"

namespace {

// Keeps set-aside bytes in a scratch file that is reached through one descriptor. spoolFolders
// gives the candidate folders, open stops at the first where scratchIn gets a file, and append,
// rewind and read then work on that file in this order. Every step reports failure as false.
constexpr int kNameTries = 100;
// The name the spool's temporary names are made from, as an output's are from its own.
constexpr char kEntry[] = "set-aside";

// A new file in folder, or -1.
int scratchIn(const std::string& folder) {
  OutputPlace place;
  int error = 0;
  const bool separated = folder.empty() || isPathSeparator(folder.back());
  const std::string entry = separated ? folder + kEntry : folder + "/" + kEntry;
  if (!place.find(entry.c_str(), error) || place.kind() == FileKind::Device) return -1;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    // Only a name already taken is worth another random one; any other error returns at once, so
    // open moves on to the next folder.
    const int fd = createScratch(place, newTemporaryName(place.name(), longestName(place)));
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::vector<std::string> spoolFolders(const std::string& outputPath) {
  std::vector<std::string> folders;
  const char* output = outputPath.c_str();
  if (!outputPath.empty() && streamDescriptor(output) < 0 && !isStandardOutput(output)) {
    OutputPlace place;
    int error = 0;
    if (place.find(outputPath.c_str(), error) && place.kind() != FileKind::Device) {
      folders.push_back(folderOf(outputPath));
    }
  }
  folders.push_back(systemTemporaryFolder());
  return folders;
}

bool SpoolFile::open(const std::vector<std::string>& folders) {
  close();
  for (size_t i = 0; i < folders.size() && fd_ < 0; ++i) {
    if (static_cast<int64_t>(i) < faults_.refusedFolders) continue;
    fd_ = scratchIn(folders[i]);
  }
  return fd_ >= 0;
}

bool SpoolFile::append(const void* bytes, size_t n) {
  if (fd_ < 0) return false;
  if (faults_.room >= 0) {
    // The whole request is checked before any byte goes out: with room 10, appending 6 leaves 4,
    // and appending 5 then fails with nothing written.
    if (static_cast<uint64_t>(faults_.room) < n) return false;
    faults_.room -= static_cast<int64_t>(n);
  }
  const char* at = static_cast<const char*>(bytes);
  while (n > 0) {
    // A write may take fewer bytes than asked, so the rest is offered again.
    const int64_t written = writeSome(fd_, at, n);
    if (written <= 0) return false;
    at += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

bool SpoolFile::rewind() { return fd_ >= 0 && rewindFile(fd_); }

bool SpoolFile::read(void* destination, size_t n) {
  char* at = static_cast<char*>(destination);
  while (n > 0) {
    const int64_t got = fd_ >= 0 ? readSome(fd_, at, n) : -1;
    // The end of the file counts as failure too, and destination may then be partly filled.
    if (got <= 0) return false;
    at += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

void SpoolFile::close() {
  if (fd_ >= 0) closeFile(fd_);
  // Makes a second close, such as the destructor's, do nothing.
  fd_ = -1;
}
