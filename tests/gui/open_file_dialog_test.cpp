// Tests of the Browse dialog: its options, OK with a new file name, Cancel, and its use by the window.
#include "gui/open_file_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "gui/main_dialog.h"
#include "gui_test_support.h"

namespace {

// Tests the file dialog in two ways: built by makeOpenFileDialog and inspected without being
// shown, or run modally by chooseFileInDialog or a Browse button. For the modal runs a callback
// registered beforehand sets the folder and name, then accepts or rejects, and the blocking call
// returns the path. The requests built here differ only in their folder, and each test works in a
// temporary one.
PathRequest pdbRequest(const QString& folder) {
  return {QStringLiteral("PDB file"),
          {QStringLiteral("Palm databases (*.pdb)"), QStringLiteral("All files (*)")},
          folder};
}

TEST(OpenFileDialog, OpensWithTheRequestsTitleFiltersAndFolderAndAcceptsANewFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::unique_ptr<QFileDialog> dialog = makeOpenFileDialog(nullptr, pdbRequest(folder.path()));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("PDB file"));
  // The filters don't depend on the folder, so a request with an empty folder serves for the
  // comparison.
  EXPECT_EQ(dialog->nameFilters(), pdbRequest(QString()).filters);
  EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Palm databases (*.pdb)"));
  EXPECT_EQ(dialog->directory(), QDir(folder.path()));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
  // AnyFile is what lets OK accept a name that doesn't exist yet.
  EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(dialog->defaultSuffix(), QString());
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
    // The call is virtual, so going through the base class still runs QFileDialog's own accept.
    static_cast<QDialog*>(dialog)->accept();  // public in QDialog
  });
  EXPECT_EQ(chooseFileInDialog(&owner, pdbRequest(folder.path())), wanted);
}

TEST(OpenFileDialog, CancelGivesTheEmptyText) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(folder.path());
    // A name is selected before rejecting, so the empty result comes from Cancel and not from an
    // empty selection.
    dialog->selectFile(QStringLiteral("typed.pdb"));
    dialog->reject();
  });
  EXPECT_EQ(chooseFileInDialog(nullptr, pdbRequest(folder.path())), QString());
}

TEST(OpenFileDialog, IsWhatTheWindowsBrowseButtonsRun) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Declared before the window, so it exists while the window is built and is destroyed after it.
  NoRememberedPaths firstRun;
  MainDialog window;
  window.show();
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("CSV file"));
    dialog->setDirectory(folder.path());
    dialog->selectFile(QStringLiteral("cellar.txt"));
    static_cast<QDialog*>(dialog)->accept();  // public in QDialog
  });
  findControl<QPushButton>(window, "csvBrowseButton")->click();
  EXPECT_EQ(findControl<QLineEdit>(window, "csvPathEdit")->text(),
            folder.filePath(QStringLiteral("cellar.txt")));
}

}  // namespace
