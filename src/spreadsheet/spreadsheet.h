// Reading and writing OpenDocument (.ods) and Office Open XML (.xlsx) spreadsheets in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/byte_output.h"

// One cell as the sheet shows it, in UTF-8.
struct SheetCell {
  std::string text;
  // The cell's style is a date; text is then "YYYY-MM-DD".
  bool isDate = false;
};
using SheetRow = std::vector<SheetCell>;

enum class SheetFormat { Ods, Xlsx };

// Bounds on what a reader delivers, whatever the file claims.
constexpr int32_t kMaxSheetRows = 32769;     // a header and 32,768 data rows
constexpr int32_t kMaxSheetColumns = 1000;
// Inflated bytes of all the entries read, ten times what the largest real
// sheets take, and how many times its packed size an entry may inflate to
// once past kInflateRatioFloor: real sheets stay well under a tenth of it,
// while a bomb made to fill memory goes to deflate's limit of about 1,000.
constexpr uint64_t kMaxInflatedBytes = 1024ull * 1024 * 1024;
constexpr uint64_t kMaxInflateRatio = 200;
constexpr uint64_t kInflateRatioFloor = 1024 * 1024;
// XML read without a tag, text or comment ending in it: what a too long
// attribute or comment looks like while the parser gathers it.
constexpr uint64_t kMaxXmlTokenBytes = 1024 * 1024;
constexpr int32_t kMaxXmlDepth = 256;
constexpr size_t kMaxCellTextBytes = 1024 * 1024;
// All the rows delivered, counted as SheetCells plus their texts.
constexpr uint64_t kMaxSheetBytes = 256ull * 1024 * 1024;

// What the bytes are, by content: a ZIP archive whose `mimetype` entry is
// application/vnd.oasis.opendocument.spreadsheet is Ods, one that holds
// xl/workbook.xml is Xlsx; anything else none.
std::optional<SheetFormat> sniffSpreadsheet(std::span<const uint8_t> bytes);

// Receives the rows of the first sheet in order; returning false stops the
// reading there, and the reading counts as a success.
using SheetRowSink = std::function<bool(const SheetRow& row)>;

// Reads the first sheet of an .ods or .xlsx file (found by content).
// Cells: a text cell gives its text (paragraphs and line breaks as "\n"); a
// number its shortest decimal text ("14.5", "1998"); a cell styled as a date
// gives isDate and "YYYY-MM-DD"; a formula its cached value; a boolean TRUE
// or FALSE. Trailing empty cells of a row are dropped, so an empty row has
// no cell; empty rows after the last row with content are dropped and a run
// of empty rows before a row with content gives one empty row. A row the
// file repeats is delivered once per repetition when it has content.
// Returns false with a short English reason ("the ZIP archive is damaged")
// on damaged or hostile input: a ZIP that cannot be opened, a missing or
// malformed part, an entry inflating past kMaxZipEntryBytes, XML nested
// deeper than kMaxXmlDepth or with a document type, a cell with content past
// column kMaxSheetColumns or holding more than kMaxCellTextBytes, more than
// kMaxSheetRows rows that the sink did not stop, rows coming to more than
// kMaxSheetBytes. Rows already
// given to the sink stay given.
bool readSpreadsheet(std::span<const uint8_t> bytes, const SheetRowSink& sink,
                     std::string& reason);

// The same, keeping every row.
bool readSpreadsheet(std::span<const uint8_t> bytes, std::vector<SheetRow>& rows,
                     std::string& reason);

// The rows of a sheet to write: a walk hands each row's cells (UTF-8 texts)
// to the visitor, the header first. The writers walk the rows more than once
// (widths first), so a walk must give the same rows each time; no row needs
// to outlive its visit.
using SheetRowVisitor = std::function<void(const std::vector<std::string>& cells)>;
using SheetRowWalk = std::function<void(const SheetRowVisitor& visit)>;

struct SheetWriteReport {
  // The rows (0 is the header) that held characters the format can't hold:
  // in .ods, control characters other than tab, line feed and carriage
  // return, which are left out, and a carriage return not followed by a line
  // feed, which becomes a line break. .xlsx holds them all.
  std::vector<int32_t> rowsChanged;
};

// Writes one sheet named sheetName, every cell a text cell and every column
// styled as text, so that a value typed later stays text; the first row is
// the header, bold and frozen. Columns are as wide as their longest line
// within bounds; "\n" inside a cell is a line break; empty cells are left
// out (.xlsx) or written as runs (.ods). The sheet's part goes through
// deflate to out as it is made. The same rows give the same bytes. Fails when
// a text is not valid UTF-8 (before anything is written), or the archive
// can't be built or out fails.
bool writeSpreadsheet(SheetFormat format, const std::string& sheetName, const SheetRowWalk& rows,
                      ByteOutput& out, SheetWriteReport& report);

// The same for rows in memory, into bytes.
bool writeSpreadsheet(SheetFormat format, const std::string& sheetName,
                      const std::vector<std::vector<std::string>>& rowsUtf8, std::string& bytes);
