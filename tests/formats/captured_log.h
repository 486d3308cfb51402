// Collects the log's messages, without their time prefix, while a test runs.
#pragma once

#include <string>
#include <vector>

#include "foundation/log.h"

// Registers itself as the log's sink for its lifetime; lines() lists the
// messages oldest first.
class CapturedLog : public LogSink {
 public:
  CapturedLog() { setLogSink(this); }
  ~CapturedLog() override { setLogSink(nullptr); }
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
};
