// Writes the CSV header line and one line per bottle, every cell between double quotes.
#pragma once

#include <cstdint>

class Bottle;
class OutputFile;

// Lines end with CR LF. A double quote inside a value is written as two;
// every other byte as it is. The 18 names follow currentLanguage; then, for
// each event number j below maxEvents, the cells "Date<j>" and "Note<j>".
// Return false when a write failed.
bool writeCsvHeader(OutputFile& out, int32_t maxEvents);

// The 18 column cells, then for each j below maxEvents the date of event j
// (empty for the zero date) and its note, empty cells where the bottle has
// fewer events. With utf8, every byte is written as its Windows-1252
// character in UTF-8.
bool writeCsvRow(OutputFile& out, const Bottle& bottle, int32_t maxEvents, bool utf8 = false);
