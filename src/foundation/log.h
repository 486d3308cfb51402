// The one message log: every message gets the local time prefix "%H:%M:%S: " and goes to the registered sink.
#pragma once

#include <ctime>

class TextString;

// What shows the log's lines: the newest one on top.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void insertLineAtTop(const char* line) = 0;
  virtual void clearLines() = 0;
};

// The log does not own the sink; nullptr unregisters. While no sink is
// registered, logMessage and clearLog do nothing.
void setLogSink(LogSink* sink);

void logMessage(const char* message);
void logMessage(const TextString& message);
// printf-style; the pattern's placeholders are filled before the prefix is added.
void logFormat(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
void clearLog();

// Where the log reads the time; nullptr restores the system clock. For tests.
using LogClock = std::time_t (*)();
void setLogClock(LogClock clock);
