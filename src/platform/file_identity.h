// Whether two paths reach one file, whatever their spelling or the links between.
#pragma once

// False when either is missing.
bool isSameExistingFile(const char* a, const char* b);

// 1 or 2 when path names the file that the standard output or the standard
// error is (by any spelling, through any link); else -1.
int standardStreamOf(const char* path);
