// The window tests' main: the program's own application object, on Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "gui/converter_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests at build time has no display either.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ConverterApp app(argc, argv);
  return RUN_ALL_TESTS();
}
