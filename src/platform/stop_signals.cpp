// sigaction on POSIX; the C runtime's signal() on Windows, which knows only SIGINT and SIGTERM.
#include "stop_signals.h"

#include <signal.h>

#include <initializer_list>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef _WIN32

void onStopSignals(void (*handler)(int)) {
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    const auto previous = signal(signalNumber, handler);
    if (previous == SIG_IGN) signal(signalNumber, SIG_IGN);
  }
}

void removeFileFromHandler(int, const char* path) {
  // Ctrl+C runs the handler on a thread of its own, where these calls are allowed.
  wchar_t wide[kLongestHandlerPath];
  if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, static_cast<int>(kLongestHandlerPath)) > 0) {
    DeleteFileW(wide);
  }
}

#else

void onStopSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signalNumber);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}

void removeFileFromHandler(int folder, const char* name) { unlinkat(folder, name, 0); }

#endif

void stopAsSignalWould(int signalNumber) {
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}
