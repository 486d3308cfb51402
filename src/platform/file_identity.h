// Whether two paths reach one file, whatever their spelling or the links between.
#pragma once

// False when either is missing.
bool isSameExistingFile(const char* a, const char* b);
