// The header row read into a plan: what each cell of the later rows fills, and what the header tells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/csv_encoding.h"
#include "formats/csv_reader.h"
#include "model/cellar.h"
#include "model/column_names.h"

struct HeaderPlan {
  // A cell of a text column.
  struct TextCell {
    uint32_t cell;
    TextField field;
  };
  // Any other known cell: a number, the purchase date, an event's date or note.
  struct OtherCell {
    uint32_t cell;
    CellRole role;
  };

  ColumnMap map;
  // Each in the header's order.
  std::vector<TextCell> texts;
  std::vector<OtherCell> others;
  // The events a row may carry: 0..events-1.
  int32_t events = 0;
  // What the header tells, in its order: an unknown cell, or a later cell
  // of a column (or an event's date or note) already given, by its name as
  // the handheld shows it (Windows-1252, up to a NUL).
  struct NameWarning {
    bool givenTwice;
    std::string name;
  };
  std::vector<NameWarning> nameWarnings;
  // The cells whose values are not imported: those of unknown columns, and
  // each left cell of a role given twice, beside the rightmost copy that a
  // row reaches, which is read.
  std::vector<uint32_t> unknownCells;
  struct LeftCell {
    uint32_t cell;
    uint32_t next;     // the next copy to its right
    int32_t nextLeft;  // that copy's own entry here; -1 when it is the rightmost
  };
  std::vector<LeftCell> leftCells;
  // Each header cell as names are compared (see foldHeaderName).
  std::vector<std::string> folded;
};

// The plan of a header whose cells are texts in encoding (UTF-16 rows come
// as UTF-8). Returns the number of recognised cells.
int32_t planHeader(const TableRow& header, TextEncoding encoding, HeaderPlan& plan);

// Whether a data row is the header again: each of its non-empty cells names,
// once folded, what the header's cell at its place fills (or is that cell
// again, where it names nothing), and one at least names a column or an
// event. Such rows come from lists pasted one after the other.
bool repeatsHeader(const TableRow& row, const HeaderPlan& plan);

// A cell as the handheld stores it: Windows-1252 bytes, the whole cell
// (a NUL included). Returns cell itself where nothing changes, else bytes
// in scratch; adds to replaced the characters that became '?', and to
// strays the bytes of a UTF-8 cell that are no UTF-8, read as Windows-1252.
std::string_view decodedCell(std::string_view cell, TextEncoding encoding, std::string& scratch,
                             int32_t& replaced, int32_t& strays);
