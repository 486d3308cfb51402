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
#include "spreadsheet/sheet_values.h"
#include "spreadsheet/xml_stream.h"

namespace {

// Sheets a workbook may list; more are not looked at.
constexpr int32_t kMaxSheets = 1000;

bool hexDigit(char c, uint32_t& value) {
  if (c >= '0' && c <= '9') value = value * 16 + static_cast<uint32_t>(c - '0');
  else if (c >= 'A' && c <= 'F') value = value * 16 + static_cast<uint32_t>(c - 'A' + 10);
  else if (c >= 'a' && c <= 'f') value = value * 16 + static_cast<uint32_t>(c - 'a' + 10);
  else return false;
  return true;
}

// Workbook texts write characters XML cannot hold as _xHHHH_ (and "_x" itself as _x005F_x);
// surrogates and the two non-characters stay as written.
std::string decodeEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = 0;
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
        hexDigit(text[i + 2], code) && hexDigit(text[i + 3], code) &&
        hexDigit(text[i + 4], code) && hexDigit(text[i + 5], code) &&
        !(code >= 0xD800 && code <= 0xDFFF) && code < 0xFFFE) {
      appendUtf8(out, static_cast<char32_t>(code));
      i += 6;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// A part named by a relationship target, from the folder xl/.
std::string partPath(std::string_view target) {
  if (target.starts_with("/")) return std::string(target.substr(1));
  while (target.starts_with("./")) target.remove_prefix(2);
  return "xl/" + std::string(target);
}

bool parseIndex(std::string_view text, int64_t& value) {
  // Most are a few digits (a style, a shared string, a row): read here
  // without from_chars' general case, which took a tenth of a cell's time.
  if (!text.empty() && text.size() <= 18) {
    int64_t digits = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits = digits * 10 + (text[i] - '0');
    if (i == text.size()) {
      value = digits;
      return true;
    }
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 0;
}

// Column (0-based) and row (1-based) of a reference such as "B12"; false if it is none.
bool parseReference(std::string_view ref, int64_t& column, int64_t& row) {
  size_t i = 0;
  column = 0;
  // However many letters, a column stays past every limit instead of wrapping.
  constexpr int64_t kFarColumn = int64_t{1} << 40;
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
    if (column < kFarColumn) column = column * 26 + (ref[i] - 'A' + 1);
  }
  if (i == 0) return false;
  --column;
  return parseIndex(ref.substr(i), row) && row > 0;
}

struct WorkbookSheet {
  std::string name;
  std::string id;    // of its relationship
  std::string path;  // of its part
  bool hidden = false;
  bool chart = false;
};

struct Workbook {
  std::vector<WorkbookSheet> sheets;
  std::string sharedStringsPath = "xl/sharedStrings.xml";
  std::string stylesPath = "xl/styles.xml";
  bool date1904 = false;
};

bool readWorkbook(ZipReader& zip, Workbook& book, std::string& reason) {
  XmlStream stream;
  stream.onStart = [&](std::string_view name, const char** attributes) {
    const std::string_view local = localName(name);
    if (local == "workbookPr") {
      const char* value = findLocalAttribute(attributes, "date1904");
      book.date1904 = value != nullptr && (std::string_view(value) == "1" ||
                                           std::string_view(value) == "true");
    } else if (local == "sheet" && book.sheets.size() < static_cast<size_t>(kMaxSheets)) {
      WorkbookSheet& sheet = book.sheets.emplace_back();
      const char* id = findLocalAttribute(attributes, "id");
      const char* sheetName = findLocalAttribute(attributes, "name");
      const char* state = findLocalAttribute(attributes, "state");
      if (id != nullptr) sheet.id = id;
      if (sheetName != nullptr) sheet.name = sheetName;
      sheet.hidden = state != nullptr && std::string_view(state) != "visible";
      // Without relationships, the parts by their usual names.
      sheet.path = "xl/worksheets/sheet" + std::to_string(book.sheets.size()) + ".xml";
    }
  };
  if (!stream.parse(zip, "xl/workbook.xml", reason)) return false;
  if (book.sheets.empty()) {
    reason = "the workbook holds no sheet";
    return false;
  }

  if (!zip.has("xl/_rels/workbook.xml.rels")) return true;
  XmlStream relations;
  relations.onStart = [&](std::string_view name, const char** attributes) {
    if (localName(name) != "Relationship") return;
    const char* id = findLocalAttribute(attributes, "Id");
    const char* type = findLocalAttribute(attributes, "Type");
    const char* target = findLocalAttribute(attributes, "Target");
    if (id == nullptr || type == nullptr || target == nullptr) return;
    const std::string_view kind(type);
    if (kind.ends_with("/sharedStrings")) book.sharedStringsPath = partPath(target);
    else if (kind.ends_with("/styles")) book.stylesPath = partPath(target);
    for (WorkbookSheet& sheet : book.sheets) {
      if (sheet.id != id) continue;
      sheet.path = partPath(target);
      sheet.chart = kind.ends_with("/chartsheet");
    }
  };
  return relations.parse(zip, "xl/_rels/workbook.xml.rels", reason);
}

// Which cell styles (indexes into cellXfs) show a date.
bool readDateStyles(ZipReader& zip, const std::string& path, std::vector<bool>& dateStyles,
                    std::string& reason) {
  if (!zip.has(path)) return true;
  std::map<int64_t, bool> customFormats;  // numFmtId: is a date
  std::vector<int64_t> styleFormats;
  int cellXfsDepth = 0;
  XmlStream stream;
  stream.onStart = [&](std::string_view name, const char** attributes) {
    const std::string_view local = localName(name);
    int64_t id = 0;
    const char* idText = findLocalAttribute(attributes, "numFmtId");
    const bool hasId = idText != nullptr && parseIndex(idText, id);
    if (local == "cellXfs") {
      ++cellXfsDepth;
    } else if (local == "numFmt" && hasId) {
      const char* code = findLocalAttribute(attributes, "formatCode");
      customFormats[id] = code != nullptr && isDateFormatCode(code);
    } else if (local == "xf" && cellXfsDepth > 0) {
      styleFormats.push_back(hasId ? id : 0);
    }
  };
  stream.onEnd = [&](std::string_view name) {
    if (localName(name) == "cellXfs") --cellXfsDepth;
  };
  if (!stream.parse(zip, path, reason)) return false;
  dateStyles.clear();
  for (const int64_t id : styleFormats) {
    const auto custom = customFormats.find(id);
    dateStyles.push_back(custom != customFormats.end()
                             ? custom->second
                             : id <= INT32_MAX && isDateFormatId(static_cast<int>(id)));
  }
  return true;
}

// Every shared string in one buffer; ends_[i] is where string i stops.
class SharedStrings {
 public:
  bool read(ZipReader& zip, const std::string& path, std::string& reason) {
    if (!zip.has(path)) return true;
    int phoneticDepth = 0;
    bool inItem = false;
    bool inText = false;
    std::string item;
    XmlStream stream;
    stream.namespaces = false;
    stream.onStart = [&](std::string_view name, const char**) {
      const std::string_view local = localName(name);
      if (local == "si") {
        inItem = true;
        item.clear();
      } else if (local == "rPh") {
        ++phoneticDepth;
      } else if (local == "t") {
        inText = inItem && phoneticDepth == 0;
      }
    };
    stream.onEnd = [&](std::string_view name) {
      const std::string_view local = localName(name);
      if (local == "si" && inItem) {
        inItem = false;
        buffer_ += decodeEscapes(item);
        ends_.push_back(static_cast<uint32_t>(buffer_.size()));
        if (buffer_.size() + ends_.size() * sizeof(uint32_t) > kMaxSharedStringBytes) {
          stream.stop("the shared strings come to more than 32 MB");
        }
      } else if (local == "rPh") {
        --phoneticDepth;
      } else if (local == "t") {
        inText = false;
      }
    };
    stream.onText = [&](std::string_view text) {
      if (!inText) return;
      item += text;
      if (item.size() > kMaxCellTextBytes) stream.stop("a shared string holds more than 1 MB");
    };
    return stream.parse(zip, path, reason);
  }

  bool get(int64_t index, std::string& text) const {
    if (index < 0 || static_cast<uint64_t>(index) >= ends_.size()) return false;
    const auto i = static_cast<size_t>(index);
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    text.assign(buffer_, begin, ends_[i] - begin);
    return true;
  }

 private:
  std::string buffer_;
  std::vector<uint32_t> ends_;
};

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
      return;
    } else if (local == "row") {
      int64_t number = 0;
      const char* r = findLocalAttribute(attributes, "r");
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
      stream_.stop();
    } else if (local == "row") {
      if (!rows_.endRow()) stopForRows();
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
    dateStyle_ = styleText != nullptr && parseIndex(shortText(styleText), style) &&
                 static_cast<uint64_t>(style) < dateStyles_.size() &&
                 dateStyles_[static_cast<size_t>(style)];
    int64_t column = 0;
    int64_t row = 0;
    if (ref != nullptr && parseReference(shortText(ref), column, row)) column_ = column;
  }

  void endCell() {
    inCell_ = false;
    inValue_ = false;
    inInline_ = false;
    SheetCell cell;
    if (type_ == CellType::Shared) {
      int64_t index = 0;
      if (value_.empty()) {
        // an empty cell
      } else if (!parseIndex(value_, index) || !strings_.get(index, cell.text)) {
        stream_.stop("a cell refers to a shared string that does not exist");
        return;
      }
    } else if (type_ == CellType::Inline) {
      cell.text = decodeEscapes(value_);
    } else if (type_ == CellType::Boolean) {
      cell.text = value_ == "1" || value_ == "true" ? "TRUE" : value_.empty() ? "" : "FALSE";
    } else if (type_ == CellType::Date) {
      auto date = isoDatePart(value_);
      cell.isDate = date.has_value();
      cell.text = date ? *date : value_;
    } else if (type_ == CellType::Number) {
      const auto number = parseSheetNumber(value_);
      if (!number) cell.text = value_;
      else if (dateStyle_) cell.text = serialDateText(*number, date1904_, cell.isDate);
      else cell.text = shortestDecimal(*number);
    } else {
      cell.text = value_;
    }
    // A number formula whose writer stored no value, as openpyxl does.
    cell.formulaWithoutValue = hasFormula_ && value_.empty() && type_ == CellType::Number;
    if (!rows_.setCell(column_, std::move(cell))) stopForRows();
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

class XlsxSheets : public SheetReader::Sheets {
 public:
  explicit XlsxSheets(ZipReader& zip) : zip_(zip) {}

  bool load(std::string& reason) {
    return readWorkbook(zip_, book_, reason) &&
           readDateStyles(zip_, book_.stylesPath, dateStyles_, reason) &&
           strings_.read(zip_, book_.sharedStringsPath, reason);
  }

  bool start(size_t index, std::string& reason) override {
    if (!stream_.close(reason)) return false;
    if (index >= book_.sheets.size()) return false;
    current_ = index;
    rows_.reset();
    ended_ = false;
    if (skipped()) return true;  // not read
    reader_ = std::make_unique<WorksheetReader>(stream_, rows_, strings_, dateStyles_,
                                                book_.date1904);
    stream_.onStart = [this](std::string_view name, const char** attributes) {
      reader_->start(name, attributes);
    };
    stream_.onEnd = [this](std::string_view name) { reader_->end(name); };
    stream_.onText = [this](std::string_view text) { reader_->text(text); };
    stream_.namespaces = false;
    return stream_.begin(zip_, book_.sheets[index].path, reason);
  }

  bool skipped() const override {
    return book_.sheets[current_].hidden || book_.sheets[current_].chart;
  }
  const std::string& name() const override { return book_.sheets[current_].name; }

  bool next(SheetRow& row, int64_t& number, std::string& reason) override {
    if (skipped()) return false;
    for (;;) {
      if (rows_.ready()) {
        rows_.take(row, number);
        return true;
      }
      if (ended_) return false;
      const XmlStream::Progress progress = stream_.resume(reason);
      if (progress == XmlStream::Progress::Failed) return false;
      ended_ = progress == XmlStream::Progress::Ended;
    }
  }

  bool close(std::string& reason) override { return stream_.close(reason); }

 private:
  ZipReader& zip_;
  Workbook book_;
  std::vector<bool> dateStyles_;
  SharedStrings strings_;
  XmlStream stream_;
  RowAssembler rows_;
  std::unique_ptr<WorksheetReader> reader_;
  size_t current_ = 0;
  bool ended_ = false;
};

}  // namespace

bool openXlsxSheets(ZipReader& zip, std::unique_ptr<SheetReader::Sheets>& sheets,
                    std::string& reason) {
  auto xlsx = std::make_unique<XlsxSheets>(zip);
  if (!xlsx->load(reason)) return false;
  sheets = std::move(xlsx);
  return true;
}
