// The message log of a conversion: every message gets the local time prefix "%H:%M:%S: " and goes to the log's sink.
#pragma once

#include <ctime>

// What shows the log's lines: the newest one on top.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void insertLineAtTop(const char* line) = 0;
  virtual void clearLines() = 0;
};

// Where a log reads the time; nullptr is the system clock.
using LogClock = std::time_t (*)();

// The log does not own its sink, which must outlive it. Lines hold the
// message unchanged after the prefix.
class Log {
 public:
  explicit Log(LogSink& sink, LogClock clock = nullptr) : sink_(sink), clock_(clock) {}

  void message(const char* text);
  // printf-style; the placeholders are filled before the prefix is added.
  void format(const char* pattern, ...) __attribute__((format(printf, 2, 3)));
  void clear() { sink_.clearLines(); }

 private:
  LogSink& sink_;
  LogClock clock_;
};
