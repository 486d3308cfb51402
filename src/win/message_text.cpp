// Filling a message's pattern, English or French, with its arguments, as the Qt window does.
#include "message_text.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "foundation/message_pattern.h"
#include "platform/wide_text.h"
#include "win/french_messages.h"

namespace {

// The French text of an English pattern, or null.
const char* french(const char* english) {
  for (size_t i = 0; i < kFrenchMessageCount; ++i) {
    if (std::strcmp(kFrenchMessages[i].english, english) == 0) return kFrenchMessages[i].french;
  }
  return nullptr;
}

}  // namespace

std::wstring windowMessage(const LogEntry& entry, bool inFrench) {
  const char* english = messageInfo(entry.kind).english;
  std::vector<std::string> arguments = argumentsInUtf8(entry);
  // The record's number, after its '#': the sheet's row beside it.
  const int record = recordArgument(entry);
  if (record >= 0 && entry.record > 0 && namesImportedRow(entry.kind)) {
    const char* row = inFrench ? french("(row %1)") : nullptr;
    arguments[static_cast<size_t>(record)] +=
        ' ' + fillPattern(row != nullptr ? row : "(row %1)", {std::to_string(entry.record + int64_t{1})});
  }
  const char* translated = inFrench ? french(english) : nullptr;
  return widenUtf8(fillPattern(translated != nullptr ? translated : numberedPattern(english), arguments).c_str());
}

std::wstring windowLine(const LogEntry& entry, bool inFrench) {
  std::tm local{};
  localtime_s(&local, &entry.time);
  wchar_t prefix[32] = {};
  const size_t n = std::wcsftime(prefix, std::size(prefix), L"%H:%M:%S: ", &local);
  return std::wstring(prefix, n) + windowMessage(entry, inFrench);
}
