// What the conversion tests put in a front end's place: a log sink that records, and a message box.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../time_prefix.h"
#include "app/conversion.h"
#include "foundation/log.h"

// Messages oldest first, without their time prefix; checks the prefix.
class RecordingSink : public LogSink {
 public:
  void add(const LogEntry& entry) override {
    const std::string text = logLine(entry);
    EXPECT_TRUE(hasTimePrefix(text)) << text;
    lines.push_back(text.size() >= 10 ? text.substr(10) : text);
  }
  void clear() override {
    lines.clear();
    ++clears;
  }

  std::vector<std::string> lines;
  int clears = 0;
};

// Stands for the message box: the texts it was asked to show.
struct ShownMessages {
  ShowMessage show() {
    return [this](const LogEntry& entry) { texts.push_back(renderEnglish(entry)); };
  }
  std::vector<std::string> texts;
};
