// Filling a message's pattern, English or French, with its arguments, as the Qt window does.
#include "message_text.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "foundation/windows1252.h"
#include "platform/wide_text.h"
#include "win/french_messages.h"

namespace {

std::wstring fromWindows1252(const std::string& bytes) {
  std::wstring text;
  for (char c : bytes) text += static_cast<wchar_t>(windows1252ToUnicode(static_cast<uint8_t>(c)));
  return text;
}

// The French text of an English pattern, or null.
const char* french(const char* english) {
  for (size_t i = 0; i < kFrenchMessageCount; ++i) {
    if (std::strcmp(kFrenchMessages[i].english, english) == 0) return kFrenchMessages[i].french;
  }
  return nullptr;
}

// The English pattern with its %d and %s numbered %1, %2... in their order,
// as the translations write them.
std::wstring numbered(const char* english) {
  std::wstring pattern;
  int argument = 0;
  for (const char* p = english; *p != '\0'; ++p) {
    if (*p == '%' && (p[1] == 'd' || p[1] == 's')) {
      pattern += L'%' + std::to_wstring(++argument);
      ++p;
    } else if (*p == '%' && p[1] == '%') {
      pattern += L'%';
      ++p;
    } else {
      pattern += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    }
  }
  return pattern;
}

std::wstring pattern(const char* english, bool inFrench) {
  const char* translated = inFrench ? french(english) : nullptr;
  return translated != nullptr ? widenUtf8(translated) : numbered(english);
}

// Puts argument n (1-based) for each "%n" in one pass, so that a cell's own
// "%1" stays as it is.
std::wstring filled(const std::wstring& pattern, const std::vector<std::wstring>& arguments) {
  std::wstring result;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] >= L'1' && pattern[i + 1] <= L'9') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - L'0');
      if (n <= arguments.size()) {
        result += arguments[n - 1];
        ++i;
        continue;
      }
    }
    result += pattern[i];
  }
  return result;
}

}  // namespace

std::wstring windowMessage(const LogEntry& entry, bool inFrench) {
  const char* english = messageInfo(entry.kind).english;
  std::vector<std::wstring> arguments;
  size_t number = 0;
  size_t text = 0;
  for (const char* p = english; *p != '\0'; ++p) {
    if (*p != '%' || (p[1] != 'd' && p[1] != 's')) {
      if (*p == '%') ++p;
      continue;
    }
    if (p[1] == 'd') {
      const int64_t value = entry.numbers[number++];
      std::wstring shown = std::to_wstring(value);
      // The record's number, after its '#': the sheet's row beside it.
      if (p > english && p[-1] == '#' && value == entry.record && entry.record > 0 &&
          namesImportedRow(entry.kind)) {
        const char* row = inFrench ? french("(row %1)") : nullptr;
        shown += L' ' + filled(row != nullptr ? widenUtf8(row) : L"(row %1)", {std::to_wstring(value + 1)});
      }
      arguments.push_back(shown);
    } else {
      arguments.push_back(fromWindows1252(entry.texts[text++]));
    }
    ++p;
  }
  return filled(pattern(english, inFrench), arguments);
}

std::wstring windowLine(const LogEntry& entry, bool inFrench) {
  std::tm local{};
  localtime_s(&local, &entry.time);
  wchar_t prefix[32] = {};
  const size_t n = std::wcsftime(prefix, std::size(prefix), L"%H:%M:%S: ", &local);
  return std::wstring(prefix, n) + windowMessage(entry, inFrench);
}
