// What a path names, seen through links, and where a link leads.
#pragma once

#include <string>

enum class FileKind { Missing, Regular, Folder, Device };

// A device is anything neither regular file nor folder: /dev/null, a FIFO,
// and on Windows the reserved names NUL, CON and the like in any folder.
FileKind fileKindOf(const char* path);

// The absolute path of the file that the link at path leads to; false when
// path is no link (or, on Windows, always: a link there is replaced itself).
bool resolveLink(const char* path, std::string& resolved);
