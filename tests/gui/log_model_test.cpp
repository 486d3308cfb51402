// Tests of the message list's model: newest line first, Windows-1252 display, the severity of each line, and what it tells a view.
#include "gui/log_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QStringList>
#include <string>

#include "gui_test_support.h"

namespace {

// An entry whose text ends with cell, logged at the tests' fixed time.
LogEntry column(const std::string& cell) {
  LogEntry entry = makeLogEntry(Message::ColumnNotFound, cell);
  // The fixed time is what lets the expected lines be built from logPrefix(); with the entry's own
  // time they would differ from run to run.
  entry.time = fixedLogTime();
  return entry;
}
// What the model should show for column(cell). It repeats the message's wording, so a change to
// that text has to be made here as well.
QString columnLine(const QString& cell) {
  return logPrefix() + QStringLiteral("The column '") + cell + QStringLiteral("' can not be found. Ignoring.");
}

// Reads the lines through index() and data() with the default display role, as a view does, so the
// order is the one on screen.
QStringList rows(const LogModel& model) {
  QStringList result;
  for (int row = 0; row < model.rowCount(); ++row) {
    result << model.data(model.index(row, 0)).toString();
  }
  return result;
}

// The cells go in as b, a, c and an empty one, in no sorted order, so a model that sorted by text
// or by the equal times would not give the expected reverse.
TEST(LogModel, ShowsTheNewestLineFirstWhateverTheirOrder) {
  LogModel model;
  // The tester listens to the model's signals and checks its consistency at each change. In Fatal
  // mode a broken rule aborts the program instead of failing one expectation.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  for (const char* cell : {"b", "a", "c", ""}) model.add(column(cell));
  EXPECT_EQ(rows(model),
            (QStringList{columnLine(""), columnLine("c"), columnLine("a"), columnLine("b")}));
  EXPECT_EQ(model.line(3), columnLine("b"));
  EXPECT_EQ(model.entry(3).texts[0], "b");
  // Four lines fill rows 0 to 3, so 4 is the first row past the end. Rows outside the range give
  // an empty text, not a crash.
  EXPECT_EQ(model.line(4), QString());
  EXPECT_EQ(model.line(-1), QString());
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
}

TEST(LogModel, AnnouncesEachLineAsANewRowZero) {
  LogModel model;
  model.add(column("old"));
  // Made after the first add, so the count covers the second line alone.
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  model.add(column("new"));
  ASSERT_EQ(inserted.count(), 1);
  // The arguments of rowsInserted are the parent, the first row and the last row; 0 and 0 mean one
  // row at the top.
  EXPECT_EQ(inserted[0][1].toInt(), 0);
  EXPECT_EQ(inserted[0][2].toInt(), 0);
}

TEST(LogModel, DecodesTheHandheldsBytes) {
  LogModel model;
  // In Windows-1252 E9 is é, 80 is € and 9C is œ. 81 has no character there and is expected as the
  // control character U+0081, which is C2 81 in UTF-8.
  model.add(column("\xE9t\xE9 \x80 \x9C \x81"));
  EXPECT_EQ(model.line(0), columnLine(QString::fromUtf8("été € œ \xC2\x81")));
}

// Marked by an icon and by what assistive technology reads, not by a colour;
// an information line's icon is a blank that keeps the texts in line.
TEST(LogModel, MarksWarningsAndErrorsButNotInformation) {
  LogModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Added in the order information, warning, error, they end up in rows 2, 1 and 0, which is why
  // the cases below count down.
  model.add(makeLogEntry(Message::CsvBottlesRead, 3));
  model.add(makeLogEntry(Message::RecordCutShort, Record{2}));
  model.add(makeLogEntry(Message::CsvEmpty));
  const struct {
    int row;
    Severity severity;
    const char* said;  // before the line, to assistive technology
  } cases[] = {{2, Severity::Information, ""},
               {1, Severity::Warning, "Warning: "},
               {0, Severity::Error, "Error: "}};
  QList<qint64> icons;
  for (const auto& c : cases) {
    const QModelIndex index = model.index(c.row);
    EXPECT_EQ(model.severity(c.row), c.severity) << c.row;
    const QVariant icon = model.data(index, Qt::DecorationRole);
    ASSERT_TRUE(icon.canConvert<QIcon>()) << c.row;
    const QImage shown = icon.value<QIcon>().pixmap(16, 16).toImage();
    ASSERT_FALSE(shown.isNull()) << c.row;
    // Stays true only if every pixel is fully transparent; a single visible one makes the icon
    // count as a mark.
    bool blank = true;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) blank = blank && qAlpha(shown.pixel(x, y)) == 0;
    }
    EXPECT_EQ(blank, c.severity == Severity::Information) << c.row;
    icons << icon.value<QIcon>().cacheKey();
    EXPECT_EQ(model.data(index, Qt::AccessibleTextRole).toString(),
              QString::fromLatin1(c.said) + model.line(c.row))
        << c.row;
  }
  // The keys were collected in the order of the cases, so 1 is the warning's and 2 the error's.
  EXPECT_NE(icons[1], icons[2]) << "a warning looks like an error";
}

TEST(LogModel, ClearEmptiesItAndStartsAfresh) {
  LogModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.add(column("one"));
  model.add(column("two"));
  // Watches from here on, so that the one reset counted is the one clear() makes.
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  model.clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(reset.count(), 1);
  model.add(column("three"));
  EXPECT_EQ(rows(model), QStringList{columnLine("three")});
}

// The row the list sizes every row by, as lines arrive above it.
TEST(LogModel, LongestRowFollowsTheLongestLine) {
  // The answer is a row, not a length, so it must move as lines arrive: the first line is at 0, a
  // shorter one pushes it to 1, and a longer one takes over at 0. After clear() a single "x" must
  // win, which shows that no old length is kept.
  LogModel model;
  EXPECT_EQ(model.longestRow(), -1);
  model.add(column("a long line"));
  EXPECT_EQ(model.longestRow(), 0);
  model.add(column("short"));
  EXPECT_EQ(model.longestRow(), 1);
  model.add(column("a longer line still"));
  EXPECT_EQ(model.longestRow(), 0);
  EXPECT_EQ(model.data(model.index(0), Qt::ToolTipRole).toString(),
            columnLine("a longer line still"));
  model.clear();
  EXPECT_EQ(model.longestRow(), -1);
  model.add(column("x"));
  EXPECT_EQ(model.longestRow(), 0);
}

}  // namespace
