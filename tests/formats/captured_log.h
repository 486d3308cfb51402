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

  void insertLineAtTop(const char* line) override {
    const std::string text(line);
    lines_.push_back(text.size() >= kPrefixLength ? text.substr(kPrefixLength) : text);
  }
  void clearLines() override { lines_.clear(); }

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  static constexpr size_t kPrefixLength = 10;  // "HH:MM:SS: "
  std::vector<std::string> lines_;

 public:
  Log log{*this};
};
