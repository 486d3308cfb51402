// The last run's paths in an INI file of the user's settings folder.
#include "remembered_paths.h"

#include <QSettings>
#include <QString>
#include <memory>

#include "gui/qt_text.h"

namespace {

const QString kPdbKey = QStringLiteral("paths/pdb");
const QString kCsvKey = QStringLiteral("paths/csv");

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

void loadRememberedPaths(std::string& pdbPath, std::string& csvPath) {
  const std::unique_ptr<QSettings> stored = settings();
  pdbPath = pathToText(stored->value(kPdbKey, kFirstPdbPath).toString());
  csvPath = pathToText(stored->value(kCsvKey, kFirstCsvPath).toString());
}

void rememberPaths(const std::string& pdbPath, const std::string& csvPath) {
  const std::unique_ptr<QSettings> stored = settings();
  stored->setValue(kPdbKey, pathFromText(pdbPath));
  stored->setValue(kCsvKey, pathFromText(csvPath));
}
