// The rows of a UTF-16 CSV file, decoded to UTF-8 one row at a time as they are read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/csv_reader.h"
#include "formats/table_rows.h"
#include "foundation/utf16.h"

// Finds each row's end in the UTF-16 units by the CSV dialect (quotes,
// the separator, line ends), decodes that row alone and splits it with the
// CSV reader, so that no more than one row is ever held as UTF-8. The
// header row is read within the header's limits: up to its first cell too
// many, and no further into a cell than its limit.
class Utf16Rows : public TableRows {
 public:
  // units: the file past its byte-order mark; it must outlive the rows.
  Utf16Rows(std::string_view units, Utf16Order order);

  RowStatus next(TableRow& row) override;
  void startRows(size_t headerCells) override;
  bool cellsKeepTheirColumns() const override { return false; }
  TableKind kind() const override { return TableKind::Csv; }
  size_t likelyRows(const TableRow& header) const override;

 private:
  char16_t unit(size_t i) const;
  // Where the row at next_ ends, its line end included, and whether it was
  // cut inside a quoted cell.
  struct RowEnd {
    size_t end;
    bool inQuotes;
  };
  RowEnd rowEnd() const;

  std::string_view units_;
  Utf16Order order_;
  size_t next_ = 0;
  bool header_ = true;
  std::string text_;  // the row as UTF-8
  CsvReader reader_;
};
