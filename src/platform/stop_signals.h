// Running a handler when the user or the system stops the process, and removing a file from it.
#pragma once

#include <cstddef>

// The longest name that removeFileFromHandler takes.
constexpr size_t kLongestHandlerPath = 4096;

// handler runs on SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C and
// SIGTERM), each blocked while it runs, except for those the parent chose
// to ignore, which stay ignored. It should end by calling
// stopAsSignalWould.
void onStopSignals(void (*handler)(int signalNumber));
// Ends the process as the signal would have without a handler.
void stopAsSignalWould(int signalNumber);
// Removes the entry name of the open folder (POSIX; name is then a file
// name) or the file at the path name (Windows, where folder is -1). Safe
// inside the handler.
void removeFileFromHandler(int folder, const char* name);
