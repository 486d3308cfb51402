// Builds each log line from the local time and the message, and hands it to the sink.
#include "log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr size_t kPrefixLength = 10;  // "HH:MM:SS: "

}  // namespace

void Log::message(const char* text) {
  const std::time_t now = clock_ ? clock_() : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char prefix[kPrefixLength + 8];
  const size_t n = std::strftime(prefix, sizeof prefix, "%H:%M:%S: ", &local);
  std::string line(prefix, n);
  line += text ? text : "";
  sink_.insertLineAtTop(line.c_str());
}

void Log::format(const char* pattern, ...) {
  char fixed[1024];
  va_list args;
  va_start(args, pattern);
  const int n = std::vsnprintf(fixed, sizeof fixed, pattern, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof fixed) {
    message(fixed);
    return;
  }
  // Cell texts in messages may be long: measured above, written now.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  va_start(args, pattern);
  std::vsnprintf(text.data(), text.size(), pattern, args);
  va_end(args);
  text.resize(static_cast<size_t>(n));
  message(text.c_str());
}
