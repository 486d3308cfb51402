// A log entry as the window shows it: in the window's language, with the sheet's row beside an imported record.
#pragma once

#include <QString>

#include "foundation/log.h"

// The entry's text in the language of the installed translation (the
// context "Message" of the window's translation file, keyed by the English
// pattern; the English text where there is none), its cells' Windows-1252
// texts decoded. Where the record is a row of the imported file, " (row N)"
// follows its number: record #5 is row 6 of the sheet, under its header.
QString windowMessage(const LogEntry& entry);
// The same after the entry's local time, "HH:MM:SS: ".
QString windowLine(const LogEntry& entry);
