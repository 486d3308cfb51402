// Loading and installing the two translators.
#include "window_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

// Loads and installs the two translators independently, so one can be missing without affecting
// the other. Each flag is set only when both steps succeeded, and the destructor removes just
// those translators.
WindowTranslations::WindowTranslations(const QLocale& locale) {
  ownInstalled_ = own_.load(locale, QStringLiteral("csv2vinorel"), QStringLiteral("_"),
                            QStringLiteral(":/csv2vinorel/translations")) &&
                  QCoreApplication::installTranslator(&own_);
  qtInstalled_ = qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&qt_);
}

WindowTranslations::~WindowTranslations() {
  if (ownInstalled_) QCoreApplication::removeTranslator(&own_);
  if (qtInstalled_) QCoreApplication::removeTranslator(&qt_);
}

bool windowSpeaksFrench() {
  // The probe has to be a MainDialog text, ampersand included, whose translation differs from it;
  // an unchanged result reads as no translation.
  const char* probe = "&Quit";
  return QCoreApplication::translate("MainDialog", probe) != QLatin1String(probe);
}
