// vsnprintf twice when the text is long: once to measure, once to write.
#include "formatted.h"

#include <cstdarg>
#include <cstdio>

std::string formatted(const char* pattern, ...) {
  char fixed[256];
  va_list args;
  va_start(args, pattern);
  const int n = std::vsnprintf(fixed, sizeof fixed, pattern, args);
  va_end(args);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof fixed) return std::string(fixed, static_cast<size_t>(n));
  std::string text(static_cast<size_t>(n) + 1, '\0');
  va_start(args, pattern);
  std::vsnprintf(text.data(), text.size(), pattern, args);
  va_end(args);
  text.resize(static_cast<size_t>(n));
  return text;
}
