// Names of our temporary output files: their pattern, their removal when the process is stopped, and the sweep of stale ones.
#pragma once

#include <cstddef>
#include <string>

#include "platform/output_place.h"

// A temporary file is named ".NAME.csv2vinorel-XXXXXX" beside the output
// NAME, the X being letters and digits. On Linux it has that name only for
// the instant between being linked into the folder and being renamed over
// the output; elsewhere, for the whole write.

// A fresh such name for the output name, NAME cut (on a character's
// boundary) so that the whole fits in longest bytes.
std::string newTemporaryName(const std::string& name, size_t longest);
// The file name (no folder) follows the pattern, whatever NAME.
bool isTemporaryName(const char* name);

// Removes, in the place's folder, the temporary files of ours (the pattern,
// a regular file owned by this user) last changed more than an hour ago:
// what a killed run left behind. Errors are ignored.
void sweepStaleTemporaries(const OutputPlace& place);

// From now on SIGINT, SIGTERM and SIGHUP first remove the temporary files
// that are registered, then end the process as the signal would. Programs
// call it once at start; a library never does.
void removeTemporariesOnSignals();
// Registers the entry name of the place's folder for removal by those
// signals, which remove it whether it exists yet or not: a name is
// registered before the file gets it. Returns its slot, or -1 when every
// slot is taken (the sweep is then the only cleanup). The place must stay
// open until the slot is forgotten.
int registerTemporary(const OutputPlace& place, const std::string& name);
void forgetTemporary(int slot);
