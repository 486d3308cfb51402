// Where a conversion writes when no output path is given, and when an output would overwrite its input.
#pragma once

#include <string>

// The input path with the extension in place of the text from the last '.'
// of its file name (after the last '/' or '\'), or appended when the file
// name has no '.' but its first character (".hidden" gives ".hidden.pdb").
std::string deriveOutputPath(const std::string& inputPath, const char* extension);

// Both paths name the same file: the same text, or the same file reached
// through a link or another spelling (on Windows: '\' for '/', another
// letter case, ".\").
bool isSameFile(const std::string& a, const std::string& b);
