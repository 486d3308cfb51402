// The model's rendering of a message, as the window's wide text.
#include "message_text.h"

#include "app/message_text.h"
#include "platform/wide_text.h"

std::wstring windowMessage(const LogEntry& entry, bool inFrench) {
  return widenUtf8(messageText(entry, inFrench).c_str());
}

std::wstring windowLine(const LogEntry& entry, bool inFrench) {
  return widenUtf8(messageLine(entry, inFrench).c_str());
}
