// Tests of the message log: the local-time prefix, newest-on-top order, clearing and the missing sink.
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/text_string.h"

namespace {

// Shows lines as a message list does: each new one at index 0.
class RecordingSink : public LogSink {
 public:
  void insertLineAtTop(const char* line) override { lines.insert(lines.begin(), line); }
  void clearLines() override {
    lines.clear();
    ++clears;
  }
  std::vector<std::string> lines;
  int clears = 0;
};

constexpr std::time_t kMidnight = 1699920000;  // 2023-11-14 00:00:00 UTC
std::time_t fixedNow = kMidnight;
std::time_t fixedClock() { return fixedNow; }

std::time_t at(int hour, int minute, int second) {
  return kMidnight + hour * 3600 + minute * 60 + second;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    fixedNow = at(14, 3, 27);
    setLogClock(fixedClock);
    setLogSink(&sink);
  }
  void TearDown() override {
    setLogSink(nullptr);
    setLogClock(nullptr);
  }
  RecordingSink sink;
};

TEST_F(LogTest, LineIsTheLocalTimePrefixThenTheMessage) {
  struct Case {
    std::time_t when;
    std::string message;
    std::string line;
  };
  const std::vector<Case> cases = {
      {at(14, 3, 27), "OK, that's done.", "14:03:27: OK, that's done."},
      {at(9, 5, 7), "", "09:05:07: "},
      {at(0, 0, 0), "  100% sure, %d  ", "00:00:00:   100% sure, %d  "},
      {at(23, 59, 59), "x", "23:59:59: x"},
  };
  for (const Case& c : cases) {
    fixedNow = c.when;
    logMessage(c.message.c_str());
    ASSERT_FALSE(sink.lines.empty());
    EXPECT_EQ(sink.lines.front(), c.line);
  }

  fixedNow = at(14, 3, 27);
  logMessage(TextString("from a text"));
  EXPECT_EQ(sink.lines.front(), "14:03:27: from a text");
  logFormat("There is %d fields in the Bottle definition", 18);
  EXPECT_EQ(sink.lines.front(), "14:03:27: There is 18 fields in the Bottle definition");
  logFormat("The column '%s' can not be found. Ignoring.", "Prix %d");
  EXPECT_EQ(sink.lines.front(), "14:03:27: The column 'Prix %d' can not be found. Ignoring.");
}

TEST_F(LogTest, NewestLineIsOnTopWhateverTheAlphabet) {
  logMessage("b second");
  logMessage("c first");
  fixedNow += 1;
  logMessage("a third");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:28: a third", "14:03:27: c first",
                                                  "14:03:27: b second"}));
}

TEST_F(LogTest, ClearLogEmptiesTheList) {
  logMessage("one");
  logMessage("two");
  clearLog();
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(sink.clears, 1);
  logMessage("three");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:27: three"}));
}

TEST_F(LogTest, WithoutSinkNothingHappens) {
  logMessage("kept");
  setLogSink(nullptr);
  logMessage("lost");
  logFormat("lost %d", 1);
  clearLog();
  setLogSink(&sink);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:27: kept"}));
  EXPECT_EQ(sink.clears, 0);
}

TEST_F(LogTest, ANewSinkReplacesTheEarlierOne) {
  RecordingSink other;
  setLogSink(&other);
  logMessage("to the other");
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(other.lines, (std::vector<std::string>{"14:03:27: to the other"}));
}

TEST_F(LogTest, WithoutFixedClockTheSystemTimeIsUsed) {
  setLogClock(nullptr);
  const std::time_t before = std::time(nullptr);
  logMessage("now");
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(sink.lines.size(), 1u);
  bool matched = false;
  for (std::time_t t = before; t <= after; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char expected[32];
    std::strftime(expected, sizeof expected, "%H:%M:%S: now", &local);
    matched = matched || sink.lines.front() == expected;
  }
  EXPECT_TRUE(matched) << sink.lines.front();
}

}  // namespace
