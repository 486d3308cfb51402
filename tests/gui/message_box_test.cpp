// Tests of the message box: title from the program file, one OK button, modal over its owner.
#include "gui/message_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "gui/log_model.h"
#include "gui/main_dialog.h"
#include "gui_test_support.h"

namespace {

// Checks the dialogs from inside, while they are open. Each box holds up the call that opens it,
// so a test first hands whenShown a callback, then makes the call. The callback inspects the box
// and presses a button or key, which closes it and lets the call go on. What it saw comes back
// through captured locals that the test checks afterwards.
void expectTheBox(QMessageBox* box, QWidget* owner, bool& seen) {
  seen = true;
  EXPECT_EQ(box->windowTitle(), QStringLiteral("message_box_test"));
  EXPECT_EQ(box->text(), QStringLiteral("Can't open the CSV file"));
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->parentWidget(), owner);
  EXPECT_EQ(QApplication::activeModalWidget(), box);
  box->button(QMessageBox::Ok)->click();
}

TEST(MessageBox, TitleIsTheProgramFilesName) {
  EXPECT_EQ(applicationTitle(), QStringLiteral("message_box_test"));
}

TEST(MessageBox, ShowsTheTextWithOneOkButtonModally) {
  QWidget owner;
  owner.show();
  bool seen = false;
  whenShown<QMessageBox>([&](QMessageBox* box) { expectTheBox(box, &owner, seen); });
  showMessageBox(&owner, QStringLiteral("Can't open the CSV file"));
  // Without this check the test would pass if no box appeared, as the expectations in the callback
  // would never run.
  EXPECT_TRUE(seen);
}

TEST(MessageBox, IsWhatTheWindowShowsForAnUnopenableCsvFile) {
  MainDialog window;
  window.show();
  // The folder doesn't exist, so opening the CSV file fails whatever the machine holds.
  findControl<QLineEdit>(window, "csvPathEdit")->setText(QStringLiteral("/no/such/folder/x.csv"));
  findControl<QLineEdit>(window, "pdbPathEdit")->setText(QStringLiteral("/no/such/folder/x.pdb"));
  bool seen = false;
  whenShown<QMessageBox>([&](QMessageBox* box) { expectTheBox(box, &window, seen); });
  // The work can outlast the click, so the loop below handles events until busy() is false; only
  // then are the box and its log row checked.
  findControl<QPushButton>(window, "csvToPdbButton")->click();
  while (window.busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(seen);
  // Behind the box, the line with the file's name and the reason.
  EXPECT_EQ(window.messages().rowCount(), 1);
}

TEST(ReplaceQuestion, AsksItsQuestionAndKeepsTheFileUnlessReplaceIsChosen) {
  QWidget owner;
  owner.show();
  const QString question = QStringLiteral("cellar.csv already exists. Replace it?");
  struct Case {
    const char* label;
    // Has to close the box, or askToReplace would not return.
    std::function<void(QMessageBox*)> answer;
    bool replaced;
  } const cases[] = {
      {"Replace", [](QMessageBox* box) { findControl<QPushButton>(*box, "replaceButton")->click(); },
       true},
      {"Cancel", [](QMessageBox* box) { findControl<QPushButton>(*box, "cancelButton")->click(); },
       false},
      {"Enter, on the default button", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
       false},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
  };
  for (const Case& c : cases) {
    QString text;
    // Registered anew in each round, since each case opens a box of its own.
    whenShown<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      EXPECT_EQ(box->windowTitle(), QStringLiteral("message_box_test")) << c.label;
      EXPECT_EQ(box->parentWidget(), &owner) << c.label;
      EXPECT_EQ(box->buttons().size(), 2) << c.label;
      c.answer(box);
    });
    EXPECT_EQ(askToReplace(&owner, question), c.replaced) << c.label;
    // The text stays empty if the callback never ran, so this also proves that the box was shown.
    EXPECT_EQ(text, question) << c.label;
  }
}

}  // namespace
