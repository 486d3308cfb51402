// One REG_SZ value per setting, named as in every store of the settings.
#include "settings_store.h"

#include <windows.h>

#include <string>

#include "platform/wide_text.h"

namespace {

const wchar_t kKey[] = L"Software\\Csv2Vinorel";

// A string_view need not end with a NUL, so it is copied into a string before c_str is taken.
std::wstring wide(std::string_view text) { return widenUtf8(std::string(text).c_str()); }

// "group/name": the subkey group of the program's key, and its value name.
struct Place {
  std::wstring key;
  std::wstring value;
};
// Splits at the last slash: "paths/pdb" gives the key Software\Csv2Vinorel\paths and the value
// pdb. Slashes left in the group become deeper subkeys.
Place placeOf(std::string_view name) {
  const size_t slash = name.rfind('/');
  const std::string_view group = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
  std::wstring key = kKey;
  if (!group.empty()) key += L"\\" + wide(group);
  for (wchar_t& c : key) {
    if (c == L'/') c = L'\\';
  }
  // Without a slash, npos + 1 wraps to 0 and the whole name is the value's name.
  return Place{key, wide(name.substr(slash + 1))};
}

// Asks for the size first, then for the text. On failure, which includes a value that is not
// REG_SZ, text is left as it was.
bool readText(const Place& place, std::string& text) {
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, place.key.c_str(), place.value.c_str(), RRF_RT_REG_SZ, nullptr,
                   nullptr, &size) != ERROR_SUCCESS) {
    return false;
  }
  // The size is in bytes: "fr" with its NUL takes 6, which gives room for 4 units. The unused ones
  // go when c_str stops at the first NUL.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, place.key.c_str(), place.value.c_str(), RRF_RT_REG_SZ, nullptr,
                   value.data(), &size) != ERROR_SUCCESS) {
    return false;
  }
  text = narrowToUtf8(value.c_str());
  return true;
}

}  // namespace

RememberedSettings loadSettings() {
  RememberedSettings settings = firstRunSettings();
  for (const auto& [name, unused] : settingTexts(settings)) {
    std::string text;
    if (readText(placeOf(name), text)) takeSettingText(name, text, settings);
  }
  return settings;
}

bool storeSettings(const RememberedSettings& settings) {
  bool stored = true;
  for (const auto& [name, text] : settingTexts(settings)) {
    const Place place = placeOf(name);
    const std::wstring value = wide(text);
    // The write stands before "&& stored", so one failure does not keep the later settings from
    // being written. The byte count includes the closing NUL, as REG_SZ wants.
    stored = RegSetKeyValueW(HKEY_CURRENT_USER, place.key.c_str(), place.value.c_str(), REG_SZ,
                             value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
                 ERROR_SUCCESS &&
             stored;
  }
  return stored;
}
