// Conversions by the system's own tables, so that they agree with its file names.
#include "wide_text.h"

#ifdef _WIN32
#include <windows.h>

std::wstring widenUtf8(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  // The count includes the terminating null: 1 means empty text and 0 a failure, and both give an
  // empty string.
  if (n <= 1) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
  wide.resize(static_cast<size_t>(n - 1));
  return wide;
}

std::string narrowToUtf8(const wchar_t* utf16) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string narrow(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16, -1, narrow.data(), n, nullptr, nullptr);
  // Drops the null that the call wrote: for "ab", n is 3 and 2 characters stay.
  narrow.resize(static_cast<size_t>(n - 1));
  return narrow;
}
#endif
