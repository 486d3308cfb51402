// The import of a cellar from a table, a CSV file's bytes or a sheet's rows: the one loop that the converter, the fuzz targets and the benchmarks run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/shared_bytes.h"
#include "formats/table_rows.h"
#include "model/cellar.h"
#include "model/column_names.h"

class Log;
class ProgressMeter;
class RecordSpool;

// What the import of a table, a CSV file's or a sheet's, came to.
struct TableImportReport {
  int32_t bottlesRead = 0;
  // Rows refused for their cell count.
  int32_t rowsLeftOut = 0;
  // Cells stored otherwise than written, or left empty, each once: a
  // quantity or a date the handheld can't hold, characters it can't show,
  // a text cut at a NUL, a formula with no value.
  int32_t valuesChanged = 0;
  // Non-empty cells of unknown columns, cells right of a sheet's header, and
  // left cells of a column given twice that differ from the one read, in
  // the rows taken.
  int32_t cellsNotImported = 0;
  // The number of the table's last record (rows under the header).
  int32_t records = 0;
  // Other sheets of the file that hold bottles and were not read.
  int32_t sheetsNotRead = 0;
};

// Adds one bottle per accepted row to cellar (empty on entry), and logs,
// in this order: the encoding when it is not the handheld's, each unknown
// header cell, the number of recognised cells, how dates with slashes are
// read, each row's problems, the counts. The whole file is checked before
// any row is reported: a file that can't give a cellar (empty, a quote
// never closed, a header or a cell too large, too many bottles, no known
// column, no row taken) logs why as the last line and returns false with
// the cellar empty.
//
// The encoding is decided from all the bytes first (see csvEncodingOf), and
// each cell is decoded once, as its bottle is built. Texts are stored as
// Windows-1252 bytes; those that need no decoding stay in `bytes`, which
// the cellar keeps alive. `language` only breaks the tie when nothing else
// tells the order of dates written with slashes.
// progress, when given, is told how far the rows are read. With setAside,
// the first bottles may be set aside there as the cellar grows (see
// RecordSpool); the cellar then holds the last ones, and a failure empties
// both.
bool importCsv(const SharedBytes& bytes, Language language, Cellar& cellar, Log& log,
               TableImportReport& report, ProgressMeter* progress = nullptr,
               RecordSpool* setAside = nullptr);
// The same on bytes that the caller keeps: the cellar holds a copy of them.
bool importCsv(std::string_view bytes, Language language, Cellar& cellar, Log& log,
               TableImportReport& report, ProgressMeter* progress = nullptr);

// The same rules, messages and counts for the first sheet of a spreadsheet
// file, whose cells are UTF-8 texts (no encoding line is logged). Texts are
// copied: rows may go once read.
bool importSheet(TableRows& rowsUtf8, Language language, Cellar& cellar, Log& log,
                 TableImportReport& report, ProgressMeter* progress = nullptr,
                 RecordSpool* setAside = nullptr);
// The same for a further sheet of one file, read into the cellar (and
// setAside) after what the sheets before it gave: its records are numbered
// from recordsBefore + 1, report tells of this sheet alone, and a failure
// empties both.
bool importFurtherSheet(TableRows& rows, int32_t recordsBefore, Language language, Cellar& cellar,
                        Log& log, TableImportReport& report, ProgressMeter* progress = nullptr,
                        RecordSpool* setAside = nullptr);
// The same for a sheet held whole.
bool importSheet(const std::vector<std::vector<std::string>>& rowsUtf8, Language language,
                 Cellar& cellar, Log& log, TableImportReport& report,
                 ProgressMeter* progress = nullptr, RecordSpool* setAside = nullptr);
