// A read-only view of a whole open file in memory, where the system maps files, that survives the file shrinking under it.
#pragma once

#include <cstddef>

// A mapped file that another program cuts short would kill the reader with
// SIGBUS at the first page past its new end. Here such pages read as zeros
// instead, and fileShrankUnder() tells. mapping identifies the mapping.
// nullptr when the file can't be mapped (some file systems, a system where
// reading is as quick, too many mappings at once): the caller reads it
// instead.
const char* mapWholeFile(int fd, size_t size, int& mapping);
void unmapWholeFile(const char* data, size_t size, int mapping);
// Some page of the mapping was past the file's end when it was read.
bool fileShrankUnder(int mapping);
