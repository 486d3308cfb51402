// Tests of the message list's model: newest line first, Windows-1252 display, and what it tells a view.
#include "gui/log_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>

namespace {

// Reads a LogModel as a view would, by index and role, and compares the rows from top to bottom.
// The tests insert lines and check the resulting order, the signals sent and the row reported as
// longest. Two of them also attach Qt's model tester, which aborts the run if the model's signals
// and contents disagree.
QStringList rows(const LogModel& model) {
  QStringList result;
  for (int row = 0; row < model.rowCount(); ++row) {
    result << model.data(model.index(row, 0)).toString();
  }
  return result;
}

TEST(LogModel, ShowsTheNewestLineFirstWhateverTheirOrder) {
  LogModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Each insertion pushes the earlier lines down, so b, inserted first, ends in row 3. The empty
  // line takes a row like any other.
  for (const char* line : {"b", "a", "c", ""}) model.insertLineAtTop(line);
  EXPECT_EQ(rows(model), (QStringList{"", "c", "a", "b"}));
  EXPECT_EQ(model.line(3), QStringLiteral("b"));
  EXPECT_EQ(model.line(4), QString());
  EXPECT_EQ(model.line(-1), QString());
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
}

TEST(LogModel, AnnouncesEachLineAsANewRowZero) {
  LogModel model;
  model.insertLineAtTop("old");
  // Attached after the first line, so it counts only the second insertion.
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  model.insertLineAtTop("new");
  ASSERT_EQ(inserted.count(), 1);
  // Arguments 1 and 2 of rowsInserted are the first and last new row; argument 0 is the parent.
  EXPECT_EQ(inserted[0][1].toInt(), 0);
  EXPECT_EQ(inserted[0][2].toInt(), 0);
}

TEST(LogModel, DecodesTheHandheldsBytes) {
  LogModel model;
  model.insertLineAtTop("\xE9t\xE9 \x80 \x9C \x81");
  // Byte 0x81 has no glyph and becomes U+0081, written here as its UTF-8 bytes C2 81.
  EXPECT_EQ(model.line(0), QString::fromUtf8("été € œ \xC2\x81"));
}

TEST(LogModel, ClearEmptiesItAndStartsAfresh) {
  LogModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.insertLineAtTop("one");
  model.insertLineAtTop("two");
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  model.clearLines();
  EXPECT_EQ(model.rowCount(), 0);
  // Clearing is announced as one reset, however many lines there were.
  EXPECT_EQ(reset.count(), 1);
  model.insertLineAtTop("three");
  EXPECT_EQ(rows(model), QStringList{"three"});
}

// The row the list sizes every row by, as lines arrive above it.
TEST(LogModel, LongestRowFollowsTheLongestLine) {
  LogModel model;
  EXPECT_EQ(model.longestRow(), -1);
  model.insertLineAtTop("a long line");
  EXPECT_EQ(model.longestRow(), 0);
  model.insertLineAtTop("short");
  // The longest line has not changed, but the new one above it moved it from row 0 to row 1.
  EXPECT_EQ(model.longestRow(), 1);
  model.insertLineAtTop("a longer line still");
  EXPECT_EQ(model.longestRow(), 0);
  EXPECT_EQ(model.data(model.index(0), Qt::ToolTipRole).toString(),
            QStringLiteral("a longer line still"));
  model.clearLines();
  EXPECT_EQ(model.longestRow(), -1);
  // One character is enough to be the longest now, so the length from before the clearing must be
  // forgotten.
  model.insertLineAtTop("x");
  EXPECT_EQ(model.longestRow(), 0);
}

}  // namespace
