// Splitting a path into its folder and its file name, with the system's separators.
#pragma once

#include <string>

// '/' everywhere; '\' too on Windows, where it is the usual one. On POSIX a
// '\' is an ordinary character of a file name.
bool isPathSeparator(char c);

// The folder that holds path's file: "." for a bare name, the root for a
// file in the root ("/", and on Windows "C:\" or "C:" for "C:name").
std::string folderOf(const std::string& path);
// The text after the folder.
std::string nameOf(const std::string& path);
