// Tests of the main window's wiring, driven through its controls, menus and keys: a conversion off its thread, the box,
// the question, the keys, closing, drops and the remembered paths. The rules behind them are the model's (tests/app).
#include "gui/main_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QScrollBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <thread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/about_dialog.h"
#include "gui/log_model.h"
#include "gui/qt_text.h"
#include "gui_test_support.h"

namespace {

// The sample has one fault of each kind the tests count on. The column Annee is not known and is
// ignored, which leaves three fields; the row "1,Pomerol" has two cells and is left out, while the
// rows with three cells come through. So two bottles are read. The byte E2 is â in Windows-1252
// and is not valid UTF-8 before a t.
constexpr char kFrenchCsv[] =
    "Quantite,Appelation,Millesime,Annee\r\n"
    "2,Margaux,1998\r\n"
    "1,Pomerol\r\n"
    "6,Ch\xE2teauneuf,2015\r\n";

// The message list from top to bottom, newest first, with the time prefix on each line.
QStringList lines(const MainDialog& dialog) {
  QStringList result;
  for (int row = 0; row < dialog.messages().rowCount(); ++row) {
    result << dialog.messages().line(row);
  }
  return result;
}

// Puts the fixed time's prefix before each expected message, to compare with lines().
QStringList withPrefix(const QStringList& messages) {
  QStringList result;
  for (const QString& message : messages) result << logPrefix() + message;
  return result;
}

class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion in SetUp keeps the test's body from running, so no test works without its
    // folder.
    ASSERT_TRUE(folder.isValid());
    // chosenPath is read when the window asks, so a test may change it between two presses. Empty,
    // as it starts, it stands for a cancelled file dialog.
    dialog.setPathChooser([this](QWidget* owner, const PathRequest& request) {
      chooserOwners.push_back(owner);
      requests.push_back(request);
      return chosenPath;
    });
    dialog.setMessagePresenter([this](QWidget* owner, const QString& message, bool warning) {
      presented << message;
      warnings.push_back(warning);
      presenterOwner = owner;
    });
    // Reports success without starting any program; the test checks the path and the format that
    // were passed.
    dialog.setFileOpener([this](const QString& file, CellarFormat format) {
      opened << file;
      openedFormats.push_back(format);
      return true;
    });
    // The answer is the replace flag at the time of the question. It starts as true, so tests that
    // are not about replacing are not held up by it.
    dialog.setReplaceAsker([this](QWidget* owner, const QString& question) {
      EXPECT_EQ(owner, &dialog);
      askedToReplace << question;
      return replace;
    });
    dialog.show();
  }

  QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  // An assertion that fails here leaves this helper, not the calling test, which goes on with the
  // failure recorded.
  void write(const char* name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // The text for a missing file sets it apart from an empty one, so a comparison fails with a
  // readable reason.
  QByteArray read(const char* name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  // A missing control is recorded as a failure but comes back as null, and the callers below use
  // the pointer without a check.
  template <typename T>
  T* control(const char* name) const {
    return findControl<T>(dialog, name);
  }
  QLineEdit* pdbEdit() const { return control<QLineEdit>("pdbPathEdit"); }
  QLineEdit* csvEdit() const { return control<QLineEdit>("csvPathEdit"); }
  QString label() const { return control<QLabel>("languageLabel")->text(); }
  // Presses it and waits for the run it starts, if any, to end.
  void press(const char* button) const {
    // click() returns while a run may still be going on another thread; waiting here lets the
    // tests check files and messages on the next line.
    control<QPushButton>(button)->click();
    waitForTheRun();
  }
  // The events have to be processed while waiting, because timers and the window's own updates run
  // on this thread. After 20 seconds the wait gives up and the test fails instead of hanging.
  void waitForTheRun() const {
    QElapsedTimer waited;
    waited.start();
    while (dialog.busy() && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(dialog.busy()) << "the run did not end";
  }
  void trigger(const char* action) const { control<QAction>(action)->trigger(); }

  // The order of these members matters: they are built from top to bottom. The remembered paths
  // must be emptied before the window is built and reads them, and runner must exist before the
  // window that refers to it.
  QTemporaryDir folder;
  NoRememberedPaths noPaths;
  // convertFiles, unless a test puts a stand-in.
  ConversionWorker::Runner runner;
  MainDialog dialog{nullptr, fixedLogTime,
                    [this](const ConversionRequest& request, Log& log, const ShowMessage& show) {
                      return runner ? runner(request, log, show) : convertFiles(request, log, show);
                    }};
  QString chosenPath;
  std::vector<QWidget*> chooserOwners;
  std::vector<PathRequest> requests;
  QStringList opened;
  std::vector<CellarFormat> openedFormats;
  QStringList presented;
  std::vector<bool> warnings;
  QWidget* presenterOwner = nullptr;
  QStringList askedToReplace;
  bool replace = true;
};

TEST_F(MainDialogTest, FirstRunStartsEmptyWithTheFocusOnThePdbFieldAndNoDefaultButton) {
  // Qt names a focus widget only for an active window, so the focus cannot be checked before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(pdbEdit()->text(), QString());
  EXPECT_EQ(csvEdit()->text(), QString());
  EXPECT_EQ(label(), QStringLiteral("French"));
  EXPECT_EQ(control<QListView>("messageList")->model(), &dialog.messages());
  EXPECT_EQ(QApplication::focusWidget(), pdbEdit());
  // With a default button, Enter in a path field would press it and could start a run.
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
  }
}

// The letter after '&' of a control's text, lower case; 0 when it has none.
QChar accessKeyOf(const QString& text) {
  // For "Op&en the CSV file" the '&' is at 2 and the result is 'e'. A text without '&', or with it
  // as the last character, gives a null character, which the test below refuses.
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

// Menus, buttons and group titles share one set of Alt keys, so their letters are gathered in one
// list and each must occur there once. A new control with an access key belongs in the lists of
// names here, or a clash goes unnoticed.
TEST_F(MainDialogTest, EveryButtonAndFieldHasItsOwnAccessKeyAndTheBrowseButtonsSayTheirField) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QList<QChar> keys;
  for (QAction* entry : control<QMenuBar>("menuBar")->actions()) keys << accessKeyOf(entry->text());
  for (const char* name : {"quitButton", "pdbBrowseButton", "csvBrowseButton", "csvToPdbButton",
                           "pdbToCsvButton", "openButton"}) {
    // "openButton" changes its text after a run; the letter checked is that of its first text.
    keys << accessKeyOf(control<QPushButton>(name)->text());
  }
  for (const char* name : {"pdbGroup", "csvGroup"}) keys << accessKeyOf(control<QGroupBox>(name)->title());
  for (const QChar key : keys) {
    EXPECT_FALSE(key.isNull());
    // Two controls with the same letter would give 2 here, and Alt with that letter would no
    // longer reach one of them directly.
    EXPECT_EQ(keys.count(key), 1) << QString(key).toStdString();
  }
  EXPECT_EQ(control<QPushButton>("pdbBrowseButton")->accessibleName(), QStringLiteral("Browse for the PDB file"));
  EXPECT_EQ(control<QPushButton>("csvBrowseButton")->accessibleName(), QStringLiteral("Browse for the CSV file"));
  for (const char* choice : {"frenchAction", "englishAction"}) {
    EXPECT_EQ(control<QAction>(choice)->toolTip(), QStringLiteral("Language of the CSV header"));
  }
  EXPECT_EQ(control<QLabel>("languageLabel")->accessibleDescription(), QStringLiteral("Language of the CSV header"));

  // Alt and the letter press the button (as if clicked, a moment later), or
  // go to the group's field.
  QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
  // The press comes from the event loop a moment after the key, so without this wait the request
  // would not be there yet.
  QTest::qWait(300);
  QTest::keyClick(&dialog, Qt::Key_B, Qt::AltModifier);
  QTest::qWait(300);
  // The order of the requests shows which letter belongs to which button: R asked for the CSV file
  // and B for the PDB file. chosenPath is empty, so both count as cancelled and the fields stay
  // empty.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].title, QStringLiteral("CSV file"));
  EXPECT_EQ(requests[1].title, QStringLiteral("PDB file"));
  // For a group's letter the focus moves during the key press itself, so these checks need no
  // wait.
  QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), csvEdit());
  QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), pdbEdit());
  int runs = 0;
  // Counts runs without touching a file, so "in.csv" need not exist. The count is raised on the
  // run's thread and read after the run has ended.
  runner = [&](const ConversionRequest&, Log&, const ShowMessage&) {
    ++runs;
    return ConversionResult();
  };
  csvEdit()->setText(QStringLiteral("in.csv"));
  QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
  // Both waits are needed: until the delayed click has come the window is not busy, and
  // waitForTheRun() would return at once.
  QTest::qWait(300);
  waitForTheRun();
  EXPECT_EQ(runs, 1);
  // In a path field a letter is a letter.
  QTest::keyClick(pdbEdit(), Qt::Key_B);
  EXPECT_EQ(pdbEdit()->text(), QStringLiteral("b"));
  // Still the two requests from above: without Alt the letter went into the field and pressed no
  // button.
  EXPECT_EQ(requests.size(), 2u);
}

// Changes the language, browses for the other file and changes the language back; the PDB path
// must be the typed one throughout, and the CSV path the one chosen last.
TEST_F(MainDialogTest, TypedPathsSurviveTheLanguageChoiceAndTheOtherBrowse) {
  pdbEdit()->setText(QStringLiteral("/data/typed.pdb"));
  csvEdit()->setText(QStringLiteral("/data/typed.csv"));
  trigger("englishAction");
  EXPECT_EQ(label(), QStringLiteral("English"));
  EXPECT_TRUE(control<QAction>("englishAction")->isChecked());
  chosenPath = QStringLiteral("/data/chosen.csv");
  press("csvBrowseButton");
  trigger("frenchAction");
  EXPECT_EQ(label(), QStringLiteral("French"));
  EXPECT_EQ(pdbEdit()->text(), QStringLiteral("/data/typed.pdb"));
  EXPECT_EQ(csvEdit()->text(), QStringLiteral("/data/chosen.csv"));
  // The request is what a run would be given, so this also shows that typed text reaches the model
  // and not just the field.
  const ConversionRequest request = dialog.model().request(Direction::CsvToPdb);
  EXPECT_EQ(request.outputPath, "/data/typed.pdb");
  EXPECT_EQ(request.language, French);
}

TEST_F(MainDialogTest, ARunThatDidNotTakeAllOfItsInputEndsWithAWarningBox) {
  write("cellar.csv", kFrenchCsv);  // its row "1,Pomerol" lacks a cell
  write("whole.csv", "Quantite,Appelation\r\n2,Margaux\r\n");
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  // No cellar.pdb exists yet, so this run writes it without asking first.
  press("csvToPdbButton");
  ASSERT_TRUE(QFile::exists(path("cellar.pdb")));
  // The box counts the row left out but says nothing of the ignored column Annee, which appears in
  // the messages alone.
  EXPECT_EQ(presented, QStringList{QStringLiteral("Written, but not everything came through as it stood:\n"
                                                  "Rows left out: 1\nSee the messages.")});
  EXPECT_EQ(warnings, std::vector<bool>{true});
  EXPECT_EQ(presenterOwner, &dialog);

  // The texts are cleared but the warnings are not, which is why the last check looks at
  // warnings.back().
  presented.clear();
  csvEdit()->setText(path("whole.csv"));
  press("csvToPdbButton");
  // A run that took its whole input ends with status 0 and without a box.
  EXPECT_EQ(dialog.lastResult().exitStatus(), 0);
  EXPECT_TRUE(presented.isEmpty());

  // The one message a run shows in a box, without a warning's icon.
  csvEdit()->setText(path("missing.csv"));
  press("csvToPdbButton");
  EXPECT_EQ(presented, QStringList{QStringLiteral("Can't open the CSV file")});
  EXPECT_EQ(warnings.back(), false);
}

// The edit a user made in a spreadsheet since the window wrote the file is
// not lost without a question.
TEST_F(MainDialogTest, AFileIsReplacedWithoutAQuestionOnlyWhileItIsAsThisWindowWroteIt) {
  write("cellar.csv", kFrenchCsv);
  // A file the window did not write, so the first run must ask.
  write("cellar.pdb", "the user's own database");
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  replace = false;
  press("csvToPdbButton");
  EXPECT_EQ(askedToReplace, QStringList{QStringLiteral("cellar.pdb already exists. Replace it?")});
  // After a "no" the file keeps its bytes and the message list stays empty: the question comes
  // before the run has logged anything.
  EXPECT_EQ(read("cellar.pdb"), QByteArray("the user's own database"));
  EXPECT_EQ(dialog.messages().rowCount(), 0);

  replace = true;
  // The refusal is not remembered: the same press asks again, which makes two questions so far.
  press("csvToPdbButton");
  // A Palm database begins with its name, so this tells the new file from the user's text.
  EXPECT_TRUE(read("cellar.pdb").startsWith("vinorelBottlesDB"));
  csvEdit()->setText(path("out.csv"));
  press("pdbToCsvButton");
  // Still two: out.csv did not exist, so there was nothing to ask about.
  EXPECT_EQ(askedToReplace.size(), 2);
  press("pdbToCsvButton");
  EXPECT_EQ(askedToReplace.size(), 2) << "as the window wrote it";

  // Edited elsewhere, the window still open.
  write("out.csv", read("out.csv") + "\"2\",\"added by hand\"\r\n");
  // The added line makes the file differ from what the window wrote, so the third question comes.
  // With "no" as the answer, the added line must still be there.
  replace = false;
  press("pdbToCsvButton");
  EXPECT_EQ(askedToReplace.size(), 3);
  EXPECT_TRUE(read("out.csv").contains("added by hand"));
}

// The button belongs to the last PDB to CSV run: off at first, still off after a run the other
// way, on after a file was written, and off again after a run that failed.
TEST_F(MainDialogTest, OpenOpensWhatTheLastPdbToCsvWroteAndIsNamedForIt) {
  QPushButton* open = control<QPushButton>("openButton");
  EXPECT_FALSE(open->isEnabled());
  write("cellar.csv", kFrenchCsv);
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");
  EXPECT_FALSE(open->isEnabled());

  struct Case {
    const char* name;
    CellarFormat format;
    QString label;
  };
  // The ending of the output path decides the format, and the format decides the button's text;
  // ".txt" counts as CSV.
  const Case cases[] = {{"back.txt", CellarFormat::Csv, QStringLiteral("Op&en the CSV file")},
                        {"back.ods", CellarFormat::Ods, QStringLiteral("Op&en the spreadsheet")}};
  for (const Case& c : cases) {
    csvEdit()->setText(path(c.name));
    press("pdbToCsvButton");
    ASSERT_TRUE(open->isEnabled()) << c.name;
    EXPECT_EQ(open->text(), c.label);
    // The field now names another file, so the check below shows that the button opens what was
    // written and not what the field says.
    csvEdit()->setText(path("typed since.csv"));
    opened.clear();
    press("openButton");
    EXPECT_EQ(opened, QStringList{path(c.name)});
    EXPECT_EQ(openedFormats.back(), c.format);
  }
  // With no such PDB file the run writes nothing, and the button must not go on offering the file
  // from the run before.
  pdbEdit()->setText(path("missing.pdb"));
  press("pdbToCsvButton");
  EXPECT_FALSE(open->isEnabled());
}

// Follows one cellar to a PDB file and back, checking the wording, order and severity of the
// messages as well as the files.
TEST_F(MainDialogTest, CsvToPdbThenPdbToCsvLogNewestFirst) {
  write("cellar.csv", kFrenchCsv);
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");
  // Read from the bottom up, this is the run from its start. The header is row 1 of the file, so
  // record #2 is in row 3; four columns less the ignored Annee make 3 fields; and three records
  // less the one cut short make 2 bottles.
  EXPECT_EQ(
      lines(dialog),
      withPrefix({"OK, that's done.", "1 rows of the CSV file were left out",
                  "There was '2' bottles read from the CSV file",
                  "There is 2 values for the records #2 (row 3) while waiting for 4",
                  "There is 3 fields in the Bottle definition",
                  QString::fromUtf8("The column 'Annee' can not be found. Ignoring."),
                  "The CSV file is read as Windows-1252"}));
  // Warnings are marked; so would errors be.
  std::vector<Severity> marks;
  for (int row = 0; row < dialog.messages().rowCount(); ++row) {
    marks.push_back(dialog.messages().severity(row));
  }
  // In the same order as the lines above: the rows left out, the short record and the unknown
  // column, in rows 1, 3 and 5, are warnings.
  EXPECT_EQ(marks, (std::vector<Severity>{Severity::Information, Severity::Warning,
                                          Severity::Information, Severity::Warning,
                                          Severity::Information, Severity::Warning,
                                          Severity::Information}));
  // Reads the row through the model's roles, as the list and assistive technology do, not through
  // severity().
  const QModelIndex warning = dialog.messages().index(1);
  EXPECT_EQ(warning.data(Qt::AccessibleTextRole).toString(),
            QStringLiteral("Warning: ") + logPrefix() + "1 rows of the CSV file were left out");
  EXPECT_FALSE(warning.data(Qt::DecorationRole).value<QIcon>().isNull());
  ASSERT_TRUE(QFile::exists(path("cellar.pdb")));

  csvEdit()->setText(path("back.csv"));
  press("pdbToCsvButton");
  // Nothing of the first run is left, so a new run starts with an empty list.
  EXPECT_EQ(lines(dialog),
            withPrefix({"OK, all right.", "There was '2' bottles dumped in CSV file"}));
  const QByteArray written = read("back.csv");
  // The cells come back in quotes although the input had none, and the â is again the single byte
  // E2.
  EXPECT_TRUE(written.startsWith("\"Quantite\",\"Appelation\",")) << written.left(40).toStdString();
  EXPECT_TRUE(written.contains("Margaux"));
  EXPECT_TRUE(written.contains("Ch\xE2teauneuf"));
}

// Follows Qt's focus chain from the Quit button until it comes round again. The chain also holds
// widgets that Tab does not stop at, hence the filter. A disabled button stays in the result, as
// openButton does here before any run.
TEST_F(MainDialogTest, TabOrderStartsAtQuitAndEndsAtTheList) {
  std::vector<QString> order;
  QWidget* widget = control<QPushButton>("quitButton");
  do {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible()) {
      order.push_back(widget->objectName());
    }
    // The chain is a ring, so the loop ends once it is back at the button it started from.
    widget = widget->nextInFocusChain();
  } while (widget != control<QPushButton>("quitButton"));
  const std::vector<QString> expected = {"quitButton",      "pdbPathEdit",     "csvPathEdit",
                                         "pdbBrowseButton", "csvBrowseButton", "csvToPdbButton",
                                         "pdbToCsvButton",  "openButton",   "messageList"};
  EXPECT_EQ(order, expected);
}

TEST_F(MainDialogTest, BrowseSetsItsFieldAndCancelLeavesItAsItWas) {
  struct Case {
    const char* button;
    QString chosen;
    QString shown;
  };
  const QString pdb = QStringLiteral("/data/new cellar.pdb");
  const QString csv = QStringLiteral("/data/cellar.csv");
  // The cases build on each other: the last two cancel and must find the paths that the first two
  // set.
  const Case cases[] = {{"pdbBrowseButton", pdb, pdb},
                        {"csvBrowseButton", csv, csv},
                        {"pdbBrowseButton", QString(), pdb},
                        {"csvBrowseButton", QString(), csv}};
  for (const Case& c : cases) {
    const bool isPdb = std::string(c.button) == "pdbBrowseButton";
    QLineEdit* edit = isPdb ? pdbEdit() : csvEdit();
    QLineEdit* other = isPdb ? csvEdit() : pdbEdit();
    const QString otherBefore = other->text();
    chosenPath = c.chosen;
    press(c.button);
    EXPECT_EQ(edit->text(), c.shown) << c.button;
    // The model is checked beside the field, because it is the model's path that a run uses.
    EXPECT_EQ(pathFromText(isPdb ? dialog.model().settings().pdbPath : dialog.model().settings().csvPath), c.shown)
        << c.button;
    EXPECT_EQ(other->text(), otherBefore) << c.button;
  }
  ASSERT_EQ(chooserOwners.size(), 4u);
  EXPECT_EQ(chooserOwners[0], &dialog);
}

// The chosen path stays empty, so each request counts as cancelled and the fields keep what the
// case put in them.
TEST_F(MainDialogTest, BrowseAsksForItsKindOfFileInTheFolderOfThePath) {
  // Only the folders are made. The files named in the cases do not exist, so the starting folder
  // must not depend on the file being there.
  QDir(folder.path()).mkdir(QStringLiteral("pdbs"));
  QDir(folder.path()).mkdir(QStringLiteral("csvs"));
  struct Case {
    const char* button;
    QString pdbField;
    QString csvField;
    const char* title;
    QStringList filters;
    QString folder;
  };
  const QStringList pdbFilters{"Palm databases (*.pdb)", "All files (*)"};
  const QStringList csvFilters{"CSV and spreadsheet files (*.csv *.txt *.ods *.xlsx)", "All files (*)"};
  const Case cases[] = {
      {"pdbBrowseButton", path("pdbs/cellar.pdb"), path("csvs/cellar.csv"), "PDB file", pdbFilters,
       path("pdbs")},
      {"csvBrowseButton", path("pdbs/cellar.pdb"), path("csvs/cellar.csv"), "CSV file", csvFilters,
       path("csvs")},
      // A path whose folder is gone: the other field's folder, then home.
      {"csvBrowseButton", path("pdbs/cellar.pdb"), path("gone/cellar.csv"), "CSV file",
       csvFilters, path("pdbs")},
      {"pdbBrowseButton", QString(), QStringLiteral("/no/such/folder/bottles.txt"), "PDB file",
       pdbFilters, QDir::homePath()}};
  for (const Case& c : cases) {
    pdbEdit()->setText(c.pdbField);
    csvEdit()->setText(c.csvField);
    // Leaves just this case's request to look at, so that a press that asked twice, or not at all,
    // is noticed.
    requests.clear();
    press(c.button);
    ASSERT_EQ(requests.size(), 1u) << c.button;
    EXPECT_EQ(requests[0].title, QString::fromLatin1(c.title)) << c.button;
    EXPECT_EQ(requests[0].filters, c.filters) << c.button;
    // Compared as QDir, so that another spelling of the same folder still matches.
    EXPECT_EQ(QDir(requests[0].folder), QDir(c.folder)) << c.button << " " << c.csvField.toStdString();
  }
}

TEST_F(MainDialogTest, DerivedOutputPathShowsOnceTheConversionChoseIt) {
  write("cellar.csv", kFrenchCsv);
  // With no output path the run derives one from its input: cellar.csv gives cellar.pdb in the
  // same folder, and the field shows it afterwards.
  pdbEdit()->clear();
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");
  EXPECT_TRUE(QFile::exists(path("cellar.pdb")));
  EXPECT_EQ(pdbEdit()->text(), path("cellar.pdb"));
  EXPECT_EQ(csvEdit()->text(), path("cellar.csv"));

  // The other way the derived name ends in .txt, so cellar.csv, the source of the first run, is
  // not the file written.
  csvEdit()->clear();
  press("pdbToCsvButton");
  EXPECT_TRUE(QFile::exists(path("cellar.txt")));
  EXPECT_EQ(csvEdit()->text(), path("cellar.txt"));
  EXPECT_EQ(pdbEdit()->text(), path("cellar.pdb"));
}

TEST_F(MainDialogTest, AboutOnTheBarOpensTheAboutBoxModally) {
  bool seen = false;
  // Must be set up before the action is triggered: trigger() does not return until the modal box
  // has closed, so the checks have to run inside its event loop.
  whenShown<AboutDialog>([&seen](AboutDialog* about) {
    seen = true;
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Csv2Vinorel"));
    EXPECT_EQ(QApplication::activeModalWidget(), about);
    EXPECT_EQ(findControl<QLabel>(*about, "aboutText")->text(),
              QStringLiteral("Csv2Vinorel Version 1.3"));
    const QPixmap picture = findControl<QLabel>(*about, "aboutPicture")->pixmap();
    // The picture has 222 by 184 pixels for a size of 111 by 92, two pixels per unit each way,
    // which keeps it sharp on a high-density screen.
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(111, 92));
    EXPECT_EQ(picture.size(), QSize(222, 184));
    QPushButton* ok = findControl<QPushButton>(*about, "okButton");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    // Ends the modal loop; without it trigger() below would not return.
    ok->click();
  });
  trigger("aboutAction");
  // The expectations above count for nothing if the box never came, so its appearance is checked
  // separately.
  EXPECT_TRUE(seen);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<AboutDialog*>(widget), nullptr) << "the About box outlived its run";
  }
  EXPECT_TRUE(dialog.isVisible());
}

// One way to close the window and the dialog result it must leave. The text selects the action in
// the test and also becomes part of the test's name.
struct CloseCase {
  const char* how;
  int result;
  };

// Lets GoogleTest show the way of closing in its output instead of the bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.how; }

class MainDialogCloseTest : public MainDialogTest,
                            public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MainDialogCloseTest, ClosesWithItsResult) {
  const std::string how = GetParam().how;
  pdbEdit()->setText(QStringLiteral("typed.pdb"));
  if (how == "quit button") {
    press("quitButton");
  } else if (how == "Escape") {
    QTest::keyClick(&dialog, Qt::Key_Escape);
  } else if (how == "close box") {
    dialog.close();
  } else {
    // This branch takes whatever the ones above do not name, so a new case needs its own branch.
    trigger("quitAction");
  }
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), GetParam().result);
  // Every way keeps what the field shows.
  EXPECT_EQ(dialog.model().settings().pdbPath, "typed.pdb");
}

INSTANTIATE_TEST_SUITE_P(Ways, MainDialogCloseTest,
                         ::testing::Values(CloseCase{"quit button", 1},
                                           CloseCase{"Escape", 2},
                                           CloseCase{"close box", 2},
                                           CloseCase{"File menu Quit", 0}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) {
                           // GoogleTest allows no spaces in a test's name, so only letters and
                           // digits are kept: "File menu Quit" becomes "FilemenuQuit". The
                           // shortened names must still differ from each other.
                           std::string name;
                           for (const char c : std::string(param.param.how)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False passes the event on, so the widget still paints as usual.
    return false;
  }
  int paints = 0;
};

// The run is held on its own thread until a timer on this one lets it go. Two timers look at the
// window meanwhile, one before the progress bar is due and one after; they fire inside the event
// loop of press().
TEST_F(MainDialogTest, ALongRunGoesAsideWhileTheWindowRepaintsShowsItIsBusyAndWaitsToClose) {
  write("cellar.csv", kFrenchCsv);
  csvEdit()->setText(path("cellar.csv"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Set on the window's thread and read on the run's, hence atomic.
  std::atomic<bool> release{false};
  std::thread::id ranOn;
  runner = (
      [&](const ConversionRequest& request, Log& log, const ShowMessage& show) {
        // A plain variable is enough, as it is read after press() has seen the run end.
        ranOn = std::this_thread::get_id();
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return convertFiles(request, log, show);
      });
  PaintCounter counter;
  dialog.installEventFilter(&counter);
  // The flags start as the opposite of what is expected, and the two counts start equal, so a
  // timer that never fires makes the test fail.
  struct {
    bool busy = false;
    bool convertible = true;
    bool barEarly = true;
    bool barLate = false;
    bool openAfterClose = false;
    int paintsBefore = 0;
    int paintsAfter = 0;
  } seen;
  QTimer::singleShot(100, [&] {
    seen.busy = dialog.busy();
    seen.convertible = control<QPushButton>("csvToPdbButton")->isEnabled() ||
                       control<QPushButton>("pdbToCsvButton")->isEnabled();
    seen.barEarly = control<QProgressBar>("progressBar")->isVisible();
    seen.paintsBefore = counter.paints;
    // Asks for a repaint, which can happen only if the event loop goes on during the run; the
    // second timer checks that the count has grown.
    dialog.update();
    // Escape during the run: the window closes once it has ended.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    seen.openAfterClose = dialog.isVisible();
  });
  // The extra 300 milliseconds leave room for the bar to appear after its delay. Letting the run
  // go must come last, or it could end before the window has been looked at.
  QTimer::singleShot(MainDialog::kProgressDelayMilliseconds + 300, [&] {
    seen.barLate = control<QProgressBar>("progressBar")->isVisible();
    seen.paintsAfter = counter.paints;
    release = true;
  });
  // Has to come after both timers are set, since it does not return before the run ends.
  press("csvToPdbButton");
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(seen.busy);
  EXPECT_FALSE(seen.convertible);
  EXPECT_FALSE(seen.barEarly);
  EXPECT_TRUE(seen.barLate);
  EXPECT_GT(seen.paintsAfter, seen.paintsBefore);
  EXPECT_TRUE(seen.openAfterClose);
  // The run ended whole, its lines shown, and then the window closed.
  EXPECT_TRUE(QFile::exists(path("cellar.pdb")));
  EXPECT_EQ(lines(dialog).first(), logPrefix() + "OK, that's done.");
  EXPECT_FALSE(dialog.isVisible());
  // The result of the Escape pressed during the run is still the one the window closes with.
  EXPECT_EQ(dialog.result(), MainDialog::kCancelResult);
  EXPECT_FALSE(dialog.busy());
}

// The run reports a share of 400 and then stands still, so the bar can be read at a known value
// before the conversion goes on to its end.
TEST_F(MainDialogTest, ALongRunsBarShowsTheShareDoneAndReachesItsMaximum) {
  write("cellar.csv", kFrenchCsv);
  csvEdit()->setText(path("cellar.csv"));
  std::atomic<bool> release{false};
  runner = (
      [&](const ConversionRequest& request, Log& log, const ShowMessage& show) {
        // As a run tells it, from its own thread, before it goes on whole.
        request.progress(Progress{400, ProgressMeter::kTotal});
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return convertFiles(request, log, show);
      });
  auto* bar = control<QProgressBar>("progressBar");
  // Keeps the greatest value the bar ever had, so the maximum is seen even if the bar is set back
  // once the run is over.
  int highest = -1;
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { highest = std::max(highest, value); });
  struct {
    bool shown = false;
    int maximum = 0;
    int value = 0;
  } seen;
  // Reads the bar while the run is held, after the report of 400 has had time to arrive.
  QTimer::singleShot(MainDialog::kProgressDelayMilliseconds + 300, [&] {
    seen.shown = bar->isVisible();
    seen.maximum = bar->maximum();
    seen.value = bar->value();
    release = true;
  });
  press("csvToPdbButton");
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.maximum, ProgressMeter::kTotal);
  EXPECT_EQ(seen.value, 400);
  // The run's own last share, once it is done: all of it.
  EXPECT_EQ(highest, ProgressMeter::kTotal);
  EXPECT_TRUE(QFile::exists(path("cellar.pdb")));
  // The next run starts as "going on" again, not where this one ended.
  runner = ([&](const ConversionRequest&, Log&, const ShowMessage&) {
    seen.maximum = bar->maximum();
    return ConversionResult();
  });
  press("csvToPdbButton");
  // With a maximum of 0, and a minimum of 0 too, Qt shows a bar that moves without a share. The
  // earlier value was kTotal, so the 0 also proves that the second run took place.
  EXPECT_EQ(seen.maximum, 0);
}

// The CSV path is a file that could be converted, so a key that did start a run would leave
// messages and a cellar.pdb behind.
TEST_F(MainDialogTest, EnterInAPathFieldOrTheListStartsAndEndsNothing) {
  write("cellar.csv", kFrenchCsv);
  csvEdit()->setText(path("cellar.csv"));
  for (QWidget* target : {static_cast<QWidget*>(pdbEdit()), static_cast<QWidget*>(csvEdit()),
                          control<QWidget>("messageList")}) {
    target->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      QTest::keyClick(target, key);
    }
    EXPECT_TRUE(dialog.isVisible()) << target->objectName().toStdString();
  }
  EXPECT_EQ(dialog.messages().rowCount(), 0);
  EXPECT_FALSE(QFile::exists(path("cellar.pdb")));
}

// The counterpart of the test before: on a button that has the focus, Return does press it. The
// chosen path in the field shows which button it was.
TEST_F(MainDialogTest, EnterOnAPushButtonPressesThatButton) {
  chosenPath = QStringLiteral("/data/by-enter.csv");
  QPushButton* browse = control<QPushButton>("csvBrowseButton");
  browse->setFocus();
  QTest::keyClick(browse, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(csvEdit()->text(), chosenPath);
}

// Enlarges the window by 200 by 150 and checks who gets the room: the list takes both, the path
// fields take the width, and the Quit button keeps its size.
TEST_F(MainDialogTest, ResizingGivesTheRoomToTheListAndThePathFields) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_LT(dialog.minimumSize().width(), QWIDGETSIZE_MAX);
  EXPECT_EQ(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  QListView* list = control<QListView>("messageList");
  QPushButton* quit = control<QPushButton>("quitButton");
  const QSize before = dialog.size();
  const QSize listBefore = list->size();
  const int pathBefore = pdbEdit()->width();
  const QSize quitBefore = quit->size();

  dialog.resize(before + QSize(200, 150));
  // The layout does its work when events are processed; read before that, the sizes would be the
  // old ones.
  QApplication::processEvents();
  EXPECT_EQ(list->size(), listBefore + QSize(200, 150));
  EXPECT_EQ(pdbEdit()->width(), pathBefore + 200);
  EXPECT_EQ(csvEdit()->width(), pathBefore + 200);
  EXPECT_EQ(quit->size(), quitBefore);
  // The positions are mapped to the window because the two widgets may have different parents. The
  // Quit button must begin to the right of where the field ends.
  EXPECT_GT(quit->mapTo(&dialog, QPoint()).x(), pdbEdit()->mapTo(&dialog, QPoint()).x() +
                                                    pdbEdit()->width());

  // Far below what the layout needs, so the window stops at its minimum size, at which the list
  // must still have the height of three lines of text.
  dialog.resize(10, 10);
  QApplication::processEvents();
  EXPECT_EQ(dialog.size(), dialog.minimumSize());
  EXPECT_GE(list->height(), 3 * list->fontMetrics().height());
}

// The caller owns the result; dropOnto() holds it until both events have been handled.
QMimeData* filesData(const QStringList& urls) {
  auto* data = new QMimeData;
  QList<QUrl> list;
  for (const QString& url : urls) list << QUrl(url);
  data->setUrls(list);
  return data;
}

// Sends the drag and the drop a file manager would; true when the drop was
// accepted.
bool dropOnto(QWidget* target, const QStringList& urls) {
  const std::unique_ptr<QMimeData> data(filesData(urls));
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // As in a real drag, a target that refuses the drag gets no drop.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

TEST_F(MainDialogTest, ADroppedFileReplacesItsFieldsText) {
  struct Case {
    const char* where;  // a field, or the window itself
    const char* file;
    bool toPdb;
  };
  // A field takes whatever file is dropped on it, even a .csv on the PDB field. On the window
  // itself the name decides, as these files do not exist: .pdb in either case goes to the PDB
  // field, another ending or none to the CSV field.
  const Case cases[] = {{"pdbPathEdit", "/data/dropped cellar.csv", true},
                        {"csvPathEdit", "/data/cellar.pdb", false},
                        {"mainDialog", "/data/cellar.PDB", true},
                        {"mainDialog", "/data/cellar.txt", false},
                        {"mainDialog", "/data/cellar", false}};
  for (const Case& c : cases) {
    pdbEdit()->setText(QStringLiteral("old.pdb"));
    csvEdit()->setText(QStringLiteral("old.csv"));
    // With the cursor inside the old text, a drop that inserted the path instead of replacing the
    // text would show.
    pdbEdit()->setCursorPosition(2);
    csvEdit()->setCursorPosition(2);
    // The window is not among its own children, so control() could not find it.
    QWidget* target = std::string(c.where) == "mainDialog" ? static_cast<QWidget*>(&dialog)
                                                           : control<QWidget>(c.where);
    EXPECT_TRUE(dropOnto(target, {QUrl::fromLocalFile(QString::fromUtf8(c.file)).toString()}))
        << c.where << " " << c.file;
    EXPECT_EQ((c.toPdb ? pdbEdit() : csvEdit())->text(), QString::fromUtf8(c.file)) << c.file;
    EXPECT_EQ((c.toPdb ? csvEdit() : pdbEdit())->text(),
              c.toPdb ? QStringLiteral("old.csv") : QStringLiteral("old.pdb"))
        << c.file;
  }
}

// The names are the wrong way round on purpose: a real database called .txt and a CSV text called
// .pdb. Each must go to the field its content calls for, which shows that the ending counts for
// less than the content.
TEST_F(MainDialogTest, AFileDroppedOnTheWindowGoesByItsContent) {
  QFile sample(QStringLiteral(TEST_DATA_DIR "/../../examples/cellar.pdb"));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  write("database.txt", sample.readAll());
  write("notes.pdb", kFrenchCsv);
  pdbEdit()->setText(QStringLiteral("old.pdb"));
  csvEdit()->setText(QStringLiteral("old.csv"));
  EXPECT_TRUE(dropOnto(&dialog, {QUrl::fromLocalFile(path("database.txt")).toString()}));
  EXPECT_TRUE(dropOnto(&dialog, {QUrl::fromLocalFile(path("notes.pdb")).toString()}));
  EXPECT_EQ(pdbEdit()->text(), path("database.txt"));
  EXPECT_EQ(csvEdit()->text(), path("notes.pdb"));
}

TEST_F(MainDialogTest, ADropWithNoLocalFileChangesNothing) {
  pdbEdit()->setText(QStringLiteral("old.pdb"));
  // A web address ending in .pdb is still no local file, so it must be refused and the field left
  // alone.
  EXPECT_FALSE(dropOnto(&dialog, {QStringLiteral("https://example.org/cellar.pdb")}));
  EXPECT_EQ(pdbEdit()->text(), QStringLiteral("old.pdb"));
}

// Works without the fixture because it needs several windows, one after another. Each is destroyed
// before the next is built, so the next can know the paths only from the stored settings.
TEST(MainDialogSettings, TheNextWindowStartsWithTheLastRunsPaths) {
  NoRememberedPaths firstRun;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString csv = folder.filePath(QStringLiteral("cellar.csv"));
  {
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Quantite,Appelation\r\n2,Margaux\r\n");
  }
  {
    MainDialog dialog;
    findControl<QLineEdit>(dialog, "csvPathEdit")->setText(csv);
    findControl<QPushButton>(dialog, "csvToPdbButton")->click();
    while (dialog.busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(findControl<QLineEdit>(dialog, "pdbPathEdit")->text(),
              folder.filePath(QStringLiteral("cellar.pdb")));
  }
  // Whatever closes the window keeps the paths it shows and the options.
  struct Close {
    const char* how;
    std::function<void(MainDialog&)> close;
  } const closes[] = {
      {"Quit", [](MainDialog& d) { findControl<QPushButton>(d, "quitButton")->click(); }},
      {"Escape", [](MainDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"the close box", [](MainDialog& d) { d.close(); }},
      {"File > Quit", [](MainDialog& d) { findControl<QAction>(d, "quitAction")->trigger(); }},
  };
  // Turned over at the end of each pass, so every way of closing has to store values that differ
  // from those stored before it. Otherwise a way that stored nothing could pass on what an earlier
  // one left.
  bool on = true;
  for (const Close& c : closes) {
    // The way's name makes the path different in each pass, for the same reason.
    const QString typed = QStringLiteral("/data/%1.pdb").arg(QString::fromLatin1(c.how));
    {
      MainDialog dialog;
      dialog.show();
      findControl<QLineEdit>(dialog, "pdbPathEdit")->setText(typed);
      findControl<QAction>(dialog, on ? "englishAction" : "frenchAction")->trigger();
      findControl<QLineEdit>(dialog, "pdbPathEdit")->setText(typed);
      for (const char* option : {"utf8CsvAction", "semicolonsAction"}) {
        findControl<QAction>(dialog, option)->setChecked(on);
      }
      c.close(dialog);
      EXPECT_FALSE(dialog.isVisible()) << c.how;
    }
    MainDialog next;
    EXPECT_EQ(findControl<QLineEdit>(next, "pdbPathEdit")->text(), typed) << c.how;
    // The CSV path was set once, in the first window, and must be carried through all the windows
    // since.
    EXPECT_EQ(findControl<QLineEdit>(next, "csvPathEdit")->text(), csv) << c.how;
    EXPECT_EQ(next.model().settings().language, on ? English : French) << c.how;
    EXPECT_EQ(findControl<QAction>(next, "englishAction")->isChecked(), on) << c.how;
    EXPECT_EQ(findControl<QLabel>(next, "languageLabel")->text(),
              on ? QStringLiteral("English") : QStringLiteral("French"))
        << c.how;
    EXPECT_EQ(next.model().settings().utf8Csv, on) << c.how;
    EXPECT_EQ(findControl<QAction>(next, "utf8CsvAction")->isChecked(), on) << c.how;
    // A semicolon when the option is on, a comma when it is off.
    EXPECT_EQ(next.model().settings().csvSeparator, on ? ';' : ',') << c.how;
    EXPECT_EQ(findControl<QAction>(next, "semicolonsAction")->isChecked(), on) << c.how;
    on = !on;
  }
}

// Writes the settings directly under their stored names, without a window, so renaming a key or
// changing how a value is spelled fails here instead of losing users' settings.
TEST(MainDialogSettings, EarlierSettingsAreReadUnderTheirNames) {
  struct Case {
    const char* separator;
    const char* utf8;
    char shownSeparator;
    bool shownUtf8;
  } const cases[] = {
      {";", "true", ';', true},
      {"\t", "false", ',', false},
      {"|", "yes", ',', false},
  };
  for (const Case& c : cases) {
    // Empties what the case before has stored.
    NoRememberedPaths firstRun;
    {
      // The block matters: destroying the QSettings object writes its values out before the window
      // is built. The test program's main has pointed this format at a temporary folder.
      QSettings stored(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Csv2Vinorel"),
                       QStringLiteral("csv2vinorel"));
      stored.setValue(QStringLiteral("paths/pdb"), QStringLiteral("/data/caves/\u00e9t\u00e9.pdb"));
      stored.setValue(QStringLiteral("paths/csv"), QStringLiteral("/data/caves/cellar.csv"));
      stored.setValue(QStringLiteral("options/language"), QStringLiteral("en"));
      stored.setValue(QStringLiteral("options/utf8"), QString::fromLatin1(c.utf8));
      stored.setValue(QStringLiteral("options/separator"), QString::fromLatin1(c.separator));
    }
    MainDialog dialog;
    EXPECT_EQ(findControl<QLineEdit>(dialog, "pdbPathEdit")->text(),
              QStringLiteral("/data/caves/\u00e9t\u00e9.pdb")) << c.separator;
    EXPECT_EQ(findControl<QLineEdit>(dialog, "csvPathEdit")->text(), QStringLiteral("/data/caves/cellar.csv"));
    EXPECT_EQ(dialog.model().settings().language, English) << c.separator;
    // Only "true" among these values turns the option on; "yes" counts as off.
    EXPECT_EQ(dialog.model().settings().utf8Csv, c.shownUtf8) << c.separator;
    // A tab or a bar, which the window does not offer, is shown as a comma instead of being taken
    // over.
    EXPECT_EQ(dialog.model().settings().csvSeparator, c.shownSeparator) << c.separator;
    EXPECT_EQ(findControl<QAction>(dialog, "semicolonsAction")->isChecked(), c.shownSeparator == ';');
  }
}

}  // namespace
