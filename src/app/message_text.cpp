// One renderer of the log's messages for every window and the page.
#include "message_text.h"

#include <ctime>
#include <vector>

#include "app/french_texts.h"
#include "foundation/message_pattern.h"

namespace {

// The messages whose last argument is the system's reason, as the C
// library words it in English.
bool endsWithSystemReason(Message kind) {
  // These reasons are looked up in French separately, as they are arguments and not part of the
  // message's pattern.
  return kind == Message::FileNotOpened || kind == Message::FileNotCreated || kind == Message::LinkUnusable;
}

}  // namespace

std::string messageText(const LogEntry& entry, bool french) {
  const char* english = messageInfo(entry.kind).english;
  std::vector<std::string> arguments = argumentsInUtf8(entry);
  // A reason without a French text stays in English inside the French message.
  if (french && endsWithSystemReason(entry.kind) && !arguments.empty()) {
    if (const char* reason = frenchText("SystemError", arguments.back())) arguments.back() = reason;
  }
  // A negative recordArgument becomes a huge index here, so the next test checks the sign too
  // before the index is used.
  const auto record = static_cast<size_t>(entry.recordArgument);
  if (entry.recordArgument >= 0 && record < arguments.size() && entry.record > 0 &&
      namesImportedRow(entry.kind)) {
    // Record 5 becomes "5 (row 6)"; the sum is made in 64 bits so that the largest 32-bit record
    // does not overflow.
    arguments[record] += ' ' + fillPattern(inLanguage("Message", "(row %1)", french),
                                           {std::to_string(entry.record + int64_t{1})});
  }
  // The French texts already have %1 and %2, while the English pattern must first be numbered, so
  // inLanguage would not do here.
  const char* translated = french ? frenchText("Message", english) : nullptr;
  return fillPattern(translated != nullptr ? std::string(translated) : numberedPattern(english), arguments);
}

std::string messageLine(const LogEntry& entry, bool french) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &entry.time);
#else
  localtime_r(&entry.time, &local);
#endif
  char prefix[32];
  const size_t n = std::strftime(prefix, sizeof prefix, "%H:%M:%S: ", &local);
  return std::string(prefix, n) + messageText(entry, french);
}
