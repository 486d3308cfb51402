// The log's time prefix for the tests that run whole conversions.
#pragma once

#include <cstddef>
#include <string>

// True when the line starts with "HH:MM:SS: " (the digits as [0-2][0-9]:[0-5][0-9]:[0-6][0-9]).
// Checked by hand: std::regex makes GCC 12 report a false -Wmaybe-uninitialized with the
// sanitizers at -O2.
inline bool hasTimePrefix(const std::string& line) {
  static constexpr char kHighest[] = "29:59:69: ";
  constexpr size_t kLength = sizeof kHighest - 1;
  if (line.size() < kLength) return false;
  for (size_t i = 0; i < kLength; ++i) {
    const char highest = kHighest[i];
    const bool digit = highest >= '0' && highest <= '9';
    if (digit ? line[i] < '0' || line[i] > highest : line[i] != highest) return false;
  }
  return true;
}
