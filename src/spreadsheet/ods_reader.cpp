// The first table of an OpenDocument spreadsheet's content.xml.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "spreadsheet/sheet_readers.h"
#include "spreadsheet/sheet_values.h"
#include "spreadsheet/xml_stream.h"

namespace {

constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0|";
constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0|";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0|";
constexpr std::string_view kCalcExt =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0|";
constexpr int64_t kMaxSpaces = 1024;

bool is(std::string_view name, std::string_view space, std::string_view local) {
  return name.size() == space.size() + local.size() && name.starts_with(space) &&
         name.ends_with(local);
}

std::string attribute(const char** attributes, std::string_view space, std::string_view local) {
  const std::string name = std::string(space) + std::string(local);
  const char* value = findAttribute(attributes, name);
  return value == nullptr ? std::string() : std::string(value);
}

class OdsTableReader {
 public:
  OdsTableReader(XmlStream& stream, RowAssembler& rows) : stream_(stream), rows_(rows) {}

  void start(std::string_view name, const char** attributes) {
    if (skip_ > 0) {
      ++skip_;
    } else if (inCell_) {
      startInCell(name, attributes);
    } else if (is(name, kTable, "table")) {
      if (inTable_) {
        skip_ = 1;  // a table inside the sheet's own table
      } else {
        inTable_ = sawTable_ = true;
      }
    } else if (!inTable_) {
      return;
    } else if (is(name, kTable, "table-row")) {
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
      return;
    } else if (is(name, kTable, "table-row")) {
      if (!rows_.endRow(rowRepeat_)) stopForRows();
    } else if (is(name, kTable, "table")) {
      stream_.stop();  // the first sheet is all we read
    }
  }

  bool sawTable() const { return sawTable_; }

  void text(std::string_view s) {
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
  void startCell(const char** attributes) {
    inCell_ = true;
    columnRepeat_ = parseCount(
        findAttribute(attributes, std::string(kTable) + "number-columns-repeated"), 1);
    valueType_ = attribute(attributes, kOffice, "value-type");
    if (attribute(attributes, kCalcExt, "value-type") == "error") valueType_ = "error";
    value_ = attribute(attributes, kOffice, valueType_ == "date"      ? "date-value"
                                            : valueType_ == "boolean" ? "boolean-value"
                                            : valueType_ == "string"  ? "string-value"
                                                                      : "value");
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
      if (paragraphs_++ > 0) text_.push_back('\n');
      lastWasSpace_ = true;
      paragraphDepth_ = 1;
      return;
    }
    if (is(name, kOffice, "annotation") || is(name, kText, "note") ||
        name.starts_with("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0|")) {
      skip_ = 1;
      return;
    }
    ++paragraphDepth_;
    if (is(name, kText, "s")) {
      const int64_t count = parseCount(findAttribute(attributes, std::string(kText) + "c"), 1);
      text_.append(static_cast<size_t>(std::clamp<int64_t>(count, 1, kMaxSpaces)), ' ');
      lastWasSpace_ = false;
    } else if (is(name, kText, "tab")) {
      text_.push_back('\t');
      lastWasSpace_ = false;
    } else if (is(name, kText, "line-break")) {
      text_.push_back('\n');
      lastWasSpace_ = true;
    }
    checkLength();
  }

  void endInCell(std::string_view name) {
    if (paragraphDepth_ > 0) {
      --paragraphDepth_;
      return;
    }
    inCell_ = false;
    if (!is(name, kTable, "table-cell") && !is(name, kTable, "covered-table-cell")) return;
    SheetCell cell;
    if (valueType_ == "float" || valueType_ == "percentage" || valueType_ == "currency") {
      const auto number = parseSheetNumber(value_);
      cell.text = number ? shortestDecimal(*number) : text_;
    } else if (valueType_ == "date") {
      auto date = isoDatePart(value_);
      cell.isDate = date.has_value();
      cell.text = date ? *date : text_;
    } else if (valueType_ == "boolean" && (value_ == "true" || value_ == "false")) {
      cell.text = value_ == "true" ? "TRUE" : "FALSE";
    } else if (paragraphs_ == 0 && valueType_ == "string") {
      cell.text = value_;
    } else {
      cell.text = text_;
    }
    if (!rows_.setCell(column_, std::move(cell), columnRepeat_)) stopForRows();
    column_ += columnRepeat_;
  }

  void checkLength() {
    if (text_.size() > kMaxCellTextBytes) stream_.stop("a cell holds more than 1 MB of text");
  }

  void stopForRows() { stream_.stop(rows_.error()); }

  const std::string rowsRepeated_ = std::string(kTable) + "number-rows-repeated";
  XmlStream& stream_;
  RowAssembler& rows_;
  bool inTable_ = false;
  bool sawTable_ = false;
  bool inCell_ = false;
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

int64_t parseCount(const char* text, int64_t fallback) {
  if (text == nullptr) return fallback;
  const char* end = text + std::strlen(text);
  uint64_t value = 0;
  const auto result = std::from_chars(text, end, value);
  if (result.ec == std::errc::result_out_of_range) return kMaxRepeat;
  if (result.ec != std::errc() || result.ptr != end || value == 0) return fallback;
  return value > static_cast<uint64_t>(kMaxRepeat) ? kMaxRepeat : static_cast<int64_t>(value);
}

bool readOdsSheet(ZipReader& zip, RowAssembler& rows, std::string& reason) {
  XmlStream stream;
  OdsTableReader reader(stream, rows);
  stream.onStart = [&](std::string_view name, const char** attributes) {
    reader.start(name, attributes);
  };
  stream.onEnd = [&](std::string_view name) { reader.end(name); };
  stream.onText = [&](std::string_view text) { reader.text(text); };
  if (!stream.parse(zip, "content.xml", reason)) return false;
  if (!reader.sawTable()) {
    reason = "content.xml holds no sheet";
    return false;
  }
  return true;
}
