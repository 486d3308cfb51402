// The rows that the import reads, one at a time: a CSV file's, or those of a spreadsheet's first sheet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/progress.h"
#include "formats/csv_reader.h"

// The kind of file the rows come from, which the import's messages name.
enum class TableKind { Csv, Spreadsheet };

// A table read once, header first. The import asks for rows until End or
// OpenQuote; a source never holds the whole table on its account.
//
// Each row is delivered in a TableRow: its cells as views that stay valid
// until the next call to next(), and the cells past the limit that
// startRows() sets, counted. A source of another kind than CSV fills the
// row with TableRow::assign(). Cells are texts in the encoding the import is
// told (UTF-8 for a sheet); a NUL byte may stand inside a cell.
class TableRows {
 public:
  virtual ~TableRows() = default;

  // The next row into row. End: no row is left. OpenQuote: a quote opened
  // in this row is never closed, and nothing more can be read.
  virtual RowStatus next(TableRow& row) = 0;

  // Called once, after the header row: cells of the later rows past
  // headerCells are only counted. Before it, the header's cells past
  // kMaxHeaderCells + 1 need not be counted.
  virtual void startRows(size_t headerCells) = 0;

  // True where each cell has a column of its own, as in a sheet: a row
  // may then stop before the header's last cells (they are empty) and its
  // cells past the header are stray ones, beside cells still in their
  // columns. False for CSV, where a separator typed inside an unquoted
  // cell shifts every later cell of its row.
  virtual bool cellsKeepTheirColumns() const = 0;

  virtual TableKind kind() const = 0;

  // About as many data rows as follow the header: the room the import
  // makes for bottles at once. A guess; 0 is allowed.
  virtual size_t likelyRows(const TableRow& header) const = 0;

  // How far the reading has come, for a progress bar: bytes of a CSV text,
  // rows of a sheet held whole. A total of 0: not known.
  virtual Progress readSoFar() const { return Progress(); }

  // Once the rows are read: the cells under the header that the source
  // gave as empty though they held something (a formula with no value).
  virtual int32_t cellsEmptied() const { return 0; }
};

// At most this many cells in a header row.
constexpr int32_t kMaxHeaderCells = 1000;
