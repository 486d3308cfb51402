// The cellar as a spreadsheet file (.ods, .xlsx) both ways, where the build has the spreadsheet library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/table_import.h"
#include "model/cellar.h"
#include "model/fields.h"

class ByteOutput;
class Log;
class ProgressMeter;
class RecordSpool;

enum class CellarFormat { Csv, Ods, Xlsx };

// The format an output path asks for by its extension (case-insensitive):
// .ods and .xlsx, anything else CSV.
CellarFormat formatOfPath(const std::string& path);
// The extension of a derived output path: ".txt" for CSV (as always), else
// ".ods" or ".xlsx".
const char* extensionOf(CellarFormat format);

// A ZIP archive: what every .ods and .xlsx file is, and no CSV file.
bool looksLikeSpreadsheet(std::string_view bytes);

// Which sheets of a spreadsheet file are read.
struct SheetChoice {
  enum class Kind {
    // The first shown sheet whose header names a known column; each later
    // one whose header names three and which has a row under it is told.
    First,
    // The shown sheet of that name whose header names a known column.
    Named,
    // The first, then each of those later ones, records numbered on.
    All,
  };
  Kind kind = Kind::First;
  std::string name;  // Named: in UTF-8
};

// Imports the sheets chosen with the CSV import's rules and messages (and,
// with setAside, the first bottles set aside as the CSV import does). A file
// that can't be read fails with "Can't read the spreadsheet file: <why>", a
// name that no such sheet has with "There is no sheet '%s' holding bottles".
bool importSpreadsheet(std::string_view bytes, Language language, Cellar& cellar, Log& log,
                       TableImportReport& report, ProgressMeter* progress = nullptr,
                       RecordSpool* setAside = nullptr, const SheetChoice& choice = {});

// Writes the cellar to out as one sheet ("Cave" or "Cellar") of text cells:
// the export's header and cells, as Unicode characters. Each record whose
// characters the file can't hold is logged, and valuesChanged set to the
// count of such cells.
bool exportSpreadsheet(const Cellar& cellar, CellarFormat format, Language language, Log& log,
                       ByteOutput& out, int32_t& valuesChanged, ProgressMeter* progress = nullptr);
