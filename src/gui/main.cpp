// csv2vinorel: the converter's window.
#include "gui/converter_app.h"

int main(int argc, char** argv) {
  ConverterApp app(argc, argv);
  return app.run();
}
