// Written files known by their identity, so that any spelling of a path finds them.
#include "written_files.h"

#include <algorithm>

void WrittenFiles::wrote(const std::string& path) {
  const std::optional<FileState> state = fileStateOf(path.c_str());
  if (!state) return;
  // The file's earlier state, if any, is the one it no longer has.
  std::erase_if(written_, [&](const FileState& earlier) {
    return earlier.device == state->device && earlier.file == state->file;
  });
  written_.push_back(*state);
}

bool WrittenFiles::unchangedSinceWritten(const std::string& path) const {
  const std::optional<FileState> state = fileStateOf(path.c_str());
  return state && std::find(written_.begin(), written_.end(), *state) != written_.end();
}
