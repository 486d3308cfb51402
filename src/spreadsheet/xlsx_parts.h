// The parts of an Office Open XML workbook read before its sheets: the workbook and its relationships, the date styles, the shared strings.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/zip_archive.h"

namespace xlsx {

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

// The sheets, their parts and the workbook's other parts, from
// xl/workbook.xml and its relationships.
bool readWorkbook(ZipReader& zip, Workbook& book, std::string& reason);
// Which cell styles (indexes into cellXfs) show a date.
bool readDateStyles(ZipReader& zip, const std::string& path, std::vector<bool>& dateStyles,
                    std::string& reason);
// A workbook text with its _xHHHH_ escapes decoded, appended to out.
void appendDecoded(std::string_view text, std::string& out);
// A count or index as the parts write them: decimal digits only. Inline:
// each cell of a sheet reads one or two.
inline bool parseIndex(std::string_view text, int64_t& value) {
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

// Every shared string in one buffer; ends_[i] is where string i stops.
class SharedStrings {
 public:
  // The part at path, when the archive has it.
  bool read(ZipReader& zip, const std::string& path, std::string& reason);
  // String index into text; false when there is none.
  bool get(int64_t index, std::string& text) const;

 private:
  std::string buffer_;
  std::vector<uint32_t> ends_;
};

}  // namespace xlsx
