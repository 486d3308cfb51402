// Start-up and the one modal run of the main window.
#include "converter_app.h"

#include "gui/main_dialog.h"
#include "gui/program_icon.h"
#include "gui/window_arguments.h"
#include "gui/window_translations.h"

ConverterApp::ConverterApp(int& argc, char** argv, const QLocale& locale)
    : QApplication(argc, argv), translations_(std::make_unique<WindowTranslations>(locale)) {
  setWindowIcon(programIcon());
}

ConverterApp::~ConverterApp() = default;

int ConverterApp::run(const WindowArguments& arguments) {
  MainDialog dialog;
  dialog.putPaths(arguments.pdbPath, arguments.csvPath);
  dialog.exec();
  return 0;
}

int ConverterApp::run() { return run(WindowArguments()); }
