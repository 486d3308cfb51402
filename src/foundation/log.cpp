// Builds each log line from the local time and the message, and hands it to the sink.
#include "log.h"

#include <cstdarg>
#include <string>

#include "text_string.h"

namespace {

LogSink* registeredSink = nullptr;
LogClock logClock = nullptr;

constexpr size_t kPrefixLength = 10;  // "HH:MM:SS: "

}  // namespace

void setLogSink(LogSink* sink) { registeredSink = sink; }

void setLogClock(LogClock clock) { logClock = clock; }

void logMessage(const char* message) {
  if (registeredSink == nullptr) return;
  const std::time_t now = logClock ? logClock() : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char prefix[kPrefixLength + 8];
  const size_t n = std::strftime(prefix, sizeof prefix, "%H:%M:%S: ", &local);
  std::string line(prefix, n);
  line += message ? message : "";
  registeredSink->insertLineAtTop(line.c_str());
}

void logMessage(const TextString& message) { logMessage(message.chars()); }

void logFormat(const char* pattern, ...) {
  if (registeredSink == nullptr) return;
  TextString message;
  va_list args;
  va_start(args, pattern);
  vformat(message, pattern, args);
  va_end(args);
  logMessage(message.chars());
}

void clearLog() {
  if (registeredSink != nullptr) registeredSink->clearLines();
}
