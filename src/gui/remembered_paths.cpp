// The last run's paths and options in an INI file of the user's settings folder.
#include "remembered_paths.h"

#include <QSettings>
#include <QString>
#include <memory>

#include "gui/qt_text.h"

namespace {

const QString kPdbKey = QStringLiteral("paths/pdb");
const QString kCsvKey = QStringLiteral("paths/csv");
const QString kLanguageKey = QStringLiteral("options/language");
const QString kUtf8Key = QStringLiteral("options/utf8");
const QString kSeparatorKey = QStringLiteral("options/separator");

#ifdef Q_OS_WIN
const QString kFirstPdbPath = QStringLiteral("e:\\test\\vinorel\\bottles.pdb");
const QString kFirstCsvPath = QStringLiteral("e:\\test\\vinorel\\bottles.txt");
#else
const QString kFirstPdbPath;
const QString kFirstCsvPath;
#endif

// The format and scope are explicit so that tests can move the file with
// QSettings::setPath; the program gives Qt no names of its own.
std::unique_ptr<QSettings> settings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Csv2Vinorel"), QStringLiteral("csv2vinorel"));
}

}  // namespace

RememberedChoices loadRememberedChoices() {
  const std::unique_ptr<QSettings> stored = settings();
  RememberedChoices choices;
  choices.pdbPath = pathToText(stored->value(kPdbKey, kFirstPdbPath).toString());
  choices.csvPath = pathToText(stored->value(kCsvKey, kFirstCsvPath).toString());
  if (stored->value(kLanguageKey).toString() == QStringLiteral("en")) choices.language = English;
  choices.utf8Output = stored->value(kUtf8Key).toString() == QStringLiteral("true");
  if (stored->value(kSeparatorKey).toString() == QStringLiteral(";")) choices.csvSeparator = ';';
  return choices;
}

void rememberChoices(const RememberedChoices& choices) {
  const std::unique_ptr<QSettings> stored = settings();
  stored->setValue(kPdbKey, pathFromText(choices.pdbPath));
  stored->setValue(kCsvKey, pathFromText(choices.csvPath));
  stored->setValue(kLanguageKey, choices.language == English ? QStringLiteral("en") : QStringLiteral("fr"));
  stored->setValue(kUtf8Key, choices.utf8Output ? QStringLiteral("true") : QStringLiteral("false"));
  stored->setValue(kSeparatorKey, QString(QLatin1Char(choices.csvSeparator)));
}
