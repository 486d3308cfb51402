// A log entry as the window shows it: in English or in French, the sheet's row beside an imported record.
#pragma once

#include <string>

#include "foundation/log.h"

// Its message with its arguments; a cell's text is the handheld's
// Windows-1252. Record #5 of an import is followed by "(row 6)".
std::wstring windowMessage(const LogEntry& entry, bool french);
// "HH:MM:SS: " in local time, then windowMessage.
std::wstring windowLine(const LogEntry& entry, bool french);
