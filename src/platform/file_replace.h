// The system half of replacing a file safely: a temporary beside it, its attributes, and the final swap.
#pragma once

#include <cstddef>
#include <string>

#include "platform/output_place.h"

// Every name below is an entry of the place's folder.

// Creates the new file name, which must not exist (errno EEXIST when it
// does); -1 when it can't be made.
int createExclusive(const OutputPlace& place, const std::string& name);

// A file in the place's folder with no name at all, so that it vanishes
// however the process ends; -1 where the system can't (any system but Linux,
// some file systems). linkUnnamed then gives it the new name (false, errno
// EEXIST, when that is taken).
int createUnnamed(const OutputPlace& place);
bool linkUnnamed(int fd, const OutputPlace& place, const std::string& name);

// The longest file name the place's folder takes, in bytes.
size_t longestName(const OutputPlace& place);

// The existing file may not be written by this user, or has no write
// permission at all (root may write anything), or on Windows the read-only
// attribute.
bool isReadOnly(const OutputPlace& place);

enum class AttributesKept { All, NotTheMode };
// Gives the new file at fd what the place's file has that a replacement must
// keep: permission bits, and owner and group where allowed, on POSIX; or,
// for a new file, 0666 less the umask. NotTheMode: the file system refused
// the old file's bits (FAT, some shares); the file is still fit to replace
// it. modesRefused makes every such call fail, as those file systems do.
// Nothing to do on Windows.
AttributesKept takeOverAttributes(int fd, const OutputPlace& place, bool modesRefused);

enum class ReplaceResult { Done, Locked, Failed };
// Moves the file from over the place's file in one step that either happens
// whole or not at all (on Windows written through to the disk). Locked:
// another program holds the file open and still did after a short wait.
ReplaceResult replaceFile(const OutputPlace& place, const std::string& from);

bool removeFile(const OutputPlace& place, const std::string& name);

// The place's existing device or pipe, such as /dev/null or NUL, opened
// for writing.
int openDeviceForWriting(const OutputPlace& place);
