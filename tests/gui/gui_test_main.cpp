// The window tests' main: the program's own application object, on Qt's offscreen platform unless
// told otherwise, in English, with its settings in a folder of its own.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

#include "gui/converter_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests at build time has no display either.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never the user's settings: neither the remembered paths nor what Qt's
  // file dialog keeps.
  const QTemporaryDir settings;
  if (!settings.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  // The texts the tests check are the English ones, whatever the machine's language.
  ConverterApp app(argc, argv, QLocale(QLocale::English, QLocale::UnitedStates));
  return RUN_ALL_TESTS();
}
