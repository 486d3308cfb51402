// The cellar as a spreadsheet file (.ods, .xlsx) both ways, where the build has the spreadsheet library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/csv_import.h"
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

// Imports the first sheet with the CSV import's rules and messages (and,
// with setAside, its first bottles set aside as the CSV import does). A file
// that can't be read fails with "Can't read the spreadsheet file: <why>".
bool importSpreadsheet(std::string_view bytes, Language language, Cellar& cellar, Log& log,
                       CsvImportReport& report, ProgressMeter* progress = nullptr,
                       RecordSpool* setAside = nullptr);

// Writes the cellar to out as one sheet ("Cave" or "Cellar") of text cells:
// the export's header and cells, as Unicode characters. Each record whose
// characters the file can't hold is logged, and valuesChanged set to the
// count of such cells.
bool exportSpreadsheet(const Cellar& cellar, CellarFormat format, Language language, Log& log,
                       ByteOutput& out, int32_t& valuesChanged, ProgressMeter* progress = nullptr);
