// A log entry as the windows and the page show it: in the window's language, the sheet's row beside an imported record.
#pragma once

#include <string>

#include "foundation/log.h"

// The entry's message with its arguments, in UTF-8: French from the
// translation file when french (the English text where it has none), its
// cells' Windows-1252 texts decoded. Where the record is a row of the
// imported file, " (row N)" follows its number: record #5 is row 6 of the
// sheet, under its header.
std::string messageText(const LogEntry& entry, bool french);
// "HH:MM:SS: " in local time, then messageText.
std::string messageLine(const LogEntry& entry, bool french);
