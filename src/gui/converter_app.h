// The application object: it runs the main window and the process ends when that window closes.
#pragma once

#include <QApplication>
#include <QLocale>
#include <memory>

class WindowTranslations;
struct WindowArguments;

// One for the whole process. It gives Qt no application name of its own, so
// the program file's name stands wherever a name is shown.
class ConverterApp : public QApplication {
 public:
  // argc and argv as given to main; they must outlive the object. The
  // window speaks the language of locale, the system's by default.
  ConverterApp(int& argc, char** argv, const QLocale& locale = QLocale::system());
  ~ConverterApp() override;

  // Builds the main window with the paths of arguments in its fields, runs
  // it modally until it closes and destroys it. No event loop of the
  // application's own follows. Returns the exit status.
  int run(const WindowArguments& arguments);
  int run();

 private:
  std::unique_ptr<WindowTranslations> translations_;
};
