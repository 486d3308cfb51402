// Reading and writing OpenDocument (.ods) and Office Open XML (.xlsx) spreadsheets in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
  // A formula the file holds no value of (its writer did not compute it):
  // text is empty.
  bool formulaWithoutValue = false;
};
using SheetRow = std::vector<SheetCell>;

enum class SheetFormat { Ods, Xlsx };

// Bounds on what a reader delivers, whatever the file claims.
// Rows and columns of a sheet, as today's spreadsheets have at most.
constexpr int64_t kMaxSheetRows = 1048576;
constexpr int32_t kMaxSheetColumns = 1000;
// A row's cells, counted as SheetCells and their texts.
constexpr uint64_t kMaxSheetRowBytes = 4ull * 1024 * 1024;
// All the shared strings of an .xlsx file, which are held while its sheet is read.
constexpr uint64_t kMaxSharedStringBytes = 32ull * 1024 * 1024;
// The rows in which a sheet's header is looked for.
constexpr int32_t kHeaderSearchRows = 20;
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

// What the bytes are, by content: a ZIP archive whose `mimetype` entry is
// application/vnd.oasis.opendocument.spreadsheet is Ods, one that holds
// xl/workbook.xml is Xlsx; anything else none.
std::optional<SheetFormat> sniffSpreadsheet(std::span<const uint8_t> bytes);

// Whether a row is the header of the sheet to read.
using SheetHeaderTest = std::function<bool(const SheetRow& row)>;

// Reads one sheet of an .ods or .xlsx file (found by content), a row at a
// time, never the whole sheet nor a whole part in memory.
//
// The sheet: with a header test, the first sheet that is neither hidden nor
// a chart and one of whose first kHeaderSearchRows rows passes the test,
// that row its header, from which the rows are given; when no sheet has
// such a row, or without a test, the first sheet neither hidden nor a
// chart, from its first row.
//
// Cells: a text cell gives its text (paragraphs and line breaks as "\n"); a
// number its shortest decimal text at 15 significant digits ("14.5",
// "1998", "29.88" for 29.879999999999995); a cell styled as a date gives
// isDate and "YYYY-MM-DD"; a formula its stored value, or
// formulaWithoutValue when none is stored; a boolean TRUE or FALSE.
// Trailing empty cells of a row are dropped, so an empty row has no cell;
// empty rows are given as they come, but not those after the last row with
// content; a row the file repeats is given once per repetition.
//
// Fails with a short English reason ("content.xml is damaged") on damaged
// or hostile input: a ZIP that cannot be opened, an entry read that does
// not match its CRC or sizes, a missing or malformed part, the file
// unpacking to more than kMaxInflatedBytes or an entry past
// kMaxInflateRatio, XML nested deeper than kMaxXmlDepth, with a document
// type or a tag or comment over kMaxXmlTokenBytes, a cell with content past
// column kMaxSheetColumns or holding more than kMaxCellTextBytes, a row
// over kMaxSheetRowBytes, more than kMaxSheetRows rows, shared strings over
// kMaxSharedStringBytes. A failure can come after rows were given: the
// entries are checked to their end by close(), or as later sheets are
// sought (an .xlsx sheet's own entry when the sheet ends).
class SheetReader {
 public:
  SheetReader();
  ~SheetReader();
  SheetReader(const SheetReader&) = delete;
  SheetReader& operator=(const SheetReader&) = delete;

  // bytes must outlive the reader; isHeader may be empty.
  bool open(std::span<const uint8_t> bytes, const SheetHeaderTest& isHeader, std::string& reason);
  // The same for the first shown sheet of that name whose header passes
  // the test; false with reason empty when there is none.
  bool openNamed(std::span<const uint8_t> bytes, const std::string& name,
                 const SheetHeaderTest& isHeader, std::string& reason);
  // Moves on to the next shown sheet after the one of sheetIndex() whose
  // header passes the test within the first kHeaderSearchRows rows, with a
  // row holding a value under it: false when there is none, with reason set
  // if the reading failed. read: its rows are then given from its header,
  // as open()'s; else only its name and index are known, and next() gives
  // nothing.
  bool nextSheet(const SheetHeaderTest& isHeader, bool read, std::string& reason);
  // The next row (the header first) and its number in the sheet (1 the
  // first row); false at the end, with reason set when the reading failed.
  bool next(SheetRow& row, int64_t& number, std::string& reason);
  // Reads what is left of the file only to check it, once the sheets wanted
  // are read: false with reason when it is damaged.
  bool close(std::string& reason);
  // What the file has unpacked to so far, counting each reading again.
  uint64_t inflatedBytes() const;

  // Of the sheet read, once open: its name, its place among the file's
  // sheets (0 the first), the rows above its header and whether one of them
  // holds a value.
  const std::string& sheetName() const { return sheetName_; }
  size_t sheetIndex() const { return sheetIndex_; }
  int64_t rowsAboveHeader() const { return rowsAbove_; }
  bool valueAboveHeader() const { return valueAbove_; }

  struct Sheets;  // a format's sheets

 private:
  struct Archive;
  struct SheetQuery {
    const SheetHeaderTest& isHeader;
    bool rowUnder;             // a row holding a value must follow the header
    const std::string* name;   // the sheet's name, if it must have one
  };
  bool openArchive(std::span<const uint8_t> bytes, std::string& reason);
  // In the sheet started: the header (into header_) and its row number,
  // and whether a row above it holds a value.
  bool findHeader(const SheetHeaderTest& isHeader, bool rowUnder, int64_t& number,
                  bool& valueAbove, std::string& reason);
  bool findSheet(size_t from, const SheetQuery& query, size_t& found, int64_t& header,
                 bool& valueAbove, std::string& reason);
  // The sheet of that index is the one read, its header (row number) in header_.
  void takeHeader(size_t index, int64_t number, bool valueAbove);
  // Starts sheet index again and reads up to its header, which next() gives first.
  bool positionAt(size_t index, int64_t header, std::string& reason);

  std::unique_ptr<Archive> archive_;
  std::unique_ptr<Sheets> sheets_;
  std::string sheetName_;
  size_t sheetIndex_ = 0;
  int64_t rowsAbove_ = 0;
  bool valueAbove_ = false;
  // The header, read while the sheet was chosen, is given first.
  bool headerWaiting_ = false;
  SheetRow header_;
  int64_t headerNumber_ = 0;
  bool ended_ = false;
};

// Receives the rows in order; returning false stops the reading there, and
// the reading counts as a success.
using SheetRowSink = std::function<bool(const SheetRow& row)>;

// Every row of the sheet a SheetReader without a header test reads.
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
  // The cells of those rows whose text changes.
  int32_t cellsChanged = 0;
};

// Writes one sheet named sheetName, every cell a text cell and every column
// styled as text, so that a value typed later stays text; the first row is
// the header, bold and frozen. Columns are as wide as their longest line
// within bounds; "\n" inside a cell is a line break; empty cells are left
// out (.xlsx) or written as runs (.ods). The sheet's part goes through
// deflate to out as it is made. The same rows give the same bytes. Fails when
// a text is not valid UTF-8 (.xlsx may have written its first parts by
// then, and out holds no whole file), or the archive can't be built or out
// fails.
bool writeSpreadsheet(SheetFormat format, const std::string& sheetName, const SheetRowWalk& rows,
                      ByteOutput& out, SheetWriteReport& report);

// The same for rows in memory, into bytes.
bool writeSpreadsheet(SheetFormat format, const std::string& sheetName,
                      const std::vector<std::vector<std::string>>& rowsUtf8, std::string& bytes);
