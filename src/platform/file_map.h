// A read-only view of a whole open file in memory, where the system maps files.
#pragma once

#include <cstddef>

// nullptr when the file can't be mapped (some file systems, or a system
// where reading is as quick): the caller reads it instead.
const char* mapWholeFile(int fd, size_t size);
void unmapWholeFile(const char* data, size_t size);
