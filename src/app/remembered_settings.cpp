// The remembered settings as names and texts.
#include "remembered_settings.h"

namespace {

constexpr std::string_view kPdbPath = "PdbPath";
constexpr std::string_view kCsvPath = "CsvPath";
constexpr std::string_view kLanguage = "Language";
constexpr std::string_view kUtf8Csv = "Utf8Csv";
constexpr std::string_view kSeparator = "Separator";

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
  return {
      {kPdbPath, settings.pdbPath},
      {kCsvPath, settings.csvPath},
      {kLanguage, settings.language == English ? "en" : "fr"},
      {kUtf8Csv, settings.utf8Csv ? "1" : "0"},
      {kSeparator, std::string(1, settings.csvSeparator)},
  };
}

void takeSettingText(std::string_view name, std::string_view text, RememberedSettings& settings) {
  if (name == kPdbPath) {
    settings.pdbPath = text;
  } else if (name == kCsvPath) {
    settings.csvPath = text;
  } else if (name == kLanguage) {
    if (text == "fr") settings.language = French;
    if (text == "en") settings.language = English;
  } else if (name == kUtf8Csv) {
    if (text == "1" || text == "0") settings.utf8Csv = text == "1";
  } else if (name == kSeparator) {
    if (text.size() == 1 && isSeparator(text[0])) settings.csvSeparator = text[0];
  }
}
