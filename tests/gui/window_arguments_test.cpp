// Tests of the window's command line: files sorted into the two fields by content, --help and --version without a display.
#include "gui/window_arguments.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "gui/converter_app.h"
#include "gui/main_dialog.h"
#include "gui_test_support.h"

namespace {

// Follows command-line arguments from sorting to the open window. Files of known content are
// written to a temporary folder, readWindowArguments assigns them to the PDB or CSV field, and
// ConverterApp then opens a dialog whose fields are read back. The last test starts the built
// program as a separate process and checks its exit code and output with no display to connect to.
QByteArray sampleDatabase() {
  QFile file(QStringLiteral(TEST_DATA_DIR "/../../examples/cellar.pdb"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

class WindowArgumentsTest : public ::testing::Test {
 protected:
  // The QFile closes when it goes out of scope, so the bytes are on disk before the caller uses
  // the returned path.
  QString put(const char* name, const QByteArray& bytes) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Builds the path without creating anything, so it also serves for files that must not exist,
  // such as new.PDB.
  QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  QTemporaryDir folder;
};

TEST_F(WindowArgumentsTest, EachFileGoesToTheFieldOfItsKind) {
  const QByteArray pdb = sampleDatabase();
  put("cellar.pdb", pdb);
  // Database bytes under a .csv name: the content has to win over the extension.
  put("database.csv", pdb);
  put("cellar.csv", "Quantite,Millesime\r\n6,1998\r\n");
  put("sheet.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(80, '\0'));
  // Zero bytes match neither kind, which leaves the extension to decide.
  put("damaged.pdb", QByteArray(78, '\0'));
  struct Case {
    const char* label;
    QStringList files;
    QString pdb;
    QString csv;
    // Files whose field was already taken. With cellar.csv, sheet.xlsx and cellar.pdb, the first
    // fills the CSV field, the second is left over, and the third still gets the PDB field.
    QStringList unused;
  } const cases[] = {
      {"a database and a CSV file", {path("cellar.csv"), path("cellar.pdb")}, path("cellar.pdb"),
       path("cellar.csv"), {}},
      {"a database named .csv", {path("database.csv")}, path("database.csv"), QString(), {}},
      {"a spreadsheet", {path("sheet.xlsx")}, QString(), path("sheet.xlsx"), {}},
      {"neither, by its extension", {path("damaged.pdb")}, path("damaged.pdb"), QString(), {}},
      {"outputs to be, by their extension", {path("new.PDB"), path("new.txt")}, path("new.PDB"),
       path("new.txt"), {}},
      {"the first of a kind", {path("cellar.csv"), path("sheet.xlsx"), path("cellar.pdb")},
       path("cellar.pdb"), path("cellar.csv"), {path("sheet.xlsx")}},
  };
  for (const Case& c : cases) {
    const WindowArguments arguments = readWindowArguments(c.files);
    EXPECT_EQ(arguments.pdbPath, c.pdb) << c.label;
    EXPECT_EQ(arguments.csvPath, c.csv) << c.label;
    EXPECT_EQ(arguments.unused, c.unused) << c.label;
    EXPECT_EQ(arguments.unknownOption, QString()) << c.label;
  }
}

TEST_F(WindowArgumentsTest, RelativePathsAreMadeWholeAndAnUnknownOptionIsKept) {
  const QString here = QDir::currentPath();
  // The current folder is shared by the whole process, so it is put back right after the call,
  // before the temporary folder is removed.
  QDir::setCurrent(folder.path());
  // "-x" is kept as the unknown option. After "--" a leading dash no longer marks an option, so
  // "-cellar.csv" is a file; it doesn't exist, and its extension sends it to the CSV field.
  const WindowArguments arguments =
      readWindowArguments({QStringLiteral("-x"), QStringLiteral("--"), QStringLiteral("-cellar.csv")});
  QDir::setCurrent(here);
  EXPECT_EQ(arguments.unknownOption, QStringLiteral("-x"));
  EXPECT_EQ(arguments.csvPath, path("-cellar.csv"));
}

TEST_F(WindowArgumentsTest, TheWindowOpensWithTheFilesInItsFields) {
  NoRememberedPaths firstRun;
  put("cellar.pdb", sampleDatabase());
  const WindowArguments arguments = readWindowArguments({path("cellar.pdb")});
  QString shownPdb;
  // Starts with a value the field won't hold, so the empty string expected below proves that the
  // callback read it.
  QString shownCsv = QStringLiteral("unset");
  whenShown<MainDialog>([&](MainDialog* dialog) {
    shownPdb = findControl<QLineEdit>(*dialog, "pdbPathEdit")->text();
    shownCsv = findControl<QLineEdit>(*dialog, "csvPathEdit")->text();
    // Closes the dialog, which lets run() return.
    dialog->reject();
  });
  // The test program's own application object has to be a ConverterApp; the assertion stops the
  // test before a null pointer is used.
  auto* app = dynamic_cast<ConverterApp*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  app->run(arguments);
  EXPECT_EQ(shownPdb, path("cellar.pdb"));
  EXPECT_EQ(shownCsv, QString());
}

TEST(WindowProgram, HelpVersionAndAnUnknownOptionAnswerWithoutADisplay) {
  struct Case {
    const char* argument;
    const char* start;
    int status;
    // Chooses which stream is read: standard error for the unknown option, standard output for the
    // others.
    bool onError;
  } const cases[] = {
      {"--help", "Usage: csv2vinorel [FILE...]\n", 0, false},
      {"--version", "Csv2Vinorel Version 1.3\nCopyright (c) 2027 The Csv2Vinorel developers.\n", 0, false},
      {"--bogus", "csv2vinorel: unknown option '--bogus'\nTry 'csv2vinorel --help'", 2, true},
  };
  for (const Case& c : cases) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed from the child's environment only. QT_QPA_PLATFORM goes too, since a setting such as
    // offscreen would let a window open without a display and hide the mistake.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(name));
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TEST_BIN_DIR "/csv2vinorel"), {QString::fromLatin1(c.argument)});
    // A program that tried to open its window might never end, so the wait is limited to ten
    // seconds; the exit code means nothing before then.
    ASSERT_TRUE(program.waitForFinished(10000)) << c.argument;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.argument;
    EXPECT_EQ(program.exitCode(), c.status) << c.argument;
    const QByteArray told = c.onError ? program.readAllStandardError() : program.readAllStandardOutput();
    // Only the start is compared, so the rest of the help text can change without touching this
    // test.
    EXPECT_TRUE(told.startsWith(c.start)) << c.argument << ": " << told.toStdString();
  }
}

}  // namespace
