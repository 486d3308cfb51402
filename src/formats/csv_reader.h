// Splits the text of a CSV file into rows of cells, as spreadsheets write them; and the row that every table's reading fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv_blocks.h"

// What reading a row came to: Row, a row was read; End, no row is left;
// OpenQuote, a quote opened in the row is never closed, and nothing more
// can be read.
enum class RowStatus { Row, End, OpenQuote };

// One row's cells, of a CSV file or a sheet. The views point into the
// reader's text, or into the row itself for cells whose quotes had to be
// resolved; they stay valid until the next readRow into this row.
class TableRow {
 public:
  std::vector<std::string_view> cells;
  // Cells past the reader's cell limit: counted, not stored.
  size_t extraCells = 0;
  bool extraCellsEmpty = true;
  // Of those, the cells that are not empty (see isEmptyCell).
  size_t filledExtraCells = 0;
  // The row's bytes in the reader's text, line end excluded.
  size_t begin = 0;
  size_t end = 0;

  size_t cellCount() const { return cells.size() + extraCells; }
  // A line holding no byte but spaces: no cell of it was quoted.
  bool isBlank() const { return blank_; }
  // Some cell holds a NUL, where its text ends.
  bool holdsNul() const { return holdsNul_; }
  // Every byte of the row is ASCII: its cells read the same in any encoding.
  bool isAscii() const { return ascii_; }

  // Fills the row with the cells of another table, those past maxCells
  // only counted; the views are kept, so their bytes must outlive the
  // row's use. Blank when from is empty.
  void assign(std::span<const std::string_view> from, size_t maxCells);

 private:
  friend class CsvReader;
  // Empty, as before any row is read into it.
  void reset();
  // Points the views of the cells in text_ at their bytes.
  void settleOwnCells();
  // Cells whose quotes had to be resolved, in text_; their views are set
  // once the row is complete, when text_ no longer moves.
  struct OwnCell {
    size_t cell;
    size_t offset;
    size_t size;
  };
  std::vector<OwnCell> ownCells_;
  std::string text_;
  bool blank_ = false;
  bool holdsNul_ = true;
  bool ascii_ = false;
};

// The dialect:
// - The first row decides the separator: the first ',', ';' or tab outside
//   quotes in it; in that file the other two are ordinary text. A first row
//   without any of them is one column and the separator is ','.
// - Rows end at LF, CR LF, a lone CR or the end of the text.
// - A double quote opens quoting only as the first character of a cell.
//   Inside, two double quotes stand for one and a single one closes the
//   quoting; whatever follows up to the separator is appended as it stands.
//   A double quote elsewhere is an ordinary character. Nothing is trimmed.
// Bytes are delivered as they are: the caller decides the encoding.
class CsvReader {
 public:
  // text must outlive the reader and the rows it fills. Cells of a row past
  // maxCells are only counted.
  explicit CsvReader(std::string_view text, size_t maxCells = SIZE_MAX);

  // Row: a row was read into row. End: no byte was left. OpenQuote: a quote
  // opened in this row is never closed; nothing more can be read.
  RowStatus readRow(TableRow& row);

  // Cells of later rows past maxCells are only counted.
  void setMaxCells(size_t maxCells) { maxCells_ = maxCells; }
  // Bounds the work on rows that can only fail, such as a header: a row
  // ends at its cell number cellsRead, nothing after it being read, and a
  // cell that the reader copies keeps only its first cellBytesKept + 1
  // bytes. SIZE_MAX, as at first: no bound.
  void setBounds(size_t cellsRead, size_t cellBytesKept) {
    cellsRead_ = cellsRead;
    cellBytesKept_ = cellBytesKept;
  }
  // ',' until the first row has decided otherwise.
  char separator() const { return separator_; }
  bool separatorKnown() const { return separatorKnown_; }
  // Goes on in another text, which must outlive the reader and the rows it
  // fills, from its start; the separator, once decided, and the limits stay.
  void resume(std::string_view text) {
    text_ = text;
    next_ = 0;
  }
  // Where the next row starts in the text.
  size_t position() const { return next_; }

 private:
  // Reads the row at next_ 64 bytes at a time when it has the shape that
  // spreadsheets write: each cell unquoted, or quoted whole, maybe with
  // pairs of quotes inside. False, with the position unchanged, for any
  // other row, which is then read byte by byte. Only where the build has
  // block masks (SSE2): elsewhere every row is read byte by byte.
  bool readCommonRow(TableRow& row);
#if CSV2VINOREL_BLOCK_MASKS
  struct BlockScan;
  // The masks of the block at text_[block], the bytes past the text's end
  // cleared from inText.
  CsvBlockMasks masksAt(size_t block, uint64_t& inText) const;
  // Adds the cells that end at the bits of ends in the block; false when
  // the row has more cells than are kept.
  // pairs: the second quote of each pair of quotes inside a cell.
  bool takeCells(TableRow& row, BlockScan& scan, size_t block, uint64_t ends, uint64_t pairs) const;
#endif
  RowStatus readRowByBytes(TableRow& row);
  // The quoted cell at p; returns where it ends, npos when it never closes.
  size_t readQuotedCell(TableRow& row, size_t p);
  RowStatus finishRow(TableRow& row, bool anyQuoted);
  // The next row starts after the line end at end, if any.
  void endRowAt(size_t end);
  // The bytes [from, to) as a cell of the row's own, each pair of quotes as one.
  void addUnquotedCopy(TableRow& row, size_t from, size_t to) const;
  // The end of the plain run from p: a separator, a line end or the end.
  size_t runEnd(size_t p) const;
  // The next double quote from p, or npos.
  size_t nextQuote(size_t p) const;
  void decideSeparator(char c);
  void addCell(TableRow& row, std::string_view cell) const;
  void addOwnCell(TableRow& row, size_t offset) const;
  // Appends to the copy of the cell that starts at ownStart in the row, within the bound.
  void appendOwn(TableRow& row, size_t ownStart, const char* bytes, size_t n) const;

  std::string_view text_;
  size_t maxCells_;
  size_t cellsRead_ = SIZE_MAX;
  size_t cellBytesKept_ = SIZE_MAX;
  size_t next_ = 0;
  char separator_ = ',';
  bool separatorKnown_ = false;
  // Bytes that end a plain run: the separator (all three candidates until
  // one is chosen), CR and LF.
  bool stops_[256] = {};
};

// Spaces and tabs only, or nothing: what a spreadsheet shows as empty.
bool isEmptyCell(std::string_view cell);
