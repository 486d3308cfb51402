// Collects the messages of a log, without their time prefix, while a test runs.
#pragma once

#include <string>
#include <vector>

#include "foundation/log.h"

// The sink of its own `log`; lines() lists the messages oldest first.
class CapturedLog : public LogSink {
 public:
  CapturedLog() = default;
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  void add(const LogEntry& entry) override {
    lines_.push_back(renderEnglish(entry));
    entries_.push_back(entry);
  }
  void clear() override {
    lines_.clear();
    entries_.clear();
  }

  const std::vector<std::string>& lines() const { return lines_; }
  // The same, as entries.
  const std::vector<LogEntry>& entries() const { return entries_; }

 private:
  std::vector<std::string> lines_;
  std::vector<LogEntry> entries_;

 public:
  Log log{*this};
};
