// Start-up and the one modal run of the main window.
#include "converter_app.h"

#include "gui/main_dialog.h"
#include "gui/program_icon.h"

ConverterApp::ConverterApp(int& argc, char** argv) : QApplication(argc, argv) {
  setWindowIcon(programIcon());
}

int ConverterApp::run() {
  MainDialog dialog;
  dialog.exec();
  return 0;
}
