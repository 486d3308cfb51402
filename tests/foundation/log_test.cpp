// Tests of the message log: the local-time prefix, newest-on-top order, clearing, one sink per log and the clock.
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Shows lines as a message list does: each new one at index 0.
class RecordingSink : public LogSink {
 public:
  // Putting each line in front makes lines.front() the newest, which the tests rely on.
  void insertLineAtTop(const char* line) override { lines.insert(lines.begin(), line); }
  void clearLines() override {
    lines.clear();
    // Counted apart from the lines, because an empty list alone does not show how often it was
    // cleared.
    ++clears;
  }
  std::vector<std::string> lines;
  int clears = 0;
};

constexpr std::time_t kMidnight = 1699920000;  // 2023-11-14 00:00:00 UTC
// The clock is a plain function, so the time it gives lives in a global that tests change and
// SetUp() resets.
std::time_t fixedNow = kMidnight;
std::time_t fixedClock() { return fixedNow; }

// at(14, 3, 27) is 50400 + 180 + 27 = 50607 seconds after midnight.
std::time_t at(int hour, int minute, int second) {
  return kMidnight + hour * 3600 + minute * 60 + second;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prefix is local time, so the zone is fixed to make the expected lines hold on every
    // machine. tzset() is called because localtime_r() need not read TZ again by itself.
    setenv("TZ", "UTC", 1);
    tzset();
    fixedNow = at(14, 3, 27);
  }
  // Declared before the log, so it is built first and destroyed last.
  RecordingSink sink;
  Log log{sink, fixedClock};
};

TEST_F(LogTest, LineIsTheLocalTimePrefixThenTheMessage) {
  struct Case {
    std::time_t when;
    std::string message;
    std::string line;
  };
  // The message is text and not a format: its percent signs and its blanks at both ends must come
  // through unchanged, and an empty message still gives a line.
  const std::vector<Case> cases = {
      {at(14, 3, 27), "OK, that's done.", "14:03:27: OK, that's done."},
      {at(9, 5, 7), "", "09:05:07: "},
      {at(0, 0, 0), "  100% sure, %d  ", "00:00:00:   100% sure, %d  "},
      {at(23, 59, 59), "x", "23:59:59: x"},
  };
  for (const Case& c : cases) {
    fixedNow = c.when;
    log.message(c.message.c_str());
    ASSERT_FALSE(sink.lines.empty());
    EXPECT_EQ(sink.lines.front(), c.line);
  }

  fixedNow = at(14, 3, 27);
  log.format("There is %d fields in the Bottle definition", 18);
  EXPECT_EQ(sink.lines.front(), "14:03:27: There is 18 fields in the Bottle definition");
  // An argument's own "%d" must not be expanded a second time.
  log.format("The column '%s' can not be found. Ignoring.", "Prix %d");
  EXPECT_EQ(sink.lines.front(), "14:03:27: The column 'Prix %d' can not be found. Ignoring.");
  // Longer than any fixed buffer a formatter might start with.
  const std::string cell(1000, 'x');
  log.format("The column '%s' can not be found. Ignoring.", cell.c_str());
  EXPECT_EQ(sink.lines.front(), "14:03:27: The column '" + cell + "' can not be found. Ignoring.");
}

// Two messages share a second, so the time can't order them: the later call goes above. An
// ascending sort would put "b second" first, where it belongs last.
TEST_F(LogTest, NewestLineIsOnTopWhateverTheAlphabet) {
  log.message("b second");
  log.message("c first");
  fixedNow += 1;
  log.message("a third");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:28: a third", "14:03:27: c first",
                                                  "14:03:27: b second"}));
}

TEST_F(LogTest, ClearEmptiesTheList) {
  log.message("one");
  log.message("two");
  // Clearing reaches the sink once and adds no line of its own.
  log.clear();
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(sink.clears, 1);
  log.message("three");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:27: three"}));
}

TEST_F(LogTest, EachLogWritesOnlyToItsOwnSink) {
  RecordingSink other;
  Log otherLog(other, fixedClock);
  log.message("to the first");
  otherLog.message("to the other");
  // Only the other sink may be emptied, so the first keeps its line and its count of 0.
  otherLog.clear();
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:27: to the first"}));
  EXPECT_EQ(sink.clears, 0);
  EXPECT_TRUE(other.lines.empty());
  EXPECT_EQ(other.clears, 1);
}

TEST_F(LogTest, WithoutFixedClockTheSystemTimeIsUsed) {
  Log systemTime(sink);
  // The second may turn while the message is written, so every second from before the call to
  // after it is accepted as the prefix.
  const std::time_t before = std::time(nullptr);
  systemTime.message("now");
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
