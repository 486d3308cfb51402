// The window's resources in the user's language: dialog templates, the menu and the string table, English or French.
#pragma once

#include <windows.h>

#include <string>

// French when the user's interface language is French, else English.
LANGID windowLanguage();

// The program file's name without its extension: the title of every box.
std::wstring programName();

// The resources of one language, falling back to English where a resource
// lacks that language.
class WindowTexts {
 public:
  WindowTexts(HINSTANCE instance, LANGID language) : instance_(instance), language_(language) {}

  HINSTANCE instance() const { return instance_; }
  bool french() const { return PRIMARYLANGID(language_) == LANG_FRENCH; }
  // The empty text when the string does not exist.
  std::wstring text(UINT id) const;
  // text(id) with "%1" replaced by argument.
  std::wstring text(UINT id, const std::wstring& argument) const;
  // A file dialog's filter: the text's '|' made NULs.
  std::wstring filter(UINT id) const;
  const DLGTEMPLATE* dialog(int id) const;
  HMENU menu(int id) const;

 private:
  const void* resource(LPCWSTR type, int id) const;

  HINSTANCE instance_;
  LANGID language_;
};
