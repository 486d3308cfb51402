// The message log of a conversion: entries as values, handed one by one to the log's sink, and their English text.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/messages.h"

// A record or row number as an argument: rendered as %d, and the entry's record.
struct Record {
  int32_t number;
};

// A text as the system gives it, never recoded: a file's name (UTF-8 in
// the core, on every system), the system's reason for a failure, a sheet's
// name as its file holds it.
struct SystemText {
  std::string_view text;
};

// One message with its arguments, in the order of its pattern: the %d in
// numbers, the %s in texts (bytes as the message got them: a cell's text is
// the handheld's Windows-1252, a SystemText as the system gave it).
struct LogEntry {
  Message kind{};
  Severity severity = Severity::Information;
  int32_t record = 0;  // 0: the message names no record
  // Which argument, counted in the pattern's order from 0, is the record:
  // the one given as Record{n}; -1 when none is.
  int8_t recordArgument = -1;
  std::time_t time = 0;
  std::array<int64_t, kMaxMessageNumbers> numbers{};
  std::array<std::string, kMaxMessageTexts> texts;
  // Bit i: texts[i] is a SystemText.
  uint8_t systemTexts = 0;

  bool operator==(const LogEntry&) const = default;
};

namespace log_arguments {

struct Filled {
  int numbers = 0;
  int texts = 0;
};

void checkAgainstPattern(const LogEntry& entry, const char* types, int count);

inline char put(LogEntry& entry, Filled& filled, Record record) {
  entry.record = record.number;
  entry.recordArgument = static_cast<int8_t>(filled.numbers + filled.texts);
  entry.numbers[static_cast<size_t>(filled.numbers++)] = record.number;
  return 'd';
}

template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>)
char put(LogEntry& entry, Filled& filled, I number) {
  entry.numbers[static_cast<size_t>(filled.numbers++)] = static_cast<int64_t>(number);
  return 'd';
}

inline char put(LogEntry& entry, Filled& filled, std::string_view text) {
  entry.texts[static_cast<size_t>(filled.texts++)] = text;
  return 's';
}

inline char put(LogEntry& entry, Filled& filled, SystemText text) {
  entry.systemTexts = static_cast<uint8_t>(entry.systemTexts | 1u << filled.texts);
  return put(entry, filled, text.text);
}

}  // namespace log_arguments

// The entry of kind with the given arguments, in the pattern's order:
// integers and Record{n} for %d, texts (string_view, const char*,
// std::string, SystemText) for %s. Its time is left for the log to set.
template <class... A>
LogEntry makeLogEntry(Message kind, const A&... args) {
  static_assert(sizeof...(A) <= kMaxMessageNumbers + kMaxMessageTexts, "too many arguments");
  LogEntry entry;
  entry.kind = kind;
  entry.severity = messageInfo(kind).severity;
  log_arguments::Filled filled;
  [[maybe_unused]] const char types[sizeof...(A) + 1] = {log_arguments::put(entry, filled, args)...,
                                                         '\0'};
#ifndef NDEBUG
  log_arguments::checkAgainstPattern(entry, types, static_cast<int>(sizeof...(A)));
#endif
  return entry;
}

// Today's English text of the entry, byte for byte.
std::string renderEnglish(const LogEntry& entry);
// The entry's local time as "HH:MM:SS: ", then its English text.
std::string logLine(const LogEntry& entry);
// That time alone, "HH:MM:SS: ".
std::string timePrefix(const LogEntry& entry);

// What receives the log's entries, one by one as they are logged; how it
// shows them (newest on top in the windows, appended on the command line) is
// its own affair.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void add(const LogEntry& entry) = 0;
  virtual void clear() = 0;
};

// Where a log reads the time; nullptr is the system clock.
using LogClock = std::time_t (*)();

// The log does not own its sink, which must outlive it.
class Log {
 public:
  explicit Log(LogSink& sink, LogClock clock = nullptr) : sink_(sink), clock_(clock) {}

  // Example: log.add(Message::RecordCutShort, Record{number});
  template <class... A>
  void add(Message kind, const A&... args) {
    add(makeLogEntry(kind, args...));
  }
  // An entry made earlier, stamped with the time now.
  void add(LogEntry entry);
  void clear() { sink_.clear(); }

 private:
  LogSink& sink_;
  LogClock clock_;
};

// Keeps a step's entries until the caller knows they are worth telling,
// then hands them to another log, stamped anew.
class HeldEntries : public LogSink {
 public:
  void add(const LogEntry& entry) override { entries_.push_back(entry); }
  void clear() override { entries_.clear(); }
  void passOn(Log& log) {
    for (LogEntry& entry : entries_) log.add(std::move(entry));
    entries_.clear();
  }

 private:
  std::vector<LogEntry> entries_;
};
