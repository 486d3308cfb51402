// The remembered settings as names and texts.
#include "remembered_settings.h"

namespace {

// The names the Qt window's settings file has always used.
constexpr std::string_view kPdbPath = "paths/pdb";
constexpr std::string_view kCsvPath = "paths/csv";
constexpr std::string_view kLanguage = "options/language";
constexpr std::string_view kUtf8Csv = "options/utf8";
constexpr std::string_view kSeparator = "options/separator";

// The separators accepted from a store; another character there leaves the setting as it was.
bool isSeparator(char c) { return c == ',' || c == ';' || c == '\t'; }

}  // namespace

RememberedSettings firstRunSettings() {
  RememberedSettings settings;
#ifdef _WIN32
  settings.pdbPath = "e:\\test\\vinorel\\bottles.pdb";
  settings.csvPath = "e:\\test\\vinorel\\bottles.txt";
#endif
  return settings;
}

std::vector<std::pair<std::string_view, std::string>> settingTexts(const RememberedSettings& settings) {
  // The names point to the constants above and stay valid; the texts are copies, so the list does
  // not depend on settings afterwards.
  return {
      {kPdbPath, settings.pdbPath},
      {kCsvPath, settings.csvPath},
      {kLanguage, settings.language == English ? "en" : "fr"},
      {kUtf8Csv, settings.utf8Csv ? "true" : "false"},
      {kSeparator, std::string(1, settings.csvSeparator)},
  };
}

// Reads back what settingTexts writes, one value per call and in no needed order; the two must
// agree on names and texts.
void takeSettingText(std::string_view name, std::string_view text, RememberedSettings& settings) {
  if (name == kPdbPath) {
    settings.pdbPath = text;
  } else if (name == kCsvPath) {
    settings.csvPath = text;
  } else if (name == kLanguage) {
    if (text == "fr") settings.language = French;
    if (text == "en") settings.language = English;
  } else if (name == kUtf8Csv) {
    // The outer test keeps an unknown text, such as "1", from being taken as false.
    if (text == "true" || text == "false") settings.utf8Csv = text == "true";
  } else if (name == kSeparator) {
    // The size is tested first, so an empty text is never indexed and ";;" is refused.
    if (text.size() == 1 && isSeparator(text[0])) settings.csvSeparator = text[0];
  }
}
