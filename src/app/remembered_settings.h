// What the windows keep between two runs, and the names and texts they store it under.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/fields.h"

// Both paths and every option of the window.
struct RememberedSettings {
  std::string pdbPath;
  std::string csvPath;
  Language language = French;
  bool utf8Csv = false;
  char csvSeparator = ',';
};

// A first run's settings: on Windows the paths the program always had
// ("e:\test\vinorel\bottles.pdb", "...\bottles.txt"), elsewhere no paths.
RememberedSettings firstRunSettings();

// The stored values as name and text, one per setting. The names are the
// same in every store: "group/name", a section and a key of an INI file, a
// subkey and a value in the registry. The texts are plain: "fr"/"en",
// "true"/"false", the separator character.
std::vector<std::pair<std::string_view, std::string>> settingTexts(const RememberedSettings& settings);

// Takes one stored value into settings. A name that is not known, or a text
// that does not fit its setting (a separator other than ',' ';' or a tab),
// leaves settings as they were: a damaged store costs that one setting only.
void takeSettingText(std::string_view name, std::string_view text, RememberedSettings& settings);
