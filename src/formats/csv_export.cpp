// The CSV export, and the cells it is made of, which spreadsheet files share.
#include "csv_export.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "foundation/byte_output.h"
#include "foundation/progress.h"
#include "foundation/windows1252.h"
#include "foundation/word_scan.h"
#include "model/column_access.h"
#include "model/column_names.h"

namespace {

// The most a text of n bytes takes in a cell: every byte a doubled quote,
// or a three-byte character in UTF-8.
constexpr size_t cellRoom(size_t n, bool utf8) { return (utf8 ? 3 : 2) * n; }

// The bytes that a cell must write otherwise than as they are: a quote,
// and in UTF-8 every byte of the high half.
template <bool kUtf8>
constexpr uint64_t specialBytes(uint64_t word) {
  uint64_t special = word_scan::bytesEqualTo(word, '"');
  if constexpr (kUtf8) special |= word_scan::highBytes(word);
  return special;
}

// Writes one byte of a text as the cell holds it.
template <bool kUtf8>
char* writeByte(char* p, unsigned char c) {
  if (c == '"') {
    *p++ = '"';
    *p++ = '"';
  } else if (kUtf8 && c >= 0x80) {
    p = writeHighByteAsUtf8(p, c);
  } else {
    *p++ = static_cast<char>(c);
  }
  return p;
}

// Copies a rest of 1 to 7 bytes when none of them is special, with two
// loads and two stores that may overlap instead of a loop; false otherwise.
template <bool kUtf8>
bool copyPlainRest(char*& p, const char* s, size_t n) {
  uint64_t head = 0;
  uint64_t tail = 0;
  if (n >= 4) {
    std::memcpy(&head, s, 4);
    std::memcpy(&tail, s + n - 4, 4);
  } else {
    head = static_cast<uint8_t>(s[0]) | uint64_t{static_cast<uint8_t>(s[n / 2])} << 8;
    tail = static_cast<uint8_t>(s[n - 1]);
  }
  if (specialBytes<kUtf8>(head | tail << 32) != 0) return false;
  if (n >= 4) {
    std::memcpy(p, &head, 4);
    std::memcpy(p + n - 4, &tail, 4);
  } else {
    p[0] = s[0];
    p[n / 2] = s[n / 2];
    p[n - 1] = s[n - 1];
  }
  p += n;
  return true;
}

// Writes text at p between double quotes, a quote inside doubled, each
// byte as its UTF-8 character when asked; returns the end. p must have
// cellRoom(size) + 2 bytes of room. Cells rarely hold a quote or an accent:
// words are copied and checked whole, the rest at once when it is plain,
// and only a rest that needs it byte by byte.
template <bool kUtf8>
char* writeQuoted(char* p, std::string_view text) {
  *p++ = '"';
  const char* s = text.data();
  size_t n = text.size();
  while (n >= 8) {
    const uint64_t word = word_scan::load(s);
    std::memcpy(p, &word, sizeof word);
    const uint64_t special = specialBytes<kUtf8>(word);
    if (special == 0) {
      s += 8;
      p += 8;
      n -= 8;
      continue;
    }
    const size_t plain = word_scan::firstMarked(special);
    p = writeByte<kUtf8>(p + plain, static_cast<unsigned char>(s[plain]));
    s += plain + 1;
    n -= plain + 1;
  }
  if (n > 0 && !copyPlainRest<kUtf8>(p, s, n)) {
    for (; n > 0; --n) p = writeByte<kUtf8>(p, static_cast<unsigned char>(*s++));
  }
  *p++ = '"';
  return p;
}

char* writeNumber(char* p, int32_t value) {
  *p++ = '"';
  // Years, which most numbers are, without a division loop.
  if (value >= 1000 && value <= 9999) {
    const auto digits = static_cast<unsigned>(value);
    p[0] = static_cast<char>('0' + digits / 1000);
    p[1] = static_cast<char>('0' + digits / 100 % 10);
    p[2] = static_cast<char>('0' + digits / 10 % 10);
    p[3] = static_cast<char>('0' + digits % 10);
    p += 4;
  } else {
    p = std::to_chars(p, p + 11, value).ptr;
  }
  *p++ = '"';
  return p;
}

char* writeDate(char* p, PackedDate date) {
  *p++ = '"';
  if (!date.isZero()) {
    date.renderDigits(p);
    p += 10;
  }
  *p++ = '"';
  return p;
}

// Each line is made in one buffer sized for its worst case, then appended
// whole: no check of room per byte, no growth inside a line.
class LineWriter {
 public:
  explicit LineWriter(const CsvExportOptions& options) : options_(options) {}

  void header(const std::vector<std::string>& cells, std::string& out) {
    size_t room = kLineEnd;
    for (const std::string& cell : cells) room += kCellMarks + cellRoom(cell.size(), false);
    char* p = start(room);
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) *p++ = options_.separator;
      p = writeQuoted<false>(p, cells[i]);
    }
    finish(p, out);
  }

  void bottle(const Cellar& cellar, const Bottle& bottle, uint32_t events, std::string& out) {
    const std::span<const Event> own = cellar.eventsOf(bottle);
    size_t texts = 0;
    for (const TextSpan& text : bottle.texts) texts += text.size;
    for (const Event& event : own) texts += event.note.size;
    const size_t cells = kColumnCount + 2 * static_cast<size_t>(events);
    const size_t room = kLineEnd + cells * (kCellMarks + kNumberRoom) + cellRoom(texts, options_.utf8);
    char* p = start(room);
    for (int32_t c = 0; c < kColumnCount; ++c) p = column(p, cellar, bottle, c);
    const uint32_t held = std::min(events, bottle.eventCount);
    for (uint32_t j = 0; j < held; ++j) {
      *p++ = options_.separator;
      p = writeDate(p, own[j].date);
      *p++ = options_.separator;
      p = text(p, cellar, own[j].note);
    }
    // The pairs of a bottle with fewer events than the widest: empty cells.
    const char emptyPair[6] = {options_.separator, '"', '"', options_.separator, '"', '"'};
    for (uint32_t j = held; j < events; ++j) {
      std::memcpy(p, emptyPair, sizeof emptyPair);
      p += sizeof emptyPair;
    }
    finish(p, out);
  }

 private:
  static constexpr size_t kCellMarks = 3;    // two quotes and a separator
  static constexpr size_t kNumberRoom = 11;  // "-32768", a date's ten characters
  // CR LF, and the bytes that the eight-byte copies and a UTF-8 character may
  // write past the line's end.
  static constexpr size_t kLineEnd = 2 + 16;

  char* start(size_t room) {
    if (line_.size() < room) line_.resize(std::max(room, 2 * line_.size()));
    return line_.data();
  }
  void finish(char* p, std::string& out) {
    *p++ = '\r';
    *p++ = '\n';
    out.append(line_.data(), static_cast<size_t>(p - line_.data()));
  }
  char* column(char* p, const Cellar& cellar, const Bottle& bottle, int32_t c) const {
    const Field& field = fieldOfColumn(c);
    if (c > 0) *p++ = options_.separator;
    switch (field.kind) {
      case FieldKind::Text: return text(p, cellar, bottle.texts[static_cast<size_t>(field.text)]);
      case FieldKind::Quantity: return writeNumber(p, bottle.quantity);
      case FieldKind::Year: {
        const int16_t year = bottle.*field.year;
        return Bottle::isEmptyYear(year) ? writeQuoted<false>(p, {}) : writeNumber(p, year);
      }
      case FieldKind::Date: break;
    }
    return writeDate(p, bottle.purchaseDate);
  }
  char* text(char* p, const Cellar& cellar, TextSpan span) const {
    const std::string_view value = cellar.text(span);
    return options_.utf8 ? writeQuoted<true>(p, value) : writeQuoted<false>(p, value);
  }

  const CsvExportOptions& options_;
  std::string line_;
};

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
  for (const Bottle& bottle : cellar.bottles()) widest = std::max(widest, bottle.eventCount);
  size_t likely = 512 + 32 * static_cast<size_t>(widest);
  for (const Bottle& bottle : cellar.bottles()) {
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
  for (const Bottle& bottle : cellar.bottles()) most = std::max(most, bottle.eventCount);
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
    if (!own[j].date.isZero()) own[j].date.render(date);
    note = cellar.text(own[j].note);
  }
}

void exportCsv(const Cellar& cellar, const CsvExportOptions& options, std::string& out) {
  ByteOutput output(out);
  exportCsv(cellar, options, output);
}

void exportCsv(const Cellar& cellar, const CsvExportOptions& options, ByteOutput& output,
               ProgressMeter* progress) {
  std::string& out = output.bytes();
  reserveFor(cellar, options, output);
  if (options.utf8) out.append(reinterpret_cast<const char*>(kUtf8ByteOrderMark), sizeof kUtf8ByteOrderMark);
  const uint32_t events = maxEventCount(cellar);
  LineWriter lines(options);
  lines.header(csvHeaderCells(cellar, options.language), out);
  const auto count = static_cast<int64_t>(cellar.bottles().size());
  int64_t done = 0;
  for (const Bottle& bottle : cellar.bottles()) {
    lines.bottle(cellar, bottle, events, out);
    if (!output.piece()) return;
    if (progress != nullptr) progress->advance(++done, count);
  }
}
