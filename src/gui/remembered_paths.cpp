// The last run's paths and options in an INI file of the user's settings folder.
#include "remembered_paths.h"

#include <QSettings>
#include <QString>
#include <memory>

#include "gui/qt_text.h"

namespace {

// The format and scope are explicit so that tests can move the file with
// QSettings::setPath; the program gives Qt no names of its own.
std::unique_ptr<QSettings> settings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Csv2Vinorel"), QStringLiteral("csv2vinorel"));
}

}  // namespace

// Every value goes through the file-name encoding that paths need; the
// others are ASCII, the same in any encoding.
RememberedSettings loadRememberedSettings() {
  const std::unique_ptr<QSettings> stored = settings();
  RememberedSettings remembered = firstRunSettings();
  for (const auto& setting : settingTexts(remembered)) {
    const QString key = QString::fromLatin1(setting.first.data(), static_cast<qsizetype>(setting.first.size()));
    if (stored->contains(key)) takeSettingText(setting.first, pathToText(stored->value(key).toString()), remembered);
  }
  if (remembered.csvSeparator == '\t') remembered.csvSeparator = ',';
  return remembered;
}

void rememberSettings(const RememberedSettings& remembered) {
  const std::unique_ptr<QSettings> stored = settings();
  for (const auto& [name, text] : settingTexts(remembered)) {
    stored->setValue(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), pathFromText(text));
  }
}
