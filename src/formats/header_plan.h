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
  // The names of the unknown cells, in the header's order, as the handheld
  // shows them (Windows-1252, up to a NUL).
  std::vector<std::string> unknownNames;
};

// The plan of a header whose cells are texts in encoding (UTF-16 rows come
// as UTF-8). Returns the number of recognised cells.
int32_t planHeader(const CsvRow& header, TextEncoding encoding, HeaderPlan& plan);

// A cell as the handheld stores it: Windows-1252 bytes, the whole cell
// (a NUL included). Returns cell itself where nothing changes, else bytes
// in scratch; adds to replaced the characters that became '?'.
std::string_view decodedCell(std::string_view cell, TextEncoding encoding, std::string& scratch,
                             int32_t& replaced);
