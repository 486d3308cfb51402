// The CSV export, and the cells it is made of, which spreadsheet files share.
#include "csv_export.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_output.h"
#include "foundation/windows1252.h"
#include "model/column_access.h"
#include "model/column_names.h"

namespace {

void appendCell(std::string& line, std::string_view value, bool utf8) {
  line.push_back('"');
  while (!value.empty()) {
    const void* quote = std::memchr(value.data(), '"', value.size());
    const size_t run = quote != nullptr ? static_cast<size_t>(static_cast<const char*>(quote) - value.data())
                                        : value.size();
    if (utf8) {
      appendWindows1252AsUtf8(line, value.data(), run);
    } else {
      line.append(value.data(), run);
    }
    if (quote == nullptr) break;
    line.append("\"\"");
    value.remove_prefix(run + 1);
  }
  line.push_back('"');
}

void appendEventDate(std::string& out, const PackedDate& date) {
  if (!date.isZero()) date.render(out);
}

// Room for the likely size, so that a large cellar is written without
// copying what came before: each cell's quotes and separator, the numbers
// and dates, the texts (twice for UTF-8, where accents take two bytes). An
// output handed on in chunks needs room for a chunk and a line.
void reserveFor(const Cellar& cellar, const CsvExportOptions& options, ByteOutput& output) {
  std::string& out = output.bytes();
  if (output.draining()) {
    out.reserve(out.size() + (1u << 20));
    return;
  }
  uint32_t widest = 0;
  for (const Bottle& bottle : cellar.bottles) widest = std::max(widest, bottle.eventCount);
  size_t likely = 512 + 32 * static_cast<size_t>(widest);
  for (const Bottle& bottle : cellar.bottles) {
    likely += 3 * (kColumnCount + 2 * static_cast<size_t>(widest)) + 32 + 14 * bottle.eventCount;
    size_t texts = 0;
    for (const TextSpan& text : bottle.texts) texts += text.size;
    for (const Event& event : cellar.eventsOf(bottle)) texts += event.note.size;
    likely += options.utf8 ? 2 * texts : texts + texts / 16;
  }
  out.reserve(out.size() + likely);
}

}  // namespace

uint32_t maxEventCount(const Cellar& cellar) {
  uint32_t most = 0;
  for (const Bottle& bottle : cellar.bottles) most = std::max(most, bottle.eventCount);
  return most;
}

std::vector<std::string> csvHeaderCells(const Cellar& cellar, Language language) {
  std::vector<std::string> cells;
  for (int32_t column = 0; column < kColumnCount; ++column) cells.emplace_back(columnName(column, language));
  const uint32_t events = maxEventCount(cellar);
  for (uint32_t j = 0; j < events; ++j) {
    cells.push_back("Date" + std::to_string(j));
    cells.push_back("Note" + std::to_string(j));
  }
  return cells;
}

void csvRowCells(const Cellar& cellar, const Bottle& bottle, uint32_t events,
                 std::vector<std::string>& cells) {
  cells.resize(kColumnCount + 2 * static_cast<size_t>(events));
  for (int32_t column = 0; column < kColumnCount; ++column) {
    std::string& cell = cells[static_cast<size_t>(column)];
    cell.clear();
    renderColumn(cellar, bottle, column, cell);
  }
  const std::span<const Event> own = cellar.eventsOf(bottle);
  for (uint32_t j = 0; j < events; ++j) {
    std::string& date = cells[kColumnCount + 2 * j];
    std::string& note = cells[kColumnCount + 2 * j + 1];
    date.clear();
    note.clear();
    if (j >= own.size()) continue;
    appendEventDate(date, own[j].date);
    note = cellar.text(own[j].note);
  }
}

void exportCsv(const Cellar& cellar, const CsvExportOptions& options, std::string& out) {
  ByteOutput output(out);
  exportCsv(cellar, options, output);
}

void exportCsv(const Cellar& cellar, const CsvExportOptions& options, ByteOutput& output) {
  std::string& out = output.bytes();
  reserveFor(cellar, options, output);
  if (options.utf8) out.append(reinterpret_cast<const char*>(kUtf8ByteOrderMark), sizeof kUtf8ByteOrderMark);
  const uint32_t events = maxEventCount(cellar);
  const std::vector<std::string> header = csvHeaderCells(cellar, options.language);
  for (size_t i = 0; i < header.size(); ++i) {
    if (i > 0) out.push_back(options.separator);
    appendCell(out, header[i], false);
  }
  out.append("\r\n");

  std::string scratch;
  for (const Bottle& bottle : cellar.bottles) {
    for (int32_t column = 0; column < kColumnCount; ++column) {
      if (column > 0) out.push_back(options.separator);
      const Field& field = fieldOfColumn(column);
      if (field.kind == FieldKind::Text) {
        appendCell(out, cellar.text(bottle, field.text), options.utf8);
      } else {
        scratch.clear();
        renderColumn(cellar, bottle, column, scratch);
        appendCell(out, scratch, false);
      }
    }
    const std::span<const Event> own = cellar.eventsOf(bottle);
    for (uint32_t j = 0; j < events; ++j) {
      scratch.clear();
      if (j < own.size()) appendEventDate(scratch, own[j].date);
      out.push_back(options.separator);
      appendCell(out, scratch, false);
      out.push_back(options.separator);
      appendCell(out, j < own.size() ? cellar.text(own[j].note) : std::string_view(), options.utf8);
    }
    out.append("\r\n");
    if (!output.piece()) return;
  }
}
