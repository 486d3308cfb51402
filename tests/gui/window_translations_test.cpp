// Tests of the window in French: its own texts, its log's messages and Qt's dialogs translated.
#include "gui/window_translations.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "gui/about_dialog.h"
#include "gui/log_model.h"
#include "gui/main_dialog.h"
#include "gui/open_file_dialog.h"
#include "gui_test_support.h"

namespace {

// Each test builds its WindowTranslations first and its dialogs after it, because Qt looks a text
// up when tr runs, which for most widgets is while they are constructed. The translations object
// stays in scope to the end of the test, so texts set later, such as the language label's or a log
// message, are looked up in French as well.
const QLocale kFrench(QLocale::French, QLocale::France);

TEST(WindowTranslations, FrenchLocaleShowsTheWindowsOwnTextsInFrench) {
  const WindowTranslations french(kFrench);
  // An ASSERT, since without the window's own translations every comparison below would fail and
  // hide the one cause.
  ASSERT_TRUE(french.hasOwn());
  NoRememberedPaths firstRun;
  MainDialog dialog;
  // A control is found by its object name and read through a named Qt property, so one table
  // covers button texts, group titles, tooltips and accessible names. The ampersands are part of
  // the expected text: they mark the shortcut letters.
  struct Expected {
    const char* name;
    const char* property;
    QString text;
  };
  const Expected texts[] = {
      {"quitButton", "text", QStringLiteral("&Quitter")},
      {"pdbBrowseButton", "text", QStringLiteral("Pa&rcourir")},
      {"pdbBrowseButton", "accessibleName", QStringLiteral("Parcourir pour le fichier PDB")},
      {"csvToPdbButton", "text", QStringLiteral("CSV -> PD&B")},
      {"openButton", "text", QStringLiteral("Ou&vrir le fichier CSV")},
      {"pdbGroup", "title", QStringLiteral("Fichier P&DB")},
      {"csvGroup", "title", QStringLiteral("Fichier &CSV ou tableur")},
      {"languageLabel", "toolTip", QStringLiteral("Langue de l'en-tête CSV")},
      {"languageLabel", "text", QStringLiteral("Français")},
      {"quitAction", "text", QStringLiteral("&Quitter")},
      {"englishAction", "text", QStringLiteral("&Anglais")},
      {"utf8CsvAction", "text", QStringLiteral("CSV en &UTF-8")},
      {"semicolonsAction", "text", QStringLiteral("&Points-virgules")},
      {"aboutAction", "text", QStringLiteral("À &propos")}};
  for (const Expected& e : texts) {
    QObject* control = dialog.findChild<QObject*>(QString::fromLatin1(e.name));
    // Stops the test at a missing control, as the next line would call through a null pointer.
    ASSERT_NE(control, nullptr) << e.name;
    // A property the control doesn't have gives an invalid QVariant, which reads as an empty
    // string, so a misspelt property name fails here too.
    EXPECT_EQ(control->property(e.property).toString(), e.text) << e.name;
  }
  QStringList menus;
  for (QAction* entry : findControl<QMenuBar>(dialog, "menuBar")->actions()) menus << entry->text();
  EXPECT_EQ(menus, (QStringList{"&Fichier", "&Langue", "&Options", "À &propos"}));
  // The action changes the language that the label names, that of the CSV header, and not the
  // window's: the label goes from "Français" to "Anglais", still a French word.
  findControl<QAction>(dialog, "englishAction")->trigger();
  EXPECT_EQ(findControl<QLabel>(dialog, "languageLabel")->text(), QStringLiteral("Anglais"));

  const AboutDialog about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("À propos de Csv2Vinorel"));
  EXPECT_EQ(findControl<QLabel>(about, "aboutText")->text(),
            QStringLiteral("Csv2Vinorel version 1.3"));
  EXPECT_EQ(findControl<QLabel>(about, "aboutLicence")->text(),
            QStringLiteral("Copyright (c) 2027 Les développeurs de Csv2Vinorel.\n"
                           "Logiciel libre sous licence MIT."));
}

TEST(WindowTranslations, TheLogsMessagesAreInFrenchToo) {
  const WindowTranslations french(kFrench);
  NoRememberedPaths firstRun;
  MainDialog dialog;
  // Nothing has been typed into the dialog, so the conversion has no CSV name to work with and
  // logs a single message. The loop that follows keeps the event loop running until the dialog is
  // no longer busy.
  findControl<QPushButton>(dialog, "csvToPdbButton")->click();
  while (dialog.busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(dialog.messages().rowCount(), 1);
  // Only the end is compared, so the test does not depend on what the log puts before the colon.
  EXPECT_TRUE(dialog.messages().line(0).endsWith(
      QStringLiteral(": Le nom du fichier CSV n'est pas indiqué")))
      << dialog.messages().line(0).toStdString();
}

TEST(WindowTranslations, QtsOwnFileDialogSpeaksFrenchToo) {
  const WindowTranslations french(kFrench);
  ASSERT_TRUE(french.hasQts()) << "Qt's translations (qt6-translations-l10n) are missing";
  // There is no parent widget, so the unique_ptr is the dialog's sole owner.
  const std::unique_ptr<QFileDialog> dialog = makeOpenFileDialog(
      nullptr, {QStringLiteral("Fichier PDB"), {QStringLiteral("Tous les fichiers (*)")}, QString()});
  // A native dialog is drawn by the system and has no QLabel children to search. With this option
  // Qt builds the dialog from its own widgets, whose texts come from Qt's translations.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  QStringList labels;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
  // One label known to come from Qt is enough, wherever it stands among the children. On failure
  // the message lists all the labels found.
  EXPECT_TRUE(labels.contains(QStringLiteral("Voir dans :"))) << labels.join(QStringLiteral(" | ")).toStdString();
}

TEST(WindowTranslations, EnglishInstallsNothing) {
  // The texts in the source are already English, so no translation is found for this locale and
  // the dialog below shows them as written.
  const WindowTranslations english(QLocale(QLocale::English, QLocale::UnitedKingdom));
  EXPECT_FALSE(english.hasOwn());
  const AboutDialog about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Csv2Vinorel"));
  EXPECT_EQ(findControl<QLabel>(about, "aboutLicence")->text(),
            QStringLiteral("Copyright (c) 2027 The Csv2Vinorel developers.\n"
                           "Free software under the MIT licence."));
}

}  // namespace
