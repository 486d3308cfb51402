// What the conversion tests put in the window's place: a log sink that records, and a front end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../time_prefix.h"
#include "app/converter.h"
#include "app/front_end.h"
#include "foundation/log.h"

// Messages oldest first, without their time prefix; checks the prefix.
class RecordingSink : public LogSink {
 public:
  void insertAtTop(const LogEntry& entry) override {
    const std::string text = logLine(entry);
    EXPECT_TRUE(hasTimePrefix(text)) << text;
    lines.push_back(text.size() >= 10 ? text.substr(10) : text);
  }
  void clearLines() override {
    lines.clear();
    ++clears;
  }

  std::vector<std::string> lines;
  int clears = 0;
};

// Stands for the window: its two path controls and its message box.
class FakeFrontEnd : public FrontEnd {
 public:
  void takeFromWindow(Converter& converter) override {
    converter.pdbPath = pdbControl;
    converter.csvPath = csvControl;
  }
  void showMessage(const char* text) override { shown.emplace_back(text); }

  std::string pdbControl;
  std::string csvControl;
  std::vector<std::string> shown;
};
