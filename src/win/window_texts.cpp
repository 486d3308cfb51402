// Resources looked up by language, so that the window follows the user's language whatever the thread's.
#include "window_texts.h"

namespace {

const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const LANGID kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);

// A string table block: 16 strings, each its length in UTF-16 units and its text.
constexpr UINT kStringsPerBlock = 16;

}  // namespace

LANGID windowLanguage() {
  // Only the primary language is compared, so Canadian French also gets kFrench.
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH ? kFrench : kEnglish;
}

std::wstring programName() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name = path;
  // With no separator, npos + 1 is 0 and the whole text is kept; likewise a name without a dot
  // stays whole below.
  name = name.substr(name.find_last_of(L"\\/") + 1);
  return name.substr(0, name.rfind(L'.'));
}

// The result points into the module's own resources: it is read-only, and the caller has nothing
// to free.
const void* WindowTexts::resource(LPCWSTR type, int id) const {
  for (LANGID language : {language_, kEnglish}) {
    HRSRC found = FindResourceExW(instance_, type, MAKEINTRESOURCEW(id), language);
    if (found == nullptr) continue;
    if (HGLOBAL loaded = LoadResource(instance_, found)) return LockResource(loaded);
  }
  return nullptr;
}

std::wstring WindowTexts::text(UINT id) const {
  // String 217 is in block 14 (217 / 16 + 1), at place 9 (217 % 16).
  const auto* block = static_cast<const WCHAR*>(resource(RT_STRING, static_cast<int>(id / kStringsPerBlock + 1)));
  if (block == nullptr) return {};
  // Steps over a length and its text; an empty string still takes one unit, its length 0.
  for (UINT i = 0; i < id % kStringsPerBlock; ++i) block += 1 + *block;
  // The stored text has no closing NUL, so its length is passed. A gap in a block found gives the
  // empty text, without trying English.
  return std::wstring(block + 1, *block);
}

std::wstring WindowTexts::text(UINT id, const std::wstring& argument) const {
  std::wstring filled = text(id);
  const size_t at = filled.find(L"%1");
  // Only the first "%1" is filled, and the argument itself is not searched.
  if (at != std::wstring::npos) filled.replace(at, 2, argument);
  return filled;
}

std::wstring WindowTexts::filter(UINT id) const {
  std::wstring filter = text(id);
  for (wchar_t& c : filter) {
    // The dialog's list must end with two NULs: a final '|' gives one and the string's own end the
    // other.
    if (c == L'|') c = L'\0';
  }
  return filter;
}

const DLGTEMPLATE* WindowTexts::dialog(int id) const {
  return static_cast<const DLGTEMPLATE*>(resource(RT_DIALOG, id));
}

HMENU WindowTexts::menu(int id) const {
  const void* menuTemplate = resource(RT_MENU, id);
  // Each call builds a new menu, which the caller must destroy unless a window takes it over.
  return menuTemplate != nullptr ? LoadMenuIndirectW(menuTemplate) : nullptr;
}
