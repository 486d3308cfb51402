// Text between the core's Windows-1252 bytes and local 8-bit paths on one side and Qt's QString on the other.
#pragma once

#include <QString>
#include <cstddef>

#include <string>

// Each byte is one Windows-1252 character; NUL is an ordinary byte.
// bytes may be null only when n is 0.
QString fromWindows1252(const char* bytes, size_t n);
// A NUL-terminated text; null gives the empty text.
QString fromWindows1252(const char* text);

// Paths travel in the file system's local 8-bit encoding, the bytes the core
// hands to the C library.
std::string pathToText(const QString& path);
QString pathFromText(const std::string& path);
