// Fuzz target: any bytes as CSV text; every row read after the header must be what the byte-by-byte reading makes of it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/csv_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

bool sameRows(const TableRow& a, size_t aOffset, const TableRow& b, size_t bOffset) {
  return a.cells == b.cells && a.extraCells == b.extraCells && a.extraCellsEmpty == b.extraCellsEmpty &&
         a.begin + aOffset == b.begin + bOffset && a.end + aOffset == b.end + bOffset &&
         a.isBlank() == b.isBlank() && a.holdsNul() == b.holdsNul() && a.isAscii() == b.isAscii();
}

}  // namespace

// The first byte sets the cell limit of the rows after the header (0: none);
// the rest is the text. A reader's first row is always read byte by byte,
// so a fresh reader at each row is the reference. Only texts whose header
// has no ';' or tab are compared: a fresh reader would choose its own
// separator from the row it starts on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t maxCells = data[0] == 0 ? SIZE_MAX : data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.find_first_of(";\t") != std::string_view::npos) return 0;
  CsvReader reader(text);
  TableRow row;
  if (reader.readRow(row) != RowStatus::Row) return 0;
  reader.setMaxCells(maxCells);
  for (;;) {
    const size_t at = reader.position();
    const RowStatus status = reader.readRow(row);
    CsvReader fresh(text.substr(at), maxCells);
    TableRow expected;
    const RowStatus expectedStatus = fresh.readRow(expected);
    if (status != expectedStatus) propertyFailed("a row's status differs from the byte-by-byte reading");
    if (status != RowStatus::Row) return 0;
    if (!sameRows(row, 0, expected, at) || reader.position() != at + fresh.position()) {
      propertyFailed("a row differs from the byte-by-byte reading");
    }
  }
}
