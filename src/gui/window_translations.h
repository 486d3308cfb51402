// The window's texts in the user's language: the program's own translation and Qt's for its dialogs.
#pragma once

#include <QLocale>
#include <QTranslator>

// Installs both translations for locale while it lives, when they exist
// (the program's own are built into it; Qt's come from Qt's translations
// folder). English, or a language with no translation, installs nothing and
// the texts stay as written.
class WindowTranslations {
 public:
  explicit WindowTranslations(const QLocale& locale);
  ~WindowTranslations();
  WindowTranslations(const WindowTranslations&) = delete;
  WindowTranslations& operator=(const WindowTranslations&) = delete;

  bool hasOwn() const { return ownInstalled_; }
  bool hasQts() const { return qtInstalled_; }

 private:
  QTranslator own_;
  QTranslator qt_;
  bool ownInstalled_ = false;
  bool qtInstalled_ = false;
};

// The window's own translation, French, is installed: the window speaks
// French, its messages too.
bool windowSpeaksFrench();
