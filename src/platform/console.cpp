// nl_langinfo on POSIX; WriteConsoleW on a Windows console, whose code page may be any.
#include "console.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <langinfo.h>

#include <clocale>
#include <cstring>
#endif

#ifdef _WIN32

namespace {

HANDLE consoleOf(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool showsUtf8(std::FILE* stream) { return consoleOf(stream) != nullptr; }

void writeLine(std::FILE* stream, const char* text) {
  const HANDLE console = consoleOf(stream);
  if (console == nullptr) {
    std::fputs(text, stream);
    std::fputc('\n', stream);
    return;
  }
  std::fflush(stream);
  const std::wstring line = widenUtf8(text) + L"\n";
  DWORD written = 0;
  WriteConsoleW(console, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

#else

// The user's locale is asked for its character set only: the program keeps
// the "C" locale, whose character classes are plain ASCII.
bool showsUtf8(std::FILE*) {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

void writeLine(std::FILE* stream, const char* text) {
  std::fputs(text, stream);
  std::fputc('\n', stream);
}

#endif
