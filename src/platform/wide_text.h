// UTF-8, the program's text for paths, to and from UTF-16, the text of Win32 calls.
#pragma once

#ifdef _WIN32
#include <string>

// Invalid UTF-8 becomes U+FFFD, which names no file.
std::wstring widenUtf8(const char* utf8);
std::string narrowToUtf8(const wchar_t* utf16);
#endif
