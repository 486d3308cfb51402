// What a path names, seen through links.
#pragma once

#include <string>

enum class FileKind { Missing, Regular, Folder, Device };

// A device is anything neither regular file nor folder: /dev/null, a FIFO,
// and on Windows the reserved names NUL, CON and the like in any folder.
FileKind fileKindOf(const char* path);
