// The tables of an OpenDocument spreadsheet's content.xml, a row at a time.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "spreadsheet/sheet_readers.h"
#include "spreadsheet/sheet_values.h"
#include "spreadsheet/xml_stream.h"

namespace {

// Turns content.xml into rows by running the XML stream in short stretches. OdsSheets resumes the
// stream until a table has begun or a row is ready; the stream's callbacks go to OdsTableReader,
// which gathers each cell's attributes and paragraphs, puts the finished cell into the
// RowAssembler both classes share, and pauses the stream. OdsSheets::next() then takes the row
// from there. Tables are met in file order only, so start() for a table not past the last one
// asked for reads the part again from its beginning. start() has to come before next(), name() and
// skipped().
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0|";
constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0|";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0|";
constexpr std::string_view kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0|";
constexpr std::string_view kCalcExt =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0|";
// Bounds what a single text:s can add, because its count is a number in the file and the length
// check comes after the append.
constexpr int64_t kMaxSpaces = 1024;

// Names arrive as namespace, '|', local name. The size test makes prefix and suffix meet exactly,
// so nothing can stand between them or overlap, and no string is built for the comparison.
bool is(std::string_view name, std::string_view space, std::string_view local) {
  return name.size() == space.size() + local.size() && name.starts_with(space) &&
         name.ends_with(local);
}

// A missing attribute and an empty one both give an empty string.
std::string attribute(const char** attributes, std::string_view space, std::string_view local) {
  const std::string name = std::string(space) + std::string(local);
  const char* value = findAttribute(attributes, name);
  return value == nullptr ? std::string() : std::string(value);
}

class OdsTableReader {
 public:
  OdsTableReader(XmlStream& stream, RowAssembler& rows) : stream_(stream), rows_(rows) {}

  // Reads table index next; tables before it are passed over.
  void want(int64_t index) {
    wanted_ = index;
    // Cleared here, or the loop in OdsSheets::start() would take the previous table's flag for the
    // new one.
    tableStarted_ = tableEnded_ = false;
    // Directly inside the table the depths are equal and skip_ becomes 1: the table's own end
    // brings it back to 0, without setting tableEnded_.
    if (inTable_) {
      // The rest of the table being read is passed over.
      skip_ = stream_.depth() - tableDepth_ + 1;
      inTable_ = inCell_ = false;
      paragraphDepth_ = 0;
    }
  }
  bool tableStarted() const { return tableStarted_; }
  bool tableEnded() const { return tableEnded_; }
  bool hidden() const { return hidden_; }
  const std::string& name() const { return name_; }

  void start(std::string_view name, const char** attributes) {
    // The order of these tests matters: skipped content comes before cell content, and cell
    // content before the table's structure, so that an element inside a cell is never taken for a
    // row or cell of the sheet.
    if (skip_ > 0) {
      ++skip_;
    } else if (inCell_) {
      startInCell(name, attributes);
    } else if (is(name, kTable, "table")) {
      // tables_ starts at -1, so with wanted_ 2 the first two tables make it 0 and 1 and are
      // skipped, and the third is read. A nested table stops at inTable_ and is not counted.
      if (inTable_ || ++tables_ != wanted_) {
        skip_ = 1;  // a table before the one wanted, or inside a cell of it
        return;
      }
      inTable_ = tableStarted_ = true;
      tableDepth_ = stream_.depth();
      name_ = attribute(attributes, kTable, "name");
      hidden_ = hiddenStyles_.count(attribute(attributes, kTable, "style-name")) != 0;
      // Gives control back to OdsSheets::start() once the name and the hidden flag are known.
      stream_.pause();
    } else if (!inTable_) {
      startStyle(name, attributes);
    } else if (is(name, kTable, "table-row")) {
      // Kept until the row's end, where endRow() gets it along with the cells.
      rowRepeat_ = parseCount(findAttribute(attributes, rowsRepeated_), 1);
      column_ = 0;
    } else if (is(name, kTable, "table-cell") || is(name, kTable, "covered-table-cell")) {
      startCell(attributes);
    }
  }

  void end(std::string_view name) {
    if (skip_ > 0) {
      --skip_;
    } else if (inCell_) {
      endInCell(name);
    } else if (!inTable_) {
      if (is(name, kStyle, "style")) tableStyle_.clear();
    } else if (is(name, kTable, "table-row")) {
      // A refused row stops the stream with the assembler's own reason, which OdsSheets::next()
      // then meets as a failed step.
      if (!rows_.endRow(rowRepeat_)) stopForRows();
      if (rows_.ready()) stream_.pause();
    } else if (is(name, kTable, "table")) {
      inTable_ = false;
      tableEnded_ = true;
      stream_.pause();
    }
  }

  void text(std::string_view s) {
    // White space between elements, outside any paragraph, is layout of the XML and is dropped.
    if (skip_ > 0 || paragraphDepth_ == 0) return;
    for (const char c : s) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        // Runs of white space in a paragraph are one space, none at its start.
        if (!lastWasSpace_) text_.push_back(' ');
        lastWasSpace_ = true;
      } else {
        text_.push_back(c);
        lastWasSpace_ = false;
      }
    }
    checkLength();
  }

 private:
  // The automatic styles before the body tell which tables are hidden.
  void startStyle(std::string_view name, const char** attributes) {
    if (is(name, kStyle, "style")) {
      tableStyle_ = attribute(attributes, kStyle, "family") == "table"
                        ? attribute(attributes, kStyle, "name")
                        : std::string();
    } else if (is(name, kStyle, "table-properties") && !tableStyle_.empty() &&
               attribute(attributes, kTable, "display") == "false") {
      // The set outlives want(), because the styles stand before all tables and are read once in a
      // pass.
      hiddenStyles_.insert(tableStyle_);
    }
  }

  // One walk over the cell's attributes: a sheet has many cells.
  void startCell(const char** attributes) {
    // Everything left from the cell before is reset in this method, as one set of fields serves
    // all cells.
    inCell_ = true;
    hasFormula_ = false;
    columnRepeat_ = 1;
    valueType_.clear();
    bool error = false;
    const char* values[4] = {};  // value, date-value, boolean-value, string-value
    for (; attributes[0] != nullptr; attributes += 2) {
      const std::string_view name(attributes[0]);
      const char* value = attributes[1];
      if (name.starts_with(kOffice)) {
        const std::string_view local = name.substr(kOffice.size());
        if (local == "value-type") valueType_ = value;
        else if (local == "value") values[0] = value;
        else if (local == "date-value") values[1] = value;
        else if (local == "boolean-value") values[2] = value;
        else if (local == "string-value") values[3] = value;
      } else if (name.starts_with(kTable)) {
        const std::string_view local = name.substr(kTable.size());
        if (local == "formula") hasFormula_ = true;
        else if (local == "number-columns-repeated") columnRepeat_ = parseCount(value, 1);
      } else if (name.starts_with(kCalcExt) && name.substr(kCalcExt.size()) == "value-type") {
        error = std::string_view(value) == "error";
      }
    }
    // Applied after the loop, since attributes come in any order. No typed branch of endInCell()
    // matches "error", so the cell takes its shown text.
    if (error) valueType_ = "error";
    const char* value = valueType_ == "date"      ? values[1]
                        : valueType_ == "boolean" ? values[2]
                        : valueType_ == "string"  ? values[3]
                                                  : values[0];
    // Copied because endInCell() needs it in a later callback.
    value_ = value == nullptr ? "" : value;
    text_.clear();
    paragraphs_ = 0;
  }

  void startInCell(std::string_view name, const char** attributes) {
    const bool paragraph = is(name, kText, "p") || is(name, kText, "h");
    if (paragraphDepth_ == 0) {
      if (!paragraph) {
        skip_ = 1;  // annotations, frames and the like are not the cell's text
        return;
      }
      // Paragraphs "a" and "b" give "a\nb"; the first adds no break, even when it is empty.
      if (paragraphs_++ > 0) text_.push_back('\n');
      lastWasSpace_ = true;
      paragraphDepth_ = 1;
      return;
    }
    if (is(name, kOffice, "annotation") || is(name, kText, "note") ||
        name.starts_with("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0|")) {
      // paragraphDepth_ stays as it is: skip_ consumes this element's end, so endInCell() never
      // sees it.
      skip_ = 1;
      return;
    }
    // Spans, links and other inline elements only add depth; their text joins the paragraph.
    ++paragraphDepth_;
    if (is(name, kText, "s")) {
      const int64_t count = parseCount(findAttribute(attributes, std::string(kText) + "c"), 1);
      // Spaces from text:s are literal: "x", a space and one text:s give two spaces, and a space
      // typed after it is kept too, as lastWasSpace_ is false.
      text_.append(static_cast<size_t>(std::clamp<int64_t>(count, 1, kMaxSpaces)), ' ');
      lastWasSpace_ = false;
    } else if (is(name, kText, "tab")) {
      text_.push_back('\t');
      lastWasSpace_ = false;
    } else if (is(name, kText, "line-break")) {
      text_.push_back('\n');
      // White space right after a line break is dropped, as at a paragraph's start.
      lastWasSpace_ = true;
    }
    checkLength();
  }

  // Chooses the cell's text by its type. A typed value wins over the shown text, which depends on
  // the cell's format: a percentage of 0.125 gives that number, not "12.5%". A value that can't be
  // parsed falls back to the shown text.
  void endInCell(std::string_view name) {
    if (paragraphDepth_ > 0) {
      --paragraphDepth_;
      return;
    }
    inCell_ = false;
    if (!is(name, kTable, "table-cell") && !is(name, kTable, "covered-table-cell")) return;
    SheetCell cell;
    cell.text = rows_.spareText();
    if (valueType_ == "float" || valueType_ == "percentage" || valueType_ == "currency") {
      const auto number = parseSheetNumber(value_);
      if (number) cell.text = shortestDecimal(*number);
      else cell.text.assign(text_);
    } else if (valueType_ == "date") {
      auto date = isoDatePart(value_);
      cell.isDate = date.has_value();
      if (date) cell.text = *date;
      else cell.text.assign(text_);
    } else if (valueType_ == "boolean" && (value_ == "true" || value_ == "false")) {
      cell.text = value_ == "true" ? "TRUE" : "FALSE";
    } else if (paragraphs_ == 0 && valueType_ == "string") {
      // string-value counts only where the cell has no paragraph at all.
      cell.text.assign(value_);
    } else {
      cell.text.assign(text_);
    }
    // Without a value, or with an empty number, the formula was not computed.
    cell.formulaWithoutValue = hasFormula_ && cell.text.empty() &&
                               (valueType_.empty() || valueType_ == "float" ||
                                valueType_ == "percentage" || valueType_ == "currency");
    if (!rows_.setCell(column_, std::move(cell), columnRepeat_)) stopForRows();
    // Cells carry no position of their own: after one repeated 3 times at column 0, the next is at
    // column 3.
    column_ += columnRepeat_;
  }

  void checkLength() {
    if (text_.size() > kMaxCellTextBytes) stream_.stop("a cell holds more than 1 MB of text");
  }

  void stopForRows() { stream_.stop(rows_.error()); }

  // Built once, as it is looked up for each row.
  const std::string rowsRepeated_ = std::string(kTable) + "number-rows-repeated";
  XmlStream& stream_;
  RowAssembler& rows_;
  int64_t wanted_ = 0;
  int64_t tables_ = -1;  // the index of the last table begun
  bool inTable_ = false;
  int tableDepth_ = 0;
  bool tableStarted_ = false;
  bool tableEnded_ = false;
  bool hidden_ = false;
  std::string name_;
  std::string tableStyle_;  // the table style being read
  std::unordered_set<std::string> hiddenStyles_;
  bool inCell_ = false;
  bool hasFormula_ = false;
  int skip_ = 0;            // depth inside an element whose content is ignored
  int paragraphDepth_ = 0;  // depth inside a text:p of the cell
  int64_t rowRepeat_ = 1;
  int64_t column_ = 0;
  int64_t columnRepeat_ = 1;
  int paragraphs_ = 0;
  bool lastWasSpace_ = false;
  std::string valueType_;
  std::string value_;
  std::string text_;
};

}  // namespace

// Reads a repeat count, which is at least 1: null, "0", "-3" and "12x" give the fallback. Numbers
// above kMaxRepeat, even those too large for 64 bits, give kMaxRepeat.
int64_t parseCount(const char* text, int64_t fallback) {
  if (text == nullptr) return fallback;
  const char* end = text + std::strlen(text);
  uint64_t value = 0;
  const auto result = std::from_chars(text, end, value);
  if (result.ec == std::errc::result_out_of_range) return kMaxRepeat;
  if (result.ec != std::errc() || result.ptr != end || value == 0) return fallback;
  return value > static_cast<uint64_t>(kMaxRepeat) ? kMaxRepeat : static_cast<int64_t>(value);
}

namespace {

class OdsSheets : public SheetReader::Sheets {
 public:
  explicit OdsSheets(ZipReader& zip) : zip_(zip) {}

  bool start(size_t index, std::string& reason) override {
    const auto wanted = static_cast<int64_t>(index);
    // The table last asked for has already been begun, so even the same index needs a new pass,
    // with a new reader whose table count and hidden styles start afresh.
    if (!begun_ || wanted <= current_) {
      // From the start of content.xml again.
      if (!passReason(stream_.close(), reason)) return false;
      reader_ = std::make_unique<OdsTableReader>(stream_, rows_);
      stream_.onStart = [this](std::string_view name, const char** attributes) {
        reader_->start(name, attributes);
      };
      stream_.onEnd = [this](std::string_view name) { reader_->end(name); };
      stream_.onText = [this](std::string_view text) { reader_->text(text); };
      if (!passReason(stream_.begin(zip_, "content.xml"), reason)) return false;
      begun_ = true;
    }
    current_ = wanted;
    rows_.reset();
    reader_->want(wanted);
    while (!reader_->tableStarted()) {
      const XmlStream::Step step = stream_.resume();
      if (step == XmlStream::Step::Failed) return passReason(stream_.status(), reason);
      if (step == XmlStream::Step::Ended) {
        // For a later index, running out of tables leaves reason untouched: it marks the end of
        // the sheets, not a failure.
        if (index == 0) reason = "content.xml holds no sheet";
        return false;
      }
    }
    return true;
  }

  // reader_ is made by the first start(); before it there is nothing to ask.
  bool skipped() const override { return reader_->hidden(); }
  const std::string& name() const override { return reader_->name(); }

  bool next(SheetRow& row, int64_t& number, std::string& reason) override {
    for (;;) {
      // Tested before tableEnded() and before resuming, so that a row already assembled is handed
      // out first.
      if (rows_.ready()) {
        rows_.take(row, number);
        return true;
      }
      if (reader_->tableEnded()) return false;
      const XmlStream::Step step = stream_.resume();
      if (step == XmlStream::Step::Failed) return passReason(stream_.status(), reason);
      if (step == XmlStream::Step::Ended && !rows_.ready()) return false;
    }
  }

  // The rest of content.xml is checked as later sheets are sought, or by close().
  bool sheetEnded(std::string&) override { return true; }

  // A later start() begins content.xml again.
  bool close(std::string& reason) override {
    begun_ = false;
    return passReason(stream_.close(), reason);
  }

 private:
  ZipReader& zip_;
  XmlStream stream_;
  RowAssembler rows_;
  std::unique_ptr<OdsTableReader> reader_;
  bool begun_ = false;
  int64_t current_ = 0;
};

}  // namespace

// Reads nothing yet: a missing or broken content.xml shows at the first start(). zip is kept by
// reference and must outlive sheets.
bool openOdsSheets(ZipReader& zip, std::unique_ptr<SheetReader::Sheets>& sheets, std::string&) {
  sheets = std::make_unique<OdsSheets>(zip);
  return true;
}
