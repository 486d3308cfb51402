// One REG_SZ value per setting, named as in every store of the settings.
#include "settings_store.h"

#include <windows.h>

#include <string>

#include "platform/wide_text.h"

namespace {

const wchar_t kKey[] = L"Software\\Csv2Vinorel";

std::wstring wide(std::string_view text) { return widenUtf8(std::string(text).c_str()); }

}  // namespace

RememberedSettings loadSettings() {
  RememberedSettings settings = firstRunSettings();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return settings;
  for (const auto& [name, unused] : settingTexts(settings)) {
    const std::wstring valueName = wide(name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
      continue;
    }
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS) {
      continue;
    }
    // The stored text may or may not end with its NUL.
    value.resize(wcsnlen(value.c_str(), size / sizeof(wchar_t)));
    takeSettingText(name, narrowToUtf8(value.c_str()), settings);
  }
  RegCloseKey(key);
  return settings;
}

bool storeSettings(const RememberedSettings& settings) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  bool stored = true;
  for (const auto& [name, text] : settingTexts(settings)) {
    const std::wstring value = wide(text);
    stored = RegSetValueExW(key, wide(name).c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS &&
             stored;
  }
  RegCloseKey(key);
  return stored;
}
