// The workbook, its relationships, its date styles and its shared strings: what an .xlsx file's sheets need before they are read.
#include "spreadsheet/xlsx_parts.h"

#include <map>

#include "foundation/utf8.h"
#include "spreadsheet/sheet_values.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/xml_stream.h"

namespace xlsx {

namespace {

// Sheets a workbook may list; more are not looked at.
constexpr int32_t kMaxSheets = 1000;

// Appends one digit to value, so four calls in a row build a code: "0041" goes 0, 0, 4, 65. A
// character that is no hex digit leaves value as it was and gives false, which ends the caller's
// && chain.
bool hexDigit(char c, uint32_t& value) {
  if (c >= '0' && c <= '9') value = value * 16 + static_cast<uint32_t>(c - '0');
  else if (c >= 'A' && c <= 'F') value = value * 16 + static_cast<uint32_t>(c - 'A' + 10);
  else if (c >= 'a' && c <= 'f') value = value * 16 + static_cast<uint32_t>(c - 'a' + 10);
  else return false;
  return true;
}

// A part named by a relationship target, from the folder xl/.
std::string partPath(std::string_view target) {
  // Entry names in the archive have no leading slash: "/xl/styles.xml" becomes "xl/styles.xml" and
  // gets no second "xl/".
  if (target.starts_with("/")) return std::string(target.substr(1));
  while (target.starts_with("./")) target.remove_prefix(2);
  return "xl/" + std::string(target);
}

}  // namespace

// Workbook texts write characters XML cannot hold as _xHHHH_ (and "_x" itself as _x005F_x);
// surrogates and the two non-characters stay as written.
void appendDecoded(std::string_view text, std::string& out) {
  // Text without "_x" can hold no escape and is copied whole.
  if (text.find("_x") == std::string_view::npos) {
    out.append(text);
    return;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = 0;
    // i + 6 < size keeps all seven characters of an escape inside text. A match that fails part
    // way leaves nothing behind, since code starts at 0 again for the next character.
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
        hexDigit(text[i + 2], code) && hexDigit(text[i + 3], code) &&
        hexDigit(text[i + 4], code) && hexDigit(text[i + 5], code) &&
        !(code >= 0xD800 && code <= 0xDFFF) && code < 0xFFFE) {
      appendUtf8(out, static_cast<char32_t>(code));
      // With the loop's own ++i this passes the whole escape, so a decoded underscore is not
      // looked at again: "_x005F_x000D_" gives the literal "_x000D_", not a carriage return.
      i += 6;
    } else {
      out.push_back(text[i]);
    }
  }
}

// Works in two passes that must keep this order: xl/workbook.xml lists the sheets with their
// relationship ids, then the relationships part is matched against those ids to replace the
// guessed paths.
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
      // Every state but "visible" hides the sheet, so "veryHidden" counts too; a sheet without the
      // attribute is shown.
      sheet.hidden = state != nullptr && std::string_view(state) != "visible";
      // Without relationships, the parts by their usual names.
      sheet.path = "xl/worksheets/sheet" + std::to_string(book.sheets.size()) + ".xml";
    }
  };
  if (!passReason(stream.parse(zip, "xl/workbook.xml"), reason)) return false;
  if (book.sheets.empty()) {
    reason = "the workbook holds no sheet";
    return false;
  }

  // Without this part the default paths stand, and no sheet is marked as a chart.
  if (!zip.has("xl/_rels/workbook.xml.rels")) return true;
  XmlStream relations;
  relations.onStart = [&](std::string_view name, const char** attributes) {
    if (localName(name) != "Relationship") return;
    const char* id = findLocalAttribute(attributes, "Id");
    const char* type = findLocalAttribute(attributes, "Type");
    const char* target = findLocalAttribute(attributes, "Target");
    if (id == nullptr || type == nullptr || target == nullptr) return;
    const std::string_view kind(type);
    // Only the end of the type is compared, as the URI before it differs between the transitional
    // and strict variants of the format.
    if (kind.ends_with("/sharedStrings")) book.sharedStringsPath = partPath(target);
    else if (kind.ends_with("/styles")) book.stylesPath = partPath(target);
    // The search goes on after a match, so sheets sharing an id all get the part.
    for (WorkbookSheet& sheet : book.sheets) {
      if (sheet.id != id) continue;
      sheet.path = partPath(target);
      sheet.chart = kind.ends_with("/chartsheet");
    }
  };
  return passReason(relations.parse(zip, "xl/_rels/workbook.xml.rels"), reason);
}

// Collects the custom formats and the format id of each cell style while parsing, and joins them
// only afterwards, so the result does not depend on which comes first in the part. Position i of
// dateStyles answers for a cell whose style attribute is i.
bool readDateStyles(ZipReader& zip, const std::string& path, std::vector<bool>& dateStyles,
                    std::string& reason) {
  // A workbook without styles is no failure: dateStyles stays as the caller gave it.
  if (!zip.has(path)) return true;
  std::map<int64_t, bool> customFormats;  // numFmtId: is a date
  std::vector<int64_t> styleFormats;
  // xf elements also occur under cellStyleXfs, which cells do not index; counting those would
  // shift every style after them.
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
      // An xf without a usable id still takes its place, as format 0, or the styles after it would
      // move down by one.
      styleFormats.push_back(hasId ? id : 0);
    }
  };
  stream.onEnd = [&](std::string_view name) {
    if (localName(name) == "cellXfs") --cellXfsDepth;
  };
  if (!passReason(stream.parse(zip, path), reason)) return false;
  // Cleared only once the parse succeeded, so a failure leaves the caller's list untouched.
  dateStyles.clear();
  for (const int64_t id : styleFormats) {
    // A format the file defines itself wins over the built-in meaning of the same id. For the
    // others, the range test comes before the cast to int, which could otherwise change a huge id
    // into a small one.
    const auto custom = customFormats.find(id);
    dateStyles.push_back(custom != customFormats.end()
                             ? custom->second
                             : id <= INT32_MAX && isDateFormatId(static_cast<int>(id)));
  }
  return true;
}

// Gathers the text of each si element in item, then appends it decoded to buffer_ and notes its
// end. Rich text comes as several t elements in one si, whose texts are joined: runs "ab" and "cd"
// make the one string "abcd".
bool SharedStrings::read(ZipReader& zip, const std::string& path, std::string& reason) {
    if (!zip.has(path)) return true;
    // Phonetic runs (rPh) carry t elements of their own, a reading aid that must not end up in the
    // string.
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
        // Decoded only when the item is complete, since an escape may be split between two calls
        // of onText.
        appendDecoded(item, buffer_);
        // An empty string is recorded too, with the same end as the one before it, so that the
        // indexes used by cells keep matching.
        ends_.push_back(static_cast<uint32_t>(buffer_.size()));
        // The ends count as well as the texts: a file of nothing but empty strings adds no byte to
        // buffer_ but four to ends_ each time. The limit also keeps the offsets well within 32
        // bits.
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
    return passReason(stream.parse(zip, path), reason);
  }

bool SharedStrings::get(int64_t index, std::string& text) const {
    // An index out of range leaves text unchanged.
    if (index < 0 || static_cast<uint64_t>(index) >= ends_.size()) return false;
    const auto i = static_cast<size_t>(index);
    // A string starts where the one before it stops: with "ab", "" and "cd" the ends are 2, 2 and
    // 4, so index 2 begins at 2 and is 2 long.
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    text.assign(buffer_, begin, ends_[i] - begin);
    return true;
  }


}  // namespace xlsx
