// Whole files and byte dumps for the tests.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

// The empty text when the file can't be read.
inline std::string readWholeFile(const std::string& path) {
  std::string bytes;
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, in)) bytes.append(chunk, n);
    std::fclose(in);
  }
  return bytes;
}

inline void writeWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// "01 AB ...": upper-case hex, one space between bytes.
inline std::string hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}
