// argv on POSIX; CommandLineToArgvW on Windows.
#include "command_line.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "platform/wide_text.h"

// Lists the arguments without the program's name, taken from the system's UTF-16 command line on
// Windows and straight from argv elsewhere.
std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(narrowToUtf8(wide[i]));
  // CommandLineToArgvW returns one block that its caller must free, strings included.
  LocalFree(wide);
  return arguments;
}

#else

std::vector<std::string> programArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif
