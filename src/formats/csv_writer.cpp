// The CSV lines of the export.
#include "csv_writer.h"

#include <cstring>
#include <string>

#include "foundation/output_file.h"
#include "foundation/text_string.h"
#include "foundation/windows1252.h"
#include "model/bottle.h"
#include "model/column_access.h"
#include "model/column_names.h"

namespace {

// Builds each CSV line in a string and hands it to the output file in one write. Both line writers
// put the columns first and then two cells per event number, so header and rows match only when
// called with the same maxEvents. appendCell copies a value in stretches between quotes and
// doubles each quote, so a"b comes out as "a""b" and an empty value as "".
void appendCell(std::string& line, const TextString& value, bool first, bool utf8) {
  if (!first) line.push_back(',');
  line.push_back('"');
  const char* from = value.chars();
  const char* const end = from + value.size();
  while (from < end) {
    const void* quote = std::memchr(from, '"', static_cast<size_t>(end - from));
    const char* stop = quote != nullptr ? static_cast<const char*>(quote) : end;
    if (utf8) {
      appendWindows1252AsUtf8(line, from, static_cast<size_t>(stop - from));
    } else {
      line.append(from, static_cast<size_t>(stop - from));
    }
    if (stop == end) break;
    line.append("\"\"");
    from = stop + 1;
  }
  line.push_back('"');
}

bool writeLine(OutputFile& out, std::string& line) {
  line.append("\r\n");
  return out.write(line.data(), line.size());
}

}  // namespace

bool writeCsvHeader(OutputFile& out, int32_t maxEvents) {
  std::string line;
  TextString name;
  for (int32_t i = 0; i < columnCount(); ++i) {
    columnName(i, name);
    appendCell(line, name, i == 0, false);
  }
  for (int32_t j = 0; j < maxEvents; ++j) {
    // name serves as the format buffer, as the column names are already copied into line.
    line.append(format(name, ",\"Date%d\",\"Note%d\"", j, j).str());
  }
  return writeLine(out, line);
}

bool writeCsvRow(OutputFile& out, const Bottle& bottle, int32_t maxEvents, bool utf8) {
  std::string line;
  line.reserve(512);
  TextString cell;
  for (int32_t i = 0; i < columnCount(); ++i) {
    // A column without a stored text is rendered into cell, which is reused because appendCell
    // copies it at once.
    if (const TextString* text = columnText(bottle, i)) {
      appendCell(line, *text, i == 0, utf8);
    } else {
      getColumn(bottle, i, cell);
      appendCell(line, cell, i == 0, utf8);
    }
  }
  const TextString empty;
  for (int32_t j = 0; j < maxEvents; ++j) {
    const BottleEvent* event = bottle.event(j);
    // A missing event still takes two cells, so each row has 2 * maxEvents cells after its
    // columns.
    if (event == nullptr) {
      appendCell(line, empty, false, utf8);
      appendCell(line, empty, false, utf8);
      continue;
    }
    if (event->date.isZero()) {
      cell.assign("");
    } else {
      event->date.render(cell);
    }
    appendCell(line, cell, false, utf8);
    appendCell(line, event->note, false, utf8);
  }
  return writeLine(out, line);
}
