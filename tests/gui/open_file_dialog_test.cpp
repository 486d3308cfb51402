// Tests of the Browse dialog: its options, OK with a new file name, Cancel, and its use by the window.
#include "gui/open_file_dialog.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "gui/main_dialog.h"
#include "gui_test_support.h"

namespace {

TEST(OpenFileDialog, OpensWithNoFilterNoNameAndAcceptsANewFile) {
  const std::unique_ptr<QFileDialog> dialog = makeOpenFileDialog(nullptr);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(dialog->defaultSuffix(), QString());
  EXPECT_TRUE(dialog->selectedNameFilter().isEmpty() ||
              dialog->selectedNameFilter() == dialog->nameFilters().value(0));
  EXPECT_LE(dialog->nameFilters().size(), 1);
  EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly));
}

TEST(OpenFileDialog, OkGivesTheFullPathOfAFileThatNeedNotExist) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString wanted = folder.filePath(QStringLiteral("new cellar.pdb"));
  QWidget owner;
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_TRUE(dialog->isModal());
    dialog->setDirectory(folder.path());
    dialog->selectFile(QStringLiteral("new cellar.pdb"));
    static_cast<QDialog*>(dialog)->accept();  // public in QDialog
  });
  EXPECT_EQ(chooseFileInDialog(&owner), wanted);
}

TEST(OpenFileDialog, CancelGivesTheEmptyText) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(folder.path());
    dialog->selectFile(QStringLiteral("typed.pdb"));
    dialog->reject();
  });
  EXPECT_EQ(chooseFileInDialog(nullptr), QString());
}

TEST(OpenFileDialog, IsWhatTheWindowsBrowseButtonsRun) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  MainDialog window;
  window.show();
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->parentWidget(), &window);
    dialog->setDirectory(folder.path());
    dialog->selectFile(QStringLiteral("cellar.txt"));
    static_cast<QDialog*>(dialog)->accept();  // public in QDialog
  });
  findControl<QPushButton>(window, "csvBrowseButton")->click();
  EXPECT_EQ(findControl<QLineEdit>(window, "csvPathEdit")->text(),
            folder.filePath(QStringLiteral("cellar.txt")));
}

}  // namespace
