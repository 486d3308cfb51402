// Tests of the message log: entries and their arguments, their English text and time prefix, newest-on-top order, clearing, one sink per log and the clock.
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Shows entries as a message list does: each new one at index 0.
class RecordingSink : public LogSink {
 public:
  // Both lists grow at the front and stay in step, so front() is the latest entry and its line.
  // The line is rendered here, at the moment the entry arrives.
  void add(const LogEntry& entry) override {
    entries.insert(entries.begin(), entry);
    lines.insert(lines.begin(), logLine(entry));
  }
  void clear() override {
    entries.clear();
    lines.clear();
    ++clears;
  }
  std::vector<LogEntry> entries;
  std::vector<std::string> lines;
  int clears = 0;
};

constexpr std::time_t kMidnight = 1699920000;  // 2023-11-14 00:00:00 UTC
// The clock handed to the log reads this variable, so a test moves time by changing it. SetUp()
// puts it back to 14:03:27 for each test.
std::time_t fixedNow = kMidnight;
std::time_t fixedClock() { return fixedNow; }

std::time_t at(int hour, int minute, int second) {
  return kMidnight + hour * 3600 + minute * 60 + second;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prefix is local time, so the zone is fixed to make kMidnight read 00:00:00 on every
    // machine. tzset() is needed because localtime_r() need not look at TZ again by itself.
    setenv("TZ", "UTC", 1);
    tzset();
    fixedNow = at(14, 3, 27);
  }
  // The sink must stay declared before the log, which is built on it.
  RecordingSink sink;
  Log log{sink, fixedClock};
};

TEST_F(LogTest, EntryHoldsItsKindSeverityRecordArgumentsAndTime) {
  const std::string cell = "12 bottles";
  // Numbers and texts are kept apart, each in argument order: the record's 7 and then -128 go to
  // numbers, the cell to texts. The record number is also held on its own.
  log.add(Message::QuantityDoesNotFit, cell, Record{7}, -128);
  ASSERT_EQ(sink.entries.size(), 1u);
  // This reference is good only until the next add, which inserts at the front of the vector; the
  // checks after that call front() again.
  const LogEntry& entry = sink.entries.front();
  EXPECT_EQ(entry.kind, Message::QuantityDoesNotFit);
  EXPECT_EQ(entry.severity, Severity::Warning);
  EXPECT_EQ(entry.record, 7);
  EXPECT_EQ(entry.time, at(14, 3, 27));
  EXPECT_EQ(entry.numbers[0], 7);
  EXPECT_EQ(entry.numbers[1], -128);
  EXPECT_EQ(entry.texts[0], cell);
  EXPECT_EQ(renderEnglish(entry),
            "The quantity '12 bottles' in the record #7 does not fit; -128 is stored");

  // A plain integer is no record number.
  log.add(Message::CsvBottlesRead, 37);
  EXPECT_EQ(sink.entries.front().record, 0);
  EXPECT_EQ(sink.entries.front().severity, Severity::Information);
  log.add(Message::OutputIsInput);
  EXPECT_EQ(sink.entries.front().severity, Severity::Error);
}

TEST_F(LogTest, TextIsThePatternFilledInOrder) {
  struct Case {
    LogEntry entry;
    std::string text;
  };
  // Longer than any fixed buffer a formatter might start with.
  const std::string longCell(1000, 'x');
  // The numbers reach from -32768 to 4294967295, which would turn into -1 if squeezed into a
  // signed 32-bit integer.
  const std::vector<Case> cases = {
      {makeLogEntry(Message::PdbStored), "OK, that's done."},
      {makeLogEntry(Message::WrongValueCount, size_t{3}, Record{12}, 18),
       "There is 3 values for the records #12 while waiting for 18"},
      {makeLogEntry(Message::WrongRecordCount, int16_t{-32768}),
       "The number of records (-32768) is not right."},
      {makeLogEntry(Message::WrongRecordOffset, Record{2}, uint32_t{4294967295u}),
       "The offset of the record #2 (4294967295) is not right."},
      // A text's own '%' stays as it is.
      {makeLogEntry(Message::ColumnNotFound, "Prix %d %s"),
       "The column 'Prix %d %s' can not be found. Ignoring."},
      {makeLogEntry(Message::ColumnNotFound, ""), "The column '' can not be found. Ignoring."},
      {makeLogEntry(Message::ColumnNotFound, longCell),
       "The column '" + longCell + "' can not be found. Ignoring."},
      // Windows-1252 bytes and a NUL go through untouched.
      {makeLogEntry(Message::DateNotValid, std::string_view("\xE9t\xE9\0x", 5), Record{1}),
       "The date '" + std::string("\xE9t\xE9\0x", 5) + "' in the record #1 is not a valid date"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(renderEnglish(c.entry), c.text);
    log.add(c.entry);
    EXPECT_EQ(sink.lines.front(), "14:03:27: " + c.text);
  }
}

TEST_F(LogTest, LineIsTheLocalTimePrefixThenTheText) {
  struct Case {
    std::time_t when;
    std::string line;
  };
  // Single digits show the padding with zeros, and the last two cases are the first and last
  // second of a day on a 24-hour clock.
  const std::vector<Case> cases = {
      {at(14, 3, 27), "14:03:27: OK, all right."},
      {at(9, 5, 7), "09:05:07: OK, all right."},
      {at(0, 0, 0), "00:00:00: OK, all right."},
      {at(23, 59, 59), "23:59:59: OK, all right."},
  };
  for (const Case& c : cases) {
    fixedNow = c.when;
    log.add(Message::CsvStored);
    ASSERT_FALSE(sink.lines.empty());
    EXPECT_EQ(sink.lines.front(), c.line);
  }
}

TEST_F(LogTest, EntryMadeEarlierTakesTheTimeItIsLogged) {
  // The entry is made at 14:03:27 and logged five seconds later, so its line must say 14:03:32:
  // add() sets the time, not makeLogEntry().
  const LogEntry waiting = makeLogEntry(Message::CsvRecordEmpty, Record{4});
  fixedNow += 5;
  log.add(waiting);
  EXPECT_EQ(sink.lines.front(), "14:03:32: The record #4 is empty. Ignoring.");
  EXPECT_EQ(sink.entries.front().record, 4);
}

TEST_F(LogTest, NewestLineIsOnTopWhateverTheAlphabet) {
  log.add(Message::RecordCutShort, Record{2});
  log.add(Message::RecordCutShort, Record{3});
  fixedNow += 1;
  log.add(Message::RecordCutShort, Record{1});
  // Sorting the lines from A to Z would give #2, #3, #1, the exact reverse of the order expected
  // here.
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:28: The record #1 is cut short",
                                                  "14:03:27: The record #3 is cut short",
                                                  "14:03:27: The record #2 is cut short"}));
}

TEST_F(LogTest, ClearEmptiesTheList) {
  log.add(Message::PdbStored);
  log.add(Message::PdbStored);
  log.clear();
  EXPECT_TRUE(sink.lines.empty());
  // One clear of two entries is one call to the sink, and the log goes on taking messages
  // afterwards.
  EXPECT_EQ(sink.clears, 1);
  log.add(Message::CsvStored);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:27: OK, all right."}));
}

TEST_F(LogTest, EachLogWritesOnlyToItsOwnSink) {
  RecordingSink other;
  Log otherLog(other, fixedClock);
  log.add(Message::PdbStored);
  otherLog.add(Message::CsvStored);
  // Clearing this log must leave the first one's line in place, which the counts of clears on both
  // sinks confirm.
  otherLog.clear();
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14:03:27: OK, that's done."}));
  EXPECT_EQ(sink.clears, 0);
  EXPECT_TRUE(other.lines.empty());
  EXPECT_EQ(other.clears, 1);
}

TEST_F(LogTest, WithoutFixedClockTheSystemTimeIsUsed) {
  Log systemTime(sink);
  const std::time_t before = std::time(nullptr);
  systemTime.add(Message::PdbStored);
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(sink.lines.size(), 1u);
  bool matched = false;
  // The clock may tick between the two readings, so the line may match any second from before to
  // after. With readings of 10:00:00 and 10:00:01, either prefix passes.
  for (std::time_t t = before; t <= after; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char expected[48];
    std::strftime(expected, sizeof expected, "%H:%M:%S: OK, that's done.", &local);
    matched = matched || sink.lines.front() == expected;
  }
  EXPECT_TRUE(matched) << sink.lines.front();
}

}  // namespace
