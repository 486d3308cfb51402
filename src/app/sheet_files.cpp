// Spreadsheet files read into the import's rows and written from the export's cells.
#include "sheet_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/log.h"
#include "foundation/windows1252.h"
#include "formats/csv_export.h"
#include "formats/pdb_file.h"

#ifdef CSV2VINOREL_HAS_SPREADSHEET
#include "spreadsheet/spreadsheet.h"
#endif

namespace {

bool endsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

CellarFormat formatOfPath(const std::string& path) {
  if (endsWithNoCase(path, ".ods")) return CellarFormat::Ods;
  if (endsWithNoCase(path, ".xlsx")) return CellarFormat::Xlsx;
  return CellarFormat::Csv;
}

const char* extensionOf(CellarFormat format) {
  switch (format) {
    case CellarFormat::Ods:
      return ".ods";
    case CellarFormat::Xlsx:
      return ".xlsx";
    case CellarFormat::Csv:
      break;
  }
  return ".txt";
}

bool looksLikeSpreadsheet(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

#ifdef CSV2VINOREL_HAS_SPREADSHEET

bool importSpreadsheet(std::string_view bytes, Language language, Cellar& cellar, Log& log,
                       CsvImportReport& report) {
  // A header and one row more than a database holds: enough to tell that a
  // sheet has too many, without keeping the rest.
  constexpr size_t kRowsKept = static_cast<size_t>(kMaxRecords) + 2;
  std::vector<std::vector<std::string>> rows;
  bool more = false;
  std::string reason;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const bool read = readSpreadsheet(
      std::span<const uint8_t>(data, bytes.size()),
      [&](const SheetRow& row) {
        if (rows.size() == kRowsKept) {
          more = true;
          return false;
        }
        std::vector<std::string>& cells = rows.emplace_back();
        cells.reserve(row.size());
        for (const SheetCell& cell : row) cells.push_back(cell.text);
        return true;
      },
      reason);
  if (!read) {
    log.add(Message::SheetUnreadable, reason);
    return false;
  }
  if (more) {
    log.add(Message::SheetTooManyRows, kMaxRecords + 1);
    return false;
  }
  return importSheet(rows, language, cellar, log, report);
}

bool exportSpreadsheet(const Cellar& cellar, CellarFormat format, Language language, Log& log,
                       ByteOutput& out, bool& valuesChanged) {
  // The rows are made again for each walk the writer makes, so that no more
  // than one is held at a time.
  std::vector<std::string> header;
  for (const std::string& name : csvHeaderCells(cellar, language)) {
    appendWindows1252AsUtf8(header.emplace_back(), name.data(), name.size());
  }
  const uint32_t events = maxEventCount(cellar);
  const SheetRowWalk rows = [&](const SheetRowVisitor& visit) {
    visit(header);
    std::vector<std::string> cells;
    std::vector<std::string> row;
    for (const Bottle& bottle : cellar.bottles()) {
      csvRowCells(cellar, bottle, events, cells);
      row.resize(cells.size());
      for (size_t i = 0; i < cells.size(); ++i) {
        row[i].clear();
        appendWindows1252AsUtf8(row[i], cells[i].data(), cells[i].size());
      }
      visit(row);
    }
  };
  const SheetFormat sheetFormat = format == CellarFormat::Ods ? SheetFormat::Ods : SheetFormat::Xlsx;
  SheetWriteReport report;
  if (!writeSpreadsheet(sheetFormat, language == French ? "Cave" : "Cellar", rows, out, report)) {
    log.add(Message::SheetUnwritable);
    return false;
  }
  for (const int32_t record : report.rowsChanged) log.add(Message::SheetCharactersLeftOut, Record{record});
  valuesChanged = !report.rowsChanged.empty();
  return true;
}

#else

bool importSpreadsheet(std::string_view, Language, Cellar&, Log& log, CsvImportReport&) {
  log.add(Message::SheetReadingNotBuilt);
  return false;
}

bool exportSpreadsheet(const Cellar&, CellarFormat, Language, Log& log, ByteOutput&, bool&) {
  log.add(Message::SheetWritingNotBuilt);
  return false;
}

#endif
