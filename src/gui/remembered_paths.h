// The two paths of the last run, kept between runs in the user's settings.
#pragma once

#include <string>

// Sets the two paths to those of the last run. The first time
// they are empty, except on Windows, where the handheld's desktop software
// kept its files in the folder the defaults name.
void loadRememberedPaths(std::string& pdbPath, std::string& csvPath);

// Keeps the two paths for the next run.
void rememberPaths(const std::string& pdbPath, const std::string& csvPath);
