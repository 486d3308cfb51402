// Tests of the window's message texts: English and French, arguments in the translation's order, rows beside imported records.
#include "gui/message_text.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "gui/window_translations.h"
#include "gui_test_support.h"

namespace {

// Pairs log entries with the exact text the window should show in English and in French. The same
// table is run twice, first with no translation set up, then with a WindowTranslations object
// alive, which windowMessage picks up without being passed it. Two further tests check the French
// text of every entry in kMessages against its English pattern, and the time at the start of a
// line.
struct Case {
  const char* label;
  LogEntry entry;
  QString english;
  QString french;
};

// A CSV record's sheet row is its number plus one: record 1 is row 2, record 5 is row 6. The byte
// \xE9 is é in Windows-1252. The "%1" inside the cell must come out unchanged, which would fail if
// arguments were filled in one after another and the cell's own mark were taken for a placeholder.
const Case kCases[] = {
    {"a short row of the CSV file: its sheet row, arguments reordered in French",
     makeLogEntry(Message::WrongValueCount, 20, Record{1}, 18),
     QStringLiteral("There is 20 values for the records #1 (row 2) while waiting for 18"),
     QStringLiteral("La fiche n° 1 (ligne 2) a 20 valeurs au lieu de 18")},
    {"a cell's Windows-1252 text, and a cell holding a placeholder of its own",
     makeLogEntry(Message::QuantityDoesNotFit, "%1 \xE9t\xE9", Record{5}, 127),
     QStringLiteral("The quantity '%1 été' in the record #5 (row 6) does not fit; 127 is stored"),
     QStringLiteral("La quantité « %1 été » de la fiche n° 5 (ligne 6) ne tient pas ; 127 est enregistré")},
    {"a PDB record has no sheet row", makeLogEntry(Message::RecordCutShort, Record{4}),
     QStringLiteral("The record #4 is cut short"), QStringLiteral("La fiche n° 4 est tronquée")},
    {"no argument", makeLogEntry(Message::PdbStored), QStringLiteral("OK, that's done."),
     QStringLiteral("OK, c'est fait.")},
};

TEST(WindowMessage, EnglishWithoutATranslation) {
  for (const Case& c : kCases) EXPECT_EQ(windowMessage(c.entry), c.english) << c.label;
}

TEST(WindowMessage, FrenchFromTheWindowsTranslationFile) {
  const WindowTranslations french(QLocale(QLocale::French, QLocale::France));
  // Stops here if the French file wasn't loaded, instead of failing once for each case.
  ASSERT_TRUE(french.hasOwn());
  for (const Case& c : kCases) EXPECT_EQ(windowMessage(c.entry), c.french) << c.label;
}

// Each message has its French text, with each of the English pattern's
// arguments once, so that none is lost or shown twice.
TEST(WindowMessage, EveryMessageHasAFrenchTextTakingAllItsArguments) {
  const WindowTranslations french(QLocale(QLocale::French, QLocale::France));
  // Takes a single digit, so it can tell apart the placeholders %1 to %9 only.
  const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
  for (const MessageInfo& info : kMessages) {
    const QString english = QString::fromLatin1(info.english);
    // The English pattern is the lookup key. Qt returns the key itself when it finds no
    // translation, so an equal text means a missing one.
    const QString translated = QCoreApplication::translate("Message", info.english);
    EXPECT_NE(translated, english)
        << info.english << ": give it a French text in translations/csv2vinorel_fr.ts, context Message";
    // The English patterns mark arguments with %d and %s, the French ones with numbers.
    const qsizetype arguments = english.count(QStringLiteral("%d")) + english.count(QStringLiteral("%s"));
    QList<int> used;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(translated)) {
      used << match.captured(1).toInt();
    }
    // French may reorder its arguments, so only the set counts: 2, 1 sorts to 1, 2 and passes,
    // while 1, 1 or a lone 1 fails against the expected 1, 2.
    std::sort(used.begin(), used.end());
    QList<int> expected;
    for (int i = 1; i <= arguments; ++i) expected << i;
    EXPECT_EQ(used, expected) << info.english << " -> " << translated.toStdString();
  }
}

TEST(WindowMessage, TheLineStartsWithTheLocalTime) {
  LogEntry entry = makeLogEntry(Message::CsvBottlesRead, 37);
  // The moment is fixed but its local time depends on the machine's time zone, so the pattern asks
  // only for digits in the time.
  entry.time = 1700000000;
  const QString line = windowLine(entry);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: There was '37' bottles read "
                                                "from the CSV file$"))
                  .match(line)
                  .hasMatch())
      << line.toStdString();
}

}  // namespace
