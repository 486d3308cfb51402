// Names of our temporary output files: their pattern, their removal when the process is stopped, and the sweep of stale ones.
#pragma once

#include <string>

// A temporary file is named ".NAME.csv2vinorel-XXXXXX" beside the output
// NAME, the X being letters and digits. On Linux it has that name only for
// the instant between being linked into the folder and being renamed over
// the output; elsewhere, for the whole write.
std::string temporaryNamePattern(const std::string& folder, const std::string& name);
// The file name (no folder) follows the pattern, whatever NAME.
bool isTemporaryName(const char* name);

// Removes, in folder, the temporary files of ours (the pattern, a regular
// file owned by this user) last changed more than an hour ago: what a
// killed run left behind. Errors are ignored.
void sweepStaleTemporaries(const std::string& folder);

// From now on SIGINT, SIGTERM and SIGHUP first remove the temporary files
// that are registered, then end the process as the signal would. Programs
// call it once at start; a library never does.
void removeTemporariesOnSignals();
// Registers path for removal by those signals; returns its slot, or -1 when
// every slot is taken (the sweep is then the only cleanup).
int registerTemporary(const std::string& path);
void forgetTemporary(int slot);
