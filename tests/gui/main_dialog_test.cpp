// Tests of the main window driven through its controls and menus: data exchange, conversions, language, About, closing,
// resizing, drops and the remembered paths.
#include "gui/main_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QByteArray>
#include <QFile>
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

constexpr char kFrenchCsv[] =
    "Quantite,Appelation,Millesime,Annee\r\n"
    "2,Margaux,1998\r\n"
    "1,Pomerol\r\n"
    "6,Ch\xE2teauneuf,2015\r\n";

QStringList lines(const MainDialog& dialog) {
  QStringList result;
  for (int row = 0; row < dialog.messages().rowCount(); ++row) {
    result << dialog.messages().line(row);
  }
  return result;
}

QStringList withPrefix(const QStringList& messages) {
  QStringList result;
  for (const QString& message : messages) result << logPrefix() + message;
  return result;
}

std::string text(const std::string& t) { return t; }

class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    dialog.setPathChooser([this](QWidget* owner, const PathRequest& request) {
      chooserOwners.push_back(owner);
      requests.push_back(request);
      return chosenPath;
    });
    dialog.setMessagePresenter([this](QWidget* owner, const QString& message) {
      presented << message;
      presenterOwner = owner;
    });
    dialog.setFileOpener([this](const QUrl& file) {
      opened.push_back(file);
      return true;
    });
    dialog.setReplaceAsker([this](QWidget* owner, const QString& file) {
      EXPECT_EQ(owner, &dialog);
      askedToReplace << file;
      return replace;
    });
    dialog.show();
  }

  QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  void write(const char* name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QByteArray read(const char* name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  template <typename T>
  T* control(const char* name) const {
    return findControl<T>(dialog, name);
  }
  QLineEdit* pdbEdit() const { return control<QLineEdit>("pdbPathEdit"); }
  QLineEdit* csvEdit() const { return control<QLineEdit>("csvPathEdit"); }
  QString label() const { return control<QLabel>("languageLabel")->text(); }
  void press(const char* button) const { control<QPushButton>(button)->click(); }
  void trigger(const char* action) const { control<QAction>(action)->trigger(); }

  QTemporaryDir folder;
  NoRememberedPaths noPaths;
  MainDialog dialog{nullptr, fixedLogTime};
  QString chosenPath;
  std::vector<QWidget*> chooserOwners;
  std::vector<PathRequest> requests;
  std::vector<QUrl> opened;
  QStringList presented;
  QWidget* presenterOwner = nullptr;
  QStringList askedToReplace;
  bool replace = true;
};

TEST_F(MainDialogTest, FirstRunStartsEmptyWithTheFocusOnThePdbFieldAndNoDefaultButton) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Csv2Vinorel"));
  EXPECT_EQ(pdbEdit()->text(), QString());
  EXPECT_EQ(csvEdit()->text(), QString());
  EXPECT_EQ(text(dialog.fields().pdbPath), "");
  EXPECT_EQ(text(dialog.fields().csvPath), "");
  EXPECT_EQ(label(), QStringLiteral("French"));
  EXPECT_EQ(dialog.fields().language, French);
  EXPECT_FALSE(dialog.fields().utf8Csv);
  EXPECT_EQ(dialog.messages().rowCount(), 0);
  EXPECT_EQ(control<QListView>("messageList")->model(), &dialog.messages());
  EXPECT_EQ(QApplication::focusWidget(), pdbEdit());
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
  }
}

TEST_F(MainDialogTest, ControlsCarryTheirRolesAndTexts) {
  struct Expected {
    const char* name;
    const char* text;
  };
  const Expected buttons[] = {{"quitButton", "Quit"},
                              {"pdbBrowseButton", "Browse"},
                              {"csvBrowseButton", "Browse"},
                              {"csvToPdbButton", "CSV -> PDB"},
                              {"pdbToCsvButton", "PDB -> CSV"},
                              {"openCsvButton", "Open the CSV file"}};
  for (const Expected& e : buttons) {
    QPushButton* button = control<QPushButton>(e.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromLatin1(e.text)) << e.name;
  }
  EXPECT_EQ(pdbEdit()->parentWidget()->property("title").toString(), QStringLiteral("PDB file"));
  EXPECT_EQ(csvEdit()->parentWidget()->property("title").toString(),
            QStringLiteral("CSV or spreadsheet file"));
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  for (const int size : {16, 32, 48, 256}) {
    EXPECT_TRUE(dialog.windowIcon().availableSizes().contains(QSize(size, size))) << size;
    EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(size, size))) << size;
  }
}

TEST_F(MainDialogTest, MenusHoldTheirItemsAndAboutSitsOnTheBar) {
  QMenuBar* bar = control<QMenuBar>("menuBar");
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  for (QAction* entry : bar->actions()) titles << entry->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Language", "&Options", "&About"}));
  EXPECT_EQ(control<QAction>("aboutAction")->menu(), nullptr);

  struct Expected {
    const char* menu;
    const char* name;
    QString text;
  };
  const Expected items[] = {{"fileMenu", "quitAction", QStringLiteral("&Quit")},
                            {"languageMenu", "frenchAction", QStringLiteral("&Français")},
                            {"languageMenu", "englishAction", QStringLiteral("&English")},
                            {"optionsMenu", "utf8CsvAction", QStringLiteral("&UTF-8 CSV")},
                            {"optionsMenu", "semicolonsAction", QStringLiteral("&Semicolons")}};
  for (const Expected& e : items) {
    QAction* action = control<QAction>(e.name);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(control<QMenu>(e.menu)->actions().contains(action)) << e.name;
    EXPECT_EQ(action->text(), e.text) << e.name;
  }
  EXPECT_TRUE(control<QAction>("frenchAction")->isChecked());
  EXPECT_FALSE(control<QAction>("englishAction")->isChecked());
  for (const char* option : {"utf8CsvAction", "semicolonsAction"}) {
    EXPECT_TRUE(control<QAction>(option)->isCheckable()) << option;
    EXPECT_FALSE(control<QAction>(option)->isChecked()) << option;
  }
}

TEST_F(MainDialogTest, TabOrderStartsAtQuitAndEndsAtTheList) {
  std::vector<QString> order;
  QWidget* widget = control<QPushButton>("quitButton");
  do {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible()) {
      order.push_back(widget->objectName());
    }
    widget = widget->nextInFocusChain();
  } while (widget != control<QPushButton>("quitButton"));
  const std::vector<QString> expected = {"quitButton",      "pdbPathEdit",     "csvPathEdit",
                                         "pdbBrowseButton", "csvBrowseButton", "csvToPdbButton",
                                         "pdbToCsvButton",  "openCsvButton",   "messageList"};
  EXPECT_EQ(order, expected);
}

TEST_F(MainDialogTest, LayoutKeepsTheGroupsLeftTheButtonsRightAndTheListAtTheBottom) {
  auto box = [this](const char* name) {
    QWidget* w = control<QWidget>(name);
    return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size());
  };
  const QRect pdb = box("pdbPathEdit");
  const QRect csv = box("csvPathEdit");
  const QRect pdbBrowse = box("pdbBrowseButton");
  const QRect csvBrowse = box("csvBrowseButton");
  const QRect quit = box("quitButton");
  const QRect list = box("messageList");
  EXPECT_GT(pdbBrowse.left(), pdb.right());
  EXPECT_GT(csvBrowse.left(), csv.right());
  EXPECT_EQ(pdbBrowse.center().y(), pdb.center().y());
  EXPECT_EQ(csvBrowse.center().y(), csv.center().y());
  EXPECT_GT(csv.top(), pdb.bottom());
  EXPECT_EQ(quit.left(), pdbBrowse.left());
  EXPECT_GT(quit.top(), csvBrowse.bottom());
  EXPECT_GT(list.top(), quit.bottom());
  EXPECT_GT(list.top(), box("csvToPdbButton").bottom());
  EXPECT_LE(list.left(), pdb.left());
  EXPECT_GE(list.right(), quit.right());
  EXPECT_GT(list.width(), 2 * list.height());
}

TEST_F(MainDialogTest, CsvToPdbThenPdbToCsvLogNewestFirst) {
  write("cellar.csv", kFrenchCsv);
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");
  EXPECT_EQ(
      lines(dialog),
      withPrefix({"OK, that's done.", "1 rows of the CSV file were left out",
                  "There was '2' bottles read from the CSV file",
                  "There is 2 values for the records #2 (row 3) while waiting for 4",
                  "There is 3 fields in the Bottle definition",
                  QString::fromUtf8("The column 'Annee' can not be found. Ignoring.")}));
  // Warnings are marked; so would errors be.
  std::vector<Severity> marks;
  for (int row = 0; row < dialog.messages().rowCount(); ++row) {
    marks.push_back(dialog.messages().severity(row));
  }
  EXPECT_EQ(marks, (std::vector<Severity>{Severity::Information, Severity::Warning,
                                          Severity::Information, Severity::Warning,
                                          Severity::Information, Severity::Warning}));
  const QModelIndex warning = dialog.messages().index(1);
  EXPECT_EQ(warning.data(Qt::AccessibleTextRole).toString(),
            QStringLiteral("Warning: ") + logPrefix() + "1 rows of the CSV file were left out");
  EXPECT_FALSE(warning.data(Qt::DecorationRole).value<QIcon>().isNull());
  ASSERT_TRUE(QFile::exists(path("cellar.pdb")));

  csvEdit()->setText(path("back.csv"));
  press("pdbToCsvButton");
  EXPECT_EQ(lines(dialog),
            withPrefix({"OK, all right.", "There was '2' bottles dumped in CSV file"}));
  const QByteArray written = read("back.csv");
  EXPECT_TRUE(written.startsWith("\"Quantite\",\"Appelation\",")) << written.left(40).toStdString();
  EXPECT_TRUE(written.contains("Margaux"));
  EXPECT_TRUE(written.contains("Ch\xE2teauneuf"));
}

TEST_F(MainDialogTest, LinesShowTheHandheldsBytesAsTheirCharacters) {
  write("accents.csv",
        "C\xF4t\xE9,Ann\xE9"
        "e \x80\r\n");
  pdbEdit()->setText(path("accents.pdb"));
  csvEdit()->setText(path("accents.csv"));
  press("csvToPdbButton");
  ASSERT_EQ(dialog.messages().rowCount(), 3);
  EXPECT_EQ(dialog.messages().line(2),
            logPrefix() + QString::fromUtf8("The column 'Côté' can not be found. Ignoring."));
  EXPECT_EQ(dialog.messages().line(1),
            logPrefix() + QString::fromUtf8("The column 'Année €' can not be found. Ignoring."));
}

TEST_F(MainDialogTest, EachConversionStartsWithAnEmptyList) {
  pdbEdit()->setText(path("missing.pdb"));
  csvEdit()->setText(path("out.csv"));
  press("pdbToCsvButton");
  const int firstRun = dialog.messages().rowCount();
  ASSERT_GT(firstRun, 0);
  EXPECT_EQ(dialog.messages().line(0),
            logPrefix() + QStringLiteral("Error while reading from PDB file! Aborting"));
  press("pdbToCsvButton");
  EXPECT_EQ(dialog.messages().rowCount(), firstRun);
}

TEST_F(MainDialogTest, TheChosenLanguageNamesTheWrittenColumns) {
  write("cellar.csv", kFrenchCsv);
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");
  trigger("englishAction");
  csvEdit()->setText(path("english.csv"));
  press("pdbToCsvButton");
  EXPECT_TRUE(read("english.csv").startsWith("\"Quantity\",\"Appelation\",\"Blend\","));
}

TEST_F(MainDialogTest, Utf8CsvOptionWritesAByteOrderMark) {
  write("cellar.csv", kFrenchCsv);
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");

  control<QAction>("utf8CsvAction")->setChecked(true);
  EXPECT_TRUE(dialog.fields().utf8Csv);
  csvEdit()->setText(path("utf8.csv"));
  press("pdbToCsvButton");
  const QByteArray utf8 = read("utf8.csv");
  EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF\"Quantite\","));
  EXPECT_TRUE(utf8.contains("Ch\xC3\xA2teauneuf"));

  control<QAction>("utf8CsvAction")->setChecked(false);
  EXPECT_FALSE(dialog.fields().utf8Csv);
  csvEdit()->setText(path("plain.csv"));
  press("pdbToCsvButton");
  EXPECT_TRUE(read("plain.csv").startsWith("\"Quantite\","));
}

TEST_F(MainDialogTest, SemicolonsAndSpreadsheetNamesChooseWhatIsWritten) {
  write("cellar.csv", kFrenchCsv);
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");

  control<QAction>("semicolonsAction")->setChecked(true);
  csvEdit()->setText(path("semi.csv"));
  press("pdbToCsvButton");
  EXPECT_TRUE(read("semi.csv").startsWith("\"Quantite\";\"Appelation\";")) << read("semi.csv").left(40).toStdString();
  control<QAction>("semicolonsAction")->setChecked(false);

  // The name says which spreadsheet; both are archives, and read back.
  for (const char* name : {"cellar.ods", "CELLAR.XLSX"}) {
    csvEdit()->setText(path(name));
    press("pdbToCsvButton");
    EXPECT_TRUE(read(name).startsWith("PK\x03\x04")) << name;
    csvEdit()->setText(path(name));
    pdbEdit()->setText(path("back.pdb"));
    press("csvToPdbButton");
    EXPECT_EQ(read("back.pdb"), read("cellar.pdb")) << name;
    pdbEdit()->setText(path("cellar.pdb"));
  }
}

// A missing CSV file and a missing PDB file are told the same way, with
// the file's name and the system's reason; the CSV file also in the box.
TEST_F(MainDialogTest, AMissingInputIsToldByNameAndReasonInBothDirections) {
  pdbEdit()->setText(path("never.pdb"));
  csvEdit()->setText(path("no-such.csv"));
  press("csvToPdbButton");
  EXPECT_EQ(presented, QStringList{"Can't open the CSV file"});
  EXPECT_EQ(presenterOwner, &dialog);
  const QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
  EXPECT_EQ(lines(dialog), withPrefix({"Can't open " + path("no-such.csv") + ": " + reason}));
  EXPECT_EQ(dialog.messages().severity(0), Severity::Error);
  EXPECT_FALSE(QFile::exists(path("never.pdb")));

  press("pdbToCsvButton");
  EXPECT_EQ(lines(dialog), withPrefix({"Error while reading from PDB file! Aborting",
                                       "Can't open " + path("never.pdb") + ": " + reason}));
  EXPECT_EQ(presented.size(), 1);
  EXPECT_FALSE(QFile::exists(path("no-such.csv")));
}

TEST_F(MainDialogTest, BrowseSetsItsFieldAndCancelLeavesItAsItWas) {
  struct Case {
    const char* button;
    QString chosen;
    QString shown;
  };
  const QString pdb = QStringLiteral("/data/new cellar.pdb");
  const QString csv = QStringLiteral("/data/cellar.csv");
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
    EXPECT_EQ(pathFromText(isPdb ? dialog.fields().pdbPath : dialog.fields().csvPath), c.shown)
        << c.button;
    EXPECT_EQ(other->text(), otherBefore) << c.button;
  }
  ASSERT_EQ(chooserOwners.size(), 4u);
  EXPECT_EQ(chooserOwners[0], &dialog);
}

TEST_F(MainDialogTest, BrowseAsksForItsKindOfFileInTheFolderOfThePath) {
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
    dialog.takeFromWindow();
    requests.clear();
    press(c.button);
    ASSERT_EQ(requests.size(), 1u) << c.button;
    EXPECT_EQ(requests[0].title, QString::fromLatin1(c.title)) << c.button;
    EXPECT_EQ(requests[0].filters, c.filters) << c.button;
    EXPECT_EQ(QDir(requests[0].folder), QDir(c.folder)) << c.button << " " << c.csvField.toStdString();
  }
}

TEST_F(MainDialogTest, PathsTravelAsLocalBytes) {
  chosenPath = QString::fromUtf8("/data/cave \xC3\xA0 vin.pdb");
  press("pdbBrowseButton");
  EXPECT_EQ(text(dialog.fields().pdbPath), QFile::encodeName(chosenPath).toStdString());
  EXPECT_EQ(pdbEdit()->text(), chosenPath);
}

TEST_F(MainDialogTest, TypedTextIsLostWhenTheWindowIsRefreshedBeforeAConversion) {
  csvEdit()->setText(QStringLiteral("typed.csv"));
  chosenPath = QStringLiteral("/data/chosen.pdb");
  press("pdbBrowseButton");
  EXPECT_EQ(csvEdit()->text(), QString());

  pdbEdit()->setText(QStringLiteral("typed.pdb"));
  trigger("englishAction");
  EXPECT_EQ(pdbEdit()->text(), QStringLiteral("/data/chosen.pdb"));
  EXPECT_EQ(text(dialog.fields().pdbPath), "/data/chosen.pdb");
}

TEST_F(MainDialogTest, DerivedOutputPathShowsOnceTheConversionChoseIt) {
  write("cellar.csv", kFrenchCsv);
  pdbEdit()->clear();
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");
  EXPECT_TRUE(QFile::exists(path("cellar.pdb")));
  EXPECT_EQ(pdbEdit()->text(), path("cellar.pdb"));
  EXPECT_EQ(csvEdit()->text(), path("cellar.csv"));

  csvEdit()->clear();
  press("pdbToCsvButton");
  EXPECT_TRUE(QFile::exists(path("cellar.txt")));
  EXPECT_EQ(csvEdit()->text(), path("cellar.txt"));
  EXPECT_EQ(pdbEdit()->text(), path("cellar.pdb"));
}

TEST_F(MainDialogTest, AnEmptyInputFieldIsRefusedByName) {
  struct Case {
    const char* button;
    const char* message;
  };
  const Case cases[] = {{"csvToPdbButton", "The name for the CSV file is not set"},
                        {"pdbToCsvButton", "The name for the PDB file is not set"}};
  for (const Case& c : cases) {
    pdbEdit()->clear();
    csvEdit()->clear();
    press(c.button);
    EXPECT_EQ(lines(dialog), withPrefix({QString::fromLatin1(c.message)})) << c.button;
    EXPECT_EQ(pdbEdit()->text(), QString()) << c.button;
    EXPECT_EQ(csvEdit()->text(), QString()) << c.button;
    EXPECT_TRUE(presented.isEmpty()) << c.button;
  }
}

TEST_F(MainDialogTest, LanguageMenuSetsTheLanguageTheLabelAndItsCheckMark) {
  trigger("englishAction");
  EXPECT_EQ(label(), QStringLiteral("English"));
  EXPECT_EQ(dialog.fields().language, English);
  EXPECT_EQ(dialog.languageLabel, QStringLiteral("English"));
  EXPECT_TRUE(control<QAction>("englishAction")->isChecked());
  EXPECT_FALSE(control<QAction>("frenchAction")->isChecked());
  trigger("englishAction");  // choosing it again leaves it checked
  EXPECT_TRUE(control<QAction>("englishAction")->isChecked());
  trigger("frenchAction");
  EXPECT_EQ(label(), QStringLiteral("French"));
  EXPECT_EQ(dialog.fields().language, French);
  EXPECT_TRUE(control<QAction>("frenchAction")->isChecked());
  EXPECT_FALSE(control<QAction>("englishAction")->isChecked());
}

TEST_F(MainDialogTest, AltAndAMenusLetterOpensThatMenu) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QMenu* file = control<QMenu>("fileMenu");
  QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
  file->close();
}

TEST_F(MainDialogTest, AboutOnTheBarOpensTheAboutBoxModally) {
  bool seen = false;
  whenShown<AboutDialog>([&seen](AboutDialog* about) {
    seen = true;
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Csv2Vinorel"));
    EXPECT_EQ(QApplication::activeModalWidget(), about);
    EXPECT_EQ(findControl<QLabel>(*about, "aboutText")->text(),
              QStringLiteral("Csv2Vinorel Version 1.3"));
    const QPixmap picture = findControl<QLabel>(*about, "aboutPicture")->pixmap();
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(111, 92));
    EXPECT_EQ(picture.size(), QSize(222, 184));
    QPushButton* ok = findControl<QPushButton>(*about, "okButton");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    ok->click();
  });
  trigger("aboutAction");
  EXPECT_TRUE(seen);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<AboutDialog*>(widget), nullptr) << "the About box outlived its run";
  }
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(MainDialogTest, EscapeClosesTheAboutBox) {
  bool seen = false;
  whenShown<AboutDialog>([&seen](AboutDialog* about) {
    seen = true;
    QTest::keyClick(about, Qt::Key_Escape);
  });
  trigger("aboutAction");
  EXPECT_TRUE(seen);
}

struct CloseCase {
  const char* how;
  int result;
  bool takesTheWindow;
};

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
    trigger("quitAction");
  }
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), GetParam().result);
  EXPECT_EQ(text(dialog.fields().pdbPath), GetParam().takesTheWindow ? "typed.pdb" : "");
}

INSTANTIATE_TEST_SUITE_P(Ways, MainDialogCloseTest,
                         ::testing::Values(CloseCase{"quit button", 1, true},
                                           CloseCase{"Escape", 2, false},
                                           CloseCase{"close box", 2, false},
                                           CloseCase{"File menu Quit", 0, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) {
                           std::string name;
                           for (const char c : std::string(param.param.how)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// After CSV -> PDB both fields are filled: PDB -> CSV would write over the
// user's own spreadsheet.
TEST_F(MainDialogTest, AFileThisWindowDidNotWriteIsReplacedOnlyWhenTheUserSaysSo) {
  write("cellar.csv", kFrenchCsv);
  write("cellar.pdb", "the user's own database");
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  replace = false;
  press("csvToPdbButton");
  EXPECT_EQ(askedToReplace, QStringList{path("cellar.pdb")});
  EXPECT_EQ(read("cellar.pdb"), QByteArray("the user's own database"));
  EXPECT_EQ(dialog.messages().rowCount(), 0);

  replace = true;
  press("csvToPdbButton");
  EXPECT_EQ(askedToReplace.size(), 2);
  EXPECT_TRUE(read("cellar.pdb").startsWith("vinorelBottlesDB"));
  // Written by this window in this run: replaced without a question.
  press("csvToPdbButton");
  EXPECT_EQ(askedToReplace.size(), 2);

  replace = false;
  press("pdbToCsvButton");
  EXPECT_EQ(askedToReplace.size(), 3);
  EXPECT_EQ(askedToReplace.last(), path("cellar.csv"));
  EXPECT_EQ(read("cellar.csv"), QByteArray(kFrenchCsv));

  // A new file, and an output that is the input, which the conversion refuses itself.
  csvEdit()->setText(path("new.csv"));
  press("pdbToCsvButton");
  EXPECT_TRUE(QFile::exists(path("new.csv")));
  csvEdit()->setText(path("cellar.pdb"));
  press("pdbToCsvButton");
  EXPECT_EQ(askedToReplace.size(), 3);
  EXPECT_EQ(lines(dialog), withPrefix({"The output file is the input file"}));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST_F(MainDialogTest, ALongRunGoesAsideWhileTheWindowRepaintsShowsItIsBusyAndWaitsToClose) {
  write("cellar.csv", kFrenchCsv);
  csvEdit()->setText(path("cellar.csv"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  std::atomic<bool> release{false};
  std::thread::id ranOn;
  dialog.setConversionRunner(
      [&](const ConversionRequest& request, Log& log, const ShowMessage& show) {
        ranOn = std::this_thread::get_id();
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return convertFiles(request, log, show);
      });
  PaintCounter counter;
  dialog.installEventFilter(&counter);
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
    dialog.update();
    // Escape during the run: the window closes once it has ended.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    seen.openAfterClose = dialog.isVisible();
  });
  QTimer::singleShot(MainDialog::kProgressDelayMilliseconds + 300, [&] {
    seen.barLate = control<QProgressBar>("progressBar")->isVisible();
    seen.paintsAfter = counter.paints;
    release = true;
  });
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
  EXPECT_EQ(dialog.result(), MainDialog::kCancelResult);
  EXPECT_FALSE(dialog.busy());
}

TEST_F(MainDialogTest, ALongRunsBarShowsTheShareDoneAndReachesItsMaximum) {
  write("cellar.csv", kFrenchCsv);
  csvEdit()->setText(path("cellar.csv"));
  std::atomic<bool> release{false};
  dialog.setConversionRunner(
      [&](const ConversionRequest& request, Log& log, const ShowMessage& show) {
        // As a run tells it, from its own thread, before it goes on whole.
        request.progress(Progress{400, ProgressMeter::kTotal});
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return convertFiles(request, log, show);
      });
  auto* bar = control<QProgressBar>("progressBar");
  int highest = -1;
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { highest = std::max(highest, value); });
  struct {
    bool shown = false;
    int maximum = 0;
    int value = 0;
  } seen;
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
  dialog.setConversionRunner([&](const ConversionRequest&, Log&, const ShowMessage&) {
    seen.maximum = bar->maximum();
    return ConversionResult();
  });
  press("csvToPdbButton");
  EXPECT_EQ(seen.maximum, 0);
}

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

TEST_F(MainDialogTest, EnterOnAPushButtonPressesThatButton) {
  chosenPath = QStringLiteral("/data/by-enter.csv");
  QPushButton* browse = control<QPushButton>("csvBrowseButton");
  browse->setFocus();
  QTest::keyClick(browse, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(csvEdit()->text(), chosenPath);
}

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
  QApplication::processEvents();
  EXPECT_EQ(list->size(), listBefore + QSize(200, 150));
  EXPECT_EQ(pdbEdit()->width(), pathBefore + 200);
  EXPECT_EQ(csvEdit()->width(), pathBefore + 200);
  EXPECT_EQ(quit->size(), quitBefore);
  EXPECT_GT(quit->mapTo(&dialog, QPoint()).x(), pdbEdit()->mapTo(&dialog, QPoint()).x() +
                                                    pdbEdit()->width());

  dialog.resize(10, 10);
  QApplication::processEvents();
  EXPECT_EQ(dialog.size(), dialog.minimumSize());
  EXPECT_GE(list->height(), 3 * list->fontMetrics().height());
}

TEST_F(MainDialogTest, ALongLineScrollsSidewaysAndShowsWhollyAsATooltip) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QListView* list = control<QListView>("messageList");
  dialog.log().add(Message::PdbStored);
  QApplication::processEvents();
  EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

  const std::string cell = "The end of this line is far beyond the edge of the list: " +
                           std::string(300, 'x') + " the end";
  const std::string longText = "The column '" + cell + "' can not be found. Ignoring.";
  dialog.log().add(Message::ColumnNotFound, cell);
  dialog.log().add(Message::CsvStored);
  QApplication::processEvents();
  const int textWidth = list->fontMetrics().horizontalAdvance(dialog.messages().line(1));
  EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), textWidth);
  EXPECT_FALSE(list->wordWrap());
  EXPECT_EQ(dialog.messages().data(dialog.messages().index(1), Qt::ToolTipRole).toString(),
            logPrefix() + QString::fromStdString(longText));
}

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
  const Case cases[] = {{"pdbPathEdit", "/data/dropped cellar.csv", true},
                        {"csvPathEdit", "/data/cellar.pdb", false},
                        {"mainDialog", "/data/cellar.PDB", true},
                        {"mainDialog", "/data/cellar.txt", false},
                        {"mainDialog", "/data/cellar", false}};
  for (const Case& c : cases) {
    pdbEdit()->setText(QStringLiteral("old.pdb"));
    csvEdit()->setText(QStringLiteral("old.csv"));
    pdbEdit()->setCursorPosition(2);
    csvEdit()->setCursorPosition(2);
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
  EXPECT_FALSE(dropOnto(&dialog, {QStringLiteral("https://example.org/cellar.pdb")}));
  EXPECT_EQ(pdbEdit()->text(), QStringLiteral("old.pdb"));
}

TEST_F(MainDialogTest, OpenTheCsvFileOpensWhatTheLastPdbToCsvWrote) {
  QPushButton* open = control<QPushButton>("openCsvButton");
  EXPECT_FALSE(open->isEnabled());
  write("cellar.csv", kFrenchCsv);
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");
  EXPECT_FALSE(open->isEnabled());

  csvEdit()->setText(path("back.csv"));
  press("pdbToCsvButton");
  ASSERT_TRUE(open->isEnabled());
  csvEdit()->setText(path("typed since.csv"));
  press("openCsvButton");
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(path("back.csv"))});

  pdbEdit()->setText(path("missing.pdb"));
  press("pdbToCsvButton");
  EXPECT_FALSE(open->isEnabled());
}

TEST_F(MainDialogTest, RowsLeftOutByCsvToPdbAreToldInABox) {
  write("cellar.csv", kFrenchCsv);  // its row "1,Pomerol" lacks a cell
  pdbEdit()->setText(path("cellar.pdb"));
  csvEdit()->setText(path("cellar.csv"));
  press("csvToPdbButton");
  ASSERT_TRUE(QFile::exists(path("cellar.pdb")));
  EXPECT_EQ(presented,
            QStringList{QStringLiteral("1 rows of the CSV file were left out: see the messages")});
  EXPECT_EQ(presenterOwner, &dialog);
}

TEST_F(MainDialogTest, NoBoxWhenEveryRowWentIn) {
  write("whole.csv", "Quantite,Appelation\r\n2,Margaux\r\n");
  pdbEdit()->setText(path("whole.pdb"));
  csvEdit()->setText(path("whole.csv"));
  press("csvToPdbButton");
  ASSERT_TRUE(QFile::exists(path("whole.pdb")));
  EXPECT_EQ(dialog.lastResult().leftOut, 0);
  EXPECT_TRUE(presented.isEmpty());
}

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
  bool on = true;
  for (const Close& c : closes) {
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
    EXPECT_EQ(findControl<QLineEdit>(next, "csvPathEdit")->text(), csv) << c.how;
    EXPECT_EQ(next.fields().language, on ? English : French) << c.how;
    EXPECT_EQ(findControl<QAction>(next, "englishAction")->isChecked(), on) << c.how;
    EXPECT_EQ(findControl<QLabel>(next, "languageLabel")->text(),
              on ? QStringLiteral("English") : QStringLiteral("French"))
        << c.how;
    EXPECT_EQ(next.fields().utf8Csv, on) << c.how;
    EXPECT_EQ(findControl<QAction>(next, "utf8CsvAction")->isChecked(), on) << c.how;
    EXPECT_EQ(next.fields().csvSeparator, on ? ';' : ',') << c.how;
    EXPECT_EQ(findControl<QAction>(next, "semicolonsAction")->isChecked(), on) << c.how;
    on = !on;
  }
}

// The settings of earlier versions, under the names they were stored with;
// a value this window has no control for leaves that one setting as at first.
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
    NoRememberedPaths firstRun;
    {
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
    EXPECT_EQ(dialog.fields().language, English) << c.separator;
    EXPECT_EQ(dialog.fields().utf8Csv, c.shownUtf8) << c.separator;
    EXPECT_EQ(dialog.fields().csvSeparator, c.shownSeparator) << c.separator;
    EXPECT_EQ(findControl<QAction>(dialog, "semicolonsAction")->isChecked(), c.shownSeparator == ';');
  }
}

// A warning's sign and an information line's blank take the same room, so
// that every line's text starts in one column.
TEST(MainDialogLog, SignsOfSeverityLineTheTextsUp) {
  MainDialog dialog;
  dialog.log().add(Message::PdbStored);
  dialog.log().add(Message::RecordCutShort, Record{1});
  dialog.log().add(Message::CsvEmpty);
  // Without a size of its own the list shows each icon at its largest.
  QSize room = findControl<QListView>(dialog, "messageList")->iconSize();
  if (!room.isValid()) room = QSize(256, 256);
  std::vector<QSize> shown;
  for (int row = 0; row < 3; ++row) {
    const QIcon sign =
        dialog.messages().data(dialog.messages().index(row), Qt::DecorationRole).value<QIcon>();
    shown.push_back(sign.actualSize(room));
  }
  EXPECT_EQ(shown, std::vector<QSize>(3, shown.back()));
}

TEST(MainDialogLog, ShowsItsLogNewestFirst) {
  MainDialog dialog;
  dialog.log().add(Message::PdbStored);
  dialog.log().add(Message::CsvStored);
  ASSERT_EQ(dialog.messages().rowCount(), 2);
  EXPECT_TRUE(dialog.messages().line(0).endsWith(QStringLiteral(": OK, all right.")));
  dialog.log().clear();
  EXPECT_EQ(dialog.messages().rowCount(), 0);
}

}  // namespace
