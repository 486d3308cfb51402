// Files of a run's own scratch bytes: read and written, and gone however the process ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/output_place.h"

// A new file in the place's folder, open for reading and writing, that
// vanishes however the process ends: without a name from the start on Linux;
// elsewhere made as name (which must not exist; errno EEXIST when it does)
// and on POSIX unlinked at once, on Windows deleted when closed. -1 with
// errno set when it can't be made.
int createScratch(const OutputPlace& place, const std::string& name);

// Goes back to the start of the file, to read it.
bool rewindFile(int fd);

// The system's folder for temporary files: TMPDIR when set, else /tmp; on
// Windows what GetTempPath gives (TMP, TEMP, the user's own folder).
std::string systemTemporaryFolder();
