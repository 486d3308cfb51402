// The CSV lines of the export: the header of the chosen language, then one line per bottle.
#pragma once

#include <string>
#include <vector>

#include "model/cellar.h"

class ByteOutput;
class ProgressMeter;
#include "model/fields.h"

struct CsvExportOptions {
  Language language = French;
  // UTF-8 with a byte-order mark instead of the handheld's bytes.
  bool utf8 = false;
  char separator = ',';
};

// The header cells: the 18 names, then "Date<j>" and "Note<j>" for j up to
// the largest event count of the cellar.
std::vector<std::string> csvHeaderCells(const Cellar& cellar, Language language);

// One bottle's cells in header order, as the export writes them (its
// events' dates "dd-mm-yyyy" or empty, and notes), for `events` events.
void csvRowCells(const Cellar& cellar, const Bottle& bottle, uint32_t events,
                 std::vector<std::string>& cells);

// The largest event count of the cellar's bottles.
uint32_t maxEventCount(const Cellar& cellar);

// Appends the whole file to out: every cell between double quotes, a double
// quote inside doubled, lines ending with CR LF.
void exportCsv(const Cellar& cellar, const CsvExportOptions& options, std::string& out);
// The same into an output that may hand its bytes on as they come; it stops
// early when the output fails. progress, when given, is told the bottles written.
void exportCsv(const Cellar& cellar, const CsvExportOptions& options, ByteOutput& output,
               ProgressMeter* progress = nullptr);
