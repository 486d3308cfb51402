// csv2vinorel: the converter's window, with the files of its command line in its path fields.
#include <cstdio>
#include <cstring>

#include "gui/converter_app.h"
#include "gui/window_arguments.h"

namespace {

int unknownOption(const char* option) {
  std::fprintf(stderr, "csv2vinorel: unknown option '%s'\nTry 'csv2vinorel --help' for more information.\n",
               option);
  return 2;
}

// Qt's own options, which Qt takes with one dash or two.
bool isQtOption(const char* name) {
  static const char* const kQtOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                           "qwindowgeometry", "qwindowicon", "qwindowtitle", "reverse",
                                           "session", "display", "geometry", "style", "stylesheet",
                                           "widgetcount", "name", "title", "visual", "sync"};
  for (const char* option : kQtOptions) {
    if (std::strcmp(name, option) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i], "--help") != 0 &&
        std::strcmp(argv[i], "--version") != 0 && !isQtOption(argv[i] + 2)) {
      return unknownOption(argv[i]);
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(windowHelp().toLocal8Bit().constData(), stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs(windowVersion().toLocal8Bit().constData(), stdout);
      return 0;
    }
  }
  ConverterApp app(argc, argv);
  // Qt has taken its own options (-platform, -style…) out of the arguments.
  const WindowArguments arguments = readWindowArguments(QCoreApplication::arguments().mid(1));
  if (!arguments.unknownOption.isEmpty()) return unknownOption(arguments.unknownOption.toLocal8Bit().constData());
  return app.run(arguments);
}
