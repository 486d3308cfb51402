// Tests of the application object: it runs the main window modally and returns once that window closes.
#include "gui/converter_app.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "gui/main_dialog.h"
#include "gui_test_support.h"

namespace {

// Runs the application object that the test process already has, since Qt allows only one at a
// time. The callback is set up before run, which blocks until the main window closes; it checks
// the window and clicks the quit button, and that lets run return.
TEST(ConverterApp, RunsTheMainWindowModallyUntilItCloses) {
  auto* app = dynamic_cast<ConverterApp*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  bool seen = false;
  whenShown<MainDialog>([&seen](MainDialog* dialog) {
    seen = true;
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    findControl<QPushButton>(*dialog, "quitButton")->click();
  });
  EXPECT_EQ(app->run(), 0);
  EXPECT_TRUE(seen);
  // A window that was merely hidden would still be listed here.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<MainDialog*>(widget), nullptr) << "the window outlived the run";
  }
}

TEST(ConverterApp, GivesNoNameOfItsOwn) {
  // Qt falls back to the executable's name when none is set.
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("converter_app_test"));
  EXPECT_FALSE(QApplication::windowIcon().isNull());
}

}  // namespace
