// Renders log entries from their patterns, stamps them with the time and hands them to the sink.
#include "log.h"

#include <cassert>

#include "foundation/message_pattern.h"

namespace log_arguments {

void checkAgainstPattern(const LogEntry& entry, const char* types, int count) {
  int i = 0;
  for (const char* p = messageInfo(entry.kind).english; *p != '\0'; ++p) {
    // A "%%" is passed over as a pair: in "%d of 5%%" the d is checked against types[0], the rest
    // takes no argument, and i ends at 1.
    if (*p != '%' || *++p == '%') continue;
    assert(i < count && types[i] == *p && "the arguments do not match the message's pattern");
    ++i;
  }
  assert(i == count && "more arguments than the message's pattern takes");
  (void)types;
  (void)count;
}

}  // namespace log_arguments

std::string renderEnglish(const LogEntry& entry) {
  return fillPattern(numberedPattern(messageInfo(entry.kind).english), argumentTexts(entry));
}

std::string timePrefix(const LogEntry& entry) {
  std::tm local{};
  localtime_r(&entry.time, &local);
  char prefix[32];
  // strftime returns the length without the terminator: 10 for "12:34:56: ".
  const size_t n = std::strftime(prefix, sizeof prefix, "%H:%M:%S: ", &local);
  return std::string(prefix, n);
}

std::string logLine(const LogEntry& entry) { return timePrefix(entry) + renderEnglish(entry); }

// The entry is a copy, so the stamp never reaches the caller's own; any time it carried is
// replaced.
void Log::add(LogEntry entry) {
  entry.time = clock_ ? clock_() : std::time(nullptr);
  sink_.add(entry);
}
