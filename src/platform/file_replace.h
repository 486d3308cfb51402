// The system half of replacing a file safely: a temporary beside it, its attributes, and the final swap.
#pragma once

#include <string>

// Creates a new file, which did not exist, from pattern, whose last six
// characters are X's that become letters and digits; pattern then holds its
// name. -1 when no such file can be made.
int createExclusive(std::string& pattern);

// A file in folder with no name at all, so that it vanishes however the
// process ends; -1 where the system can't (any system but Linux, some file
// systems). linkUnnamed gives it a fresh name made from pattern, as
// createExclusive does, into name.
int createUnnamed(const std::string& folder);
bool linkUnnamed(int fd, const std::string& pattern, std::string& name);

// Gives the new file at fd what the file at target has that a replacement
// must keep: permission bits, and owner and group where allowed, on POSIX;
// or, for a new target, 0666 less the umask. Nothing to do on Windows, where
// replaceFile keeps the read-only attribute.
bool takeOverAttributes(int fd, const char* target);

enum class ReplaceResult { Done, Locked, Failed };
// Moves the file at from over target in one step that either happens
// whole or not at all (on Windows written through to the disk). Locked: another
// program holds target open and still did after a short wait.
ReplaceResult replaceFile(const char* from, const char* target);

bool removeFile(const char* path);
