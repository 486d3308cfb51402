// What a path names, seen through links.
#pragma once

enum class FileKind { Missing, Regular, Folder, Device };

// A device is anything neither regular file nor folder: /dev/null, a FIFO,
// and on Windows the reserved names NUL, CON and the like in any folder.
#ifdef _WIN32
// What path names; POSIX asks its output's folder instead (output_place.h).
FileKind fileKindOf(const char* path);
#endif
