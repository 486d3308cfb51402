// Tests of the message list's selection, copies and saved file, driven by keys, clicks and its actions.
#include "gui/message_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include "gui_test_support.h"

namespace {

// Drives a message list over a plain string model with simulated keys, clicks and triggered
// actions, then reads the result from the clipboard or a saved file. The rows stand newest first;
// copies keep that order, while the saved file reverses it. Lambdas stand in for the file chooser
// and the failure report, so the save tests need nobody to answer a dialog.
class MessageListTest : public ::testing::Test {
 protected:
  MessageListTest() {
    list.setModel(&lines);
    list.resize(400, 300);
    // The list is sized and shown so that its rows have real rectangles to click.
    list.show();
    list.setFocus();
    // The clipboard belongs to the whole application, so text from an earlier test could otherwise
    // pass for a fresh copy.
    QApplication::clipboard()->clear();
  }

  void setLines(int count) {
    QStringList texts;
    // Shown newest first, as the log is.
    for (int i = count; i > 0; --i) texts << QStringLiteral("line %1").arg(i);
    lines.setStringList(texts);
  }

  // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
  // itself. The row has to be within the visible part.
  void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect rectangle = list.visualRect(lines.index(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rectangle.center());
  }

  // Declared before the list, so it is destroyed after it and the view never outlives its model.
  QStringListModel lines;
  MessageList list;
};

TEST_F(MessageListTest, CtrlACtrlCCopiesEveryLineOfALongLogInItsOrder) {
  setLines(10926);
  QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
  // Every line ends with a newline, so splitting 10926 lines leaves one empty piece at the end, at
  // index 10926.
  ASSERT_EQ(copied.size(), 10927);
  EXPECT_EQ(copied.first(), QStringLiteral("line 10926"));
  EXPECT_EQ(copied[10925], QStringLiteral("line 1"));
  EXPECT_EQ(copied.last(), QString());
}

TEST_F(MessageListTest, ShiftClickAndCtrlClickSelectSeveralLinesThatCtrlCCopiesTopToBottom) {
  setLines(6);
  click(1);
  click(3, Qt::ShiftModifier);
  click(5, Qt::ControlModifier);
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line 5\nline 4\nline 3\nline 1\n"));
}

TEST_F(MessageListTest, TheContextMenuCopiesAllAndSavesOldestFirst) {
  setLines(3);
  QStringList menu;
  for (const QAction* action : list.actions()) menu << action->text();
  EXPECT_EQ(menu, (QStringList{"&Copy", "Copy &all", "&Save messages as…"}));
  EXPECT_EQ(list.contextMenuPolicy(), Qt::ActionsContextMenu);

  // Selects one row only, so three copied lines show that "Copy all" ignores the selection.
  click(0);
  findControl<QAction>(list, "copyAllMessagesAction")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line 3\nline 2\nline 1\n"));

  const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("messages.txt"));
  list.setSaveChooser([&path](QWidget*) { return path; });
  findControl<QAction>(list, "saveMessagesAction")->trigger();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("line 1\nline 2\nline 3\n"));
}

TEST_F(MessageListTest, CancelSavesNothingAndAFailureIsToldWithTheFileAndTheReason) {
  setLines(2);
  QString told;
  list.setFailurePresenter([&told](QWidget*, const QString& text) { told = text; });
  // An empty path means the user cancelled: saveAs returns false and reports no failure.
  list.setSaveChooser([](QWidget*) { return QString(); });
  EXPECT_FALSE(list.saveAs());
  EXPECT_EQ(told, QString());

  const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("no such folder/messages.txt"));
  list.setSaveChooser([&path](QWidget*) { return path; });
  EXPECT_FALSE(list.saveAs());
  EXPECT_TRUE(told.startsWith(QStringLiteral("The messages could not be saved in ") + path + ": "))
      << told.toStdString();
  // The reason's wording is left open; the text only has to be longer than its fixed parts and the
  // path, so a reason must follow.
  EXPECT_GT(told.size(), QStringLiteral("The messages could not be saved in : ").size() + path.size());
}

}  // namespace
