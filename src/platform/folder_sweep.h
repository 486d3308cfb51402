// Removing the old files of a folder whose names a test picks out.
#pragma once

#include <ctime>

#include "platform/output_place.h"

// Removes in the place's folder each regular file whose name (no folder) matches,
// that this user owns (on POSIX) and that was last changed before
// olderThan. Links are not followed; errors are ignored.
void removeOldFiles(const OutputPlace& place, bool (*matches)(const char* name), std::time_t olderThan);
