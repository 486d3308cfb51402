// The worksheets of an Office Open XML workbook, a row at a time, with its shared strings and date styles.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/utf8.h"
#include "spreadsheet/sheet_readers.h"
#include "spreadsheet/xlsx_parts.h"
#include "spreadsheet/sheet_values.h"
#include "spreadsheet/xml_stream.h"

using namespace xlsx;

namespace {

// Column (0-based) and row (1-based) of a reference such as "B12"; false if it is none.
bool parseReference(std::string_view ref, int64_t& column, int64_t& row) {
  size_t i = 0;
  column = 0;
  // However many letters, a column stays past every limit instead of wrapping.
  constexpr int64_t kFarColumn = int64_t{1} << 40;
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
    // Letters are digits of base 26 running from 1 to 26. Once past kFarColumn the value no longer
    // grows, and one last step from just below it still fits in 64 bits.
    if (column < kFarColumn) column = column * 26 + (ref[i] - 'A' + 1);
  }
  if (i == 0) return false;
  // From 1-based to 0-based: "B" gives 2, so column 1; "AA" gives 1 * 26 + 1 = 27, so column 26.
  --column;
  // What follows the letters must be digits to the end, so "B" and "B1x" are refused. column may
  // have been changed by then, so callers use it only on true.
  return parseIndex(ref.substr(i), row) && row > 0;
}

// Turns the XML events of one worksheet into rows. start() notes where the parser is, text()
// gathers a cell's value, and the end of the cell converts it and hands it to the RowAssembler;
// the end of a row pauses the stream so that the row can be taken. The state covers a single
// sheet, so each sheet needs a new object.
class WorksheetReader {
 public:
  WorksheetReader(XmlStream& stream, RowAssembler& rows, const SharedStrings& strings,
                  const std::vector<bool>& dateStyles, bool date1904)
      : stream_(stream), rows_(rows), strings_(strings), dateStyles_(dateStyles),
        date1904_(date1904) {}

  void start(std::string_view name, const char** attributes) {
    const std::string_view local = localName(name);
    if (local == "sheetData") {
      inData_ = true;
    } else if (!inData_) {
      // Elements before sheetData, such as column widths, hold no cells.
      return;
    } else if (local == "row") {
      int64_t number = 0;
      const char* r = findLocalAttribute(attributes, "r");
      // nextRow_ is the number this row has if the file gives none. After rows 1 and 2 it is 3; a
      // row marked 6 then skips 3 rows and leaves it at 7. A number missing, malformed or not
      // ahead of nextRow_ is ignored and the row simply follows the last one.
      if (r != nullptr && parseIndex(r, number) && number > nextRow_) {
        // Rows the file leaves out are empty. No sheet reaches kMaxRepeat
        // rows; counting stops there.
        number = std::min(number, kMaxRepeat);
        if (!rows_.skipRows(number - nextRow_)) stopForRows();
        nextRow_ = number;
      }
      if (nextRow_ < kMaxRepeat) ++nextRow_;
      column_ = 0;
    } else if (local == "c") {
      startCell(attributes);
    } else if (local == "v" && inCell_) {
      inValue_ = true;
    } else if (local == "f" && inCell_) {
      // Only the presence of a formula is kept; its text is not gathered, as inValue_ stays false.
      hasFormula_ = true;
    } else if (local == "is" && inCell_) {
      inInline_ = true;
    } else if (local == "rPh") {
      ++phoneticDepth_;
    } else if (local == "t" && inInline_ && phoneticDepth_ == 0) {
      inValue_ = true;
    }
  }

  void end(std::string_view name) {
    const std::string_view local = localName(name);
    if (!inData_) return;
    if (local == "sheetData") {
      // Nothing after the cells is wanted, so the parse ends here.
      stream_.stop();
    } else if (local == "row") {
      if (!rows_.endRow()) stopForRows();
      // Pausing hands control back to XlsxSheets::next(), which takes the row before the parser
      // goes on; this keeps the whole sheet out of memory.
      if (rows_.ready()) stream_.pause();
    } else if (local == "c" && inCell_) {
      endCell();
    } else if (local == "v" || local == "t") {
      inValue_ = false;
    } else if (local == "is") {
      inInline_ = false;
    } else if (local == "rPh") {
      --phoneticDepth_;
    }
  }

  void text(std::string_view s) {
    if (!inValue_) return;
    // A value may come in several pieces, and inline rich text in several t elements; all are
    // joined here.
    value_ += s;
    if (value_.size() > kMaxCellTextBytes) stream_.stop("a cell holds more than 1 MB of text");
  }

 private:
  void startCell(const char** attributes) {
    inCell_ = true;
    hasFormula_ = false;
    value_.clear();
    // One walk over the attributes, which come without a namespace: a sheet has many cells.
    const char* type = nullptr;
    const char* styleText = nullptr;
    const char* ref = nullptr;
    for (; attributes[0] != nullptr; attributes += 2) {
      const char* name = attributes[0];
      // The three attributes wanted have one-letter names. Testing for the empty name first keeps
      // name[1] within the string.
      if (name[0] == '\0' || name[1] != '\0') continue;
      if (name[0] == 't') type = attributes[1];
      else if (name[0] == 's') styleText = attributes[1];
      else if (name[0] == 'r') ref = attributes[1];
    }
    const std::string_view kind = type == nullptr ? "n" : shortText(type);
    type_ = kind == "s"           ? CellType::Shared
            : kind == "inlineStr" ? CellType::Inline
            : kind == "b"         ? CellType::Boolean
            : kind == "d"         ? CellType::Date
            : kind == "n"         ? CellType::Number
                                  : CellType::Other;
    int64_t style = 0;
    // A style index that is malformed or past the table means no date, so the number is shown as a
    // number.
    dateStyle_ = styleText != nullptr && parseIndex(shortText(styleText), style) &&
                 static_cast<uint64_t>(style) < dateStyles_.size() &&
                 dateStyles_[static_cast<size_t>(style)];
    int64_t column = 0;
    int64_t row = 0;
    // Without a usable reference the cell stands right after the previous one, where endCell()
    // left column_. The row in the reference is not used: the row element decides.
    if (ref != nullptr && parseReference(shortText(ref), column, row)) column_ = column;
  }

  // Converts the gathered value by the cell's type. Text that does not parse as the number or date
  // it claims to be is kept as written instead of failing the sheet.
  void endCell() {
    inCell_ = false;
    inValue_ = false;
    inInline_ = false;
    SheetCell cell;
    cell.text = rows_.spareText();
    if (type_ == CellType::Shared) {
      int64_t index = 0;
      if (value_.empty()) {
        // an empty cell
      } else if (!parseIndex(value_, index) || !strings_.get(index, cell.text)) {
        stream_.stop("a cell refers to a shared string that does not exist");
        return;
      }
    } else if (type_ == CellType::Inline) {
      // Inline text is decoded here, while shared strings were already decoded when read; decoding
      // those again would turn a literal "_x000D_" into a carriage return.
      appendDecoded(value_, cell.text);
    } else if (type_ == CellType::Boolean) {
      cell.text = value_ == "1" || value_ == "true" ? "TRUE" : value_.empty() ? "" : "FALSE";
    } else if (type_ == CellType::Date) {
      auto date = isoDatePart(value_);
      cell.isDate = date.has_value();
      if (date) cell.text = *date;
      else cell.text.assign(value_);
    } else if (type_ == CellType::Number) {
      const auto number = parseSheetNumber(value_);
      if (!number) cell.text.assign(value_);
      else if (dateStyle_) cell.text = serialDateText(*number, date1904_, cell.isDate);
      else cell.text = shortestDecimal(*number);
    } else {
      cell.text.assign(value_);
    }
    // A number formula whose writer stored no value, as openpyxl does.
    cell.formulaWithoutValue = hasFormula_ && value_.empty() && type_ == CellType::Number;
    if (!rows_.setCell(column_, std::move(cell))) stopForRows();
    // The place of the next cell, should it carry no reference.
    ++column_;
  }

  void stopForRows() { stream_.stop(rows_.error()); }

  XmlStream& stream_;
  RowAssembler& rows_;
  const SharedStrings& strings_;
  const std::vector<bool>& dateStyles_;
  const bool date1904_;
  bool inData_ = false;
  bool inCell_ = false;
  bool hasFormula_ = false;
  bool inValue_ = false;
  bool inInline_ = false;
  int phoneticDepth_ = 0;
  bool dateStyle_ = false;
  int64_t nextRow_ = 1;
  int64_t column_ = 0;
  // "s", "inlineStr", "b", "d", "n" (or none) and the others: "str" (a
  // formula's text), "e" (an error such as #DIV/0!).
  enum class CellType { Shared, Inline, Boolean, Date, Number, Other };
  CellType type_ = CellType::Number;
  std::string value_;
};

// The sheets of one workbook, read one after another over a single stream. load() comes first and
// once; then start() chooses a sheet, next() pulls its rows, and start() may be called again for
// any sheet, including the same one. The ZipReader is held by reference and must outlive the
// object.
class XlsxSheets : public SheetReader::Sheets {
 public:
  explicit XlsxSheets(ZipReader& zip) : zip_(zip) {}

  bool load(std::string& reason) {
    // The workbook goes first because it sets the paths the other two reads use.
    return readWorkbook(zip_, book_, reason) &&
           readDateStyles(zip_, book_.stylesPath, dateStyles_, reason) &&
           strings_.read(zip_, book_.sharedStringsPath, reason);
  }

  bool start(size_t index, std::string& reason) override {
    // The sheet before is finished first, so damage in it can make the start of this one fail.
    if (!passReason(stream_.close(), reason)) return false;
    // Past the last sheet: false with reason not set here, which tells the end of the list from a
    // failure.
    if (index >= book_.sheets.size()) return false;
    current_ = index;
    rows_.reset();
    ended_ = false;
    // A hidden or chart sheet starts successfully without its part being opened; next() then gives
    // no rows.
    if (skipped()) return true;  // not read
    reader_ = std::make_unique<WorksheetReader>(stream_, rows_, strings_, dateStyles_,
                                                book_.date1904);
    stream_.onStart = [this](std::string_view name, const char** attributes) {
      reader_->start(name, attributes);
    };
    stream_.onEnd = [this](std::string_view name) { reader_->end(name); };
    stream_.onText = [this](std::string_view text) { reader_->text(text); };
    stream_.namespaces = false;
    return passReason(stream_.begin(zip_, book_.sheets[index].path), reason);
  }

  bool skipped() const override {
    return book_.sheets[current_].hidden || book_.sheets[current_].chart;
  }
  const std::string& name() const override { return book_.sheets[current_].name; }

  bool next(SheetRow& row, int64_t& number, std::string& reason) override {
    if (skipped()) return false;
    for (;;) {
      // Rows already assembled go out before the parser moves on. The loop also comes back here
      // after the stream has ended, so rows completed by the last step are still given before
      // false is returned.
      if (rows_.ready()) {
        rows_.take(row, number);
        return true;
      }
      if (ended_) return false;
      const XmlStream::Step step = stream_.resume();
      if (step == XmlStream::Step::Failed) return passReason(stream_.status(), reason);
      ended_ = step == XmlStream::Step::Ended;
    }
  }

  bool close(std::string& reason) override { return passReason(stream_.close(), reason); }

 private:
  ZipReader& zip_;
  Workbook book_;
  std::vector<bool> dateStyles_;
  SharedStrings strings_;
  XmlStream stream_;
  RowAssembler rows_;
  // Refers to the stream, rows, strings and styles above; declared after them, it is destroyed
  // before them.
  std::unique_ptr<WorksheetReader> reader_;
  size_t current_ = 0;
  bool ended_ = false;
};

}  // namespace

bool openXlsxSheets(ZipReader& zip, std::unique_ptr<SheetReader::Sheets>& sheets,
                    std::string& reason) {
  auto xlsx = std::make_unique<XlsxSheets>(zip);
  // On failure sheets keeps what it held, as it is assigned only after a full load.
  if (!xlsx->load(reason)) return false;
  sheets = std::move(xlsx);
  return true;
}
