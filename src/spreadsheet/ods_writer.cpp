// An OpenDocument spreadsheet of one table of text cells.
#include <cstdint>
#include <map>
#include <string>

#include "spreadsheet/sheet_writers.h"
#include "spreadsheet/zip_archive.h"

namespace {

// The rows of a sheet in LibreOffice and Excel.
constexpr int64_t kSheetRows = 1048576;

constexpr const char* kMimeType = "application/vnd.oasis.opendocument.spreadsheet";

constexpr const char* kManifest =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="settings.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
)";

constexpr const char* kNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0")"
    R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
    R"( office:version="1.2")";

// Cell styles by (bold header, line breaks).
constexpr const char* kCellStyles[2][2] = {{nullptr, "ce2"}, {"ce1", "ce3"}};

// Every cell style shows text as text (N100, what "@" is in a spreadsheet's
// number formats), so that a value typed later is not taken for a number or
// a date; ce0 is the columns' default, for the cells left empty.
constexpr const char* kCellStyleDefinitions =
    R"(<style:style style:name="ce0" style:family="table-cell" style:data-style-name="N100"/>)"
    R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N100">)"
    R"(<style:text-properties fo:font-weight="bold" style:font-weight-asian="bold" style:font-weight-complex="bold"/></style:style>)"
    R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N100">)"
    R"(<style:table-cell-properties fo:wrap-option="wrap"/></style:style>)"
    R"(<style:style style:name="ce3" style:family="table-cell" style:data-style-name="N100">)"
    R"(<style:table-cell-properties fo:wrap-option="wrap"/>)"
    R"(<style:text-properties fo:font-weight="bold" style:font-weight-asian="bold" style:font-weight-complex="bold"/></style:style>)";

// The text data style is a common one: Gnumeric takes no text-style from
// the content's automatic styles, and its cells would show numbers and dates.
std::string stylesXml() {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)") + "\n<office:document-styles" +
         kNamespaces +
         R"(><office:styles><number:text-style style:name="N100"><number:text-content/>)"
         "</number:text-style></office:styles></office:document-styles>\n";
}

// Freezes the header row of the one table.
std::string settingsXml(const std::string& sheetName) {
  // Nothing is escaped here, so callers must pass text that is ready for XML.
  const auto item = [](const char* name, const char* type, const char* value) {
    return std::string(R"(<config:config-item config:name=")") + name + R"(" config:type=")" +
           type + R"(">)" + value + "</config:config-item>";
  };
  // Escaped once for both uses below, an attribute and the ActiveTable item. It must come from the
  // same sheetName as the table's name in contentXml, or the settings would apply to no table.
  std::string name;
  appendXmlEscaped(name, sheetName);
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)") + "\n<office:document-settings" +
         kNamespaces + "><office:settings>" +
         R"(<config:config-item-set config:name="ooo:view-settings">)" +
         R"(<config:config-item-map-indexed config:name="Views"><config:config-item-map-entry>)" +
         item("ViewId", "string", "view1") +
         R"(<config:config-item-map-named config:name="Tables">)" +
         R"(<config:config-item-map-entry config:name=")" + name + R"(">)" +
         item("HorizontalSplitMode", "short", "0") + item("VerticalSplitMode", "short", "2") +
         item("HorizontalSplitPosition", "int", "0") + item("VerticalSplitPosition", "int", "1") +
         item("ActiveSplitRange", "short", "2") + item("PositionLeft", "int", "0") +
         item("PositionRight", "int", "0") + item("PositionTop", "int", "0") +
         item("PositionBottom", "int", "1") +
         "</config:config-item-map-entry></config:config-item-map-named>" +
         item("ActiveTable", "string", name.c_str()) +
         "</config:config-item-map-entry></config:config-item-map-indexed>"
         "</config:config-item-set></office:settings></office:document-settings>\n";
}

// One paragraph: white space that a reader would collapse goes as text:s.
void appendParagraph(std::string& out, std::string_view line) {
  if (line.empty()) {
    out += "<text:p/>";
    return;
  }
  out += "<text:p>";
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == ' ') {
      size_t end = i;
      while (end < line.size() && line[end] == ' ') ++end;
      size_t count = end - i;
      // One space between two other characters stays as it is.
      if (i > 0 && end < line.size()) {
        out.push_back(' ');
        --count;
      }
      if (count == 1) out += "<text:s/>";
      else if (count > 1) out += "<text:s text:c=\"" + std::to_string(count) + "\"/>";
      i = end;
      continue;
    }
    // A call a character, as before, came to a tenth of the writing.
    switch (c) {
      case '\t': out += "<text:tab/>"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (!isXmlForbidden(static_cast<unsigned char>(c))) out.push_back(c);
        break;
    }
    ++i;
  }
  out += "</text:p>";
}

// Where the next line break is, from start; npos for none. A loop: the
// library's find_first_of searches its set with memchr for each character.
size_t lineBreakAt(const std::string& text, size_t start) {
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') return i;
  }
  return std::string::npos;
}

void appendCell(std::string& out, const std::string& text, bool header) {
  const size_t firstBreak = lineBreakAt(text, 0);
  const bool breaks = firstBreak != std::string::npos;
  out += "<table:table-cell";
  if (const char* style = kCellStyles[header][breaks]) {
    out += " table:style-name=\"";
    out += style;
    out += "\"";
  }
  out += " office:value-type=\"string\">";
  // A line feed, a CR LF pair or a lone CR ends a paragraph.
  size_t start = 0;
  for (size_t end = firstBreak;; end = lineBreakAt(text, start)) {
    appendParagraph(out, std::string_view(text).substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  out += "</table:table-cell>";
}

void appendEmptyCells(std::string& out, size_t count) {
  if (count == 1) {
    out += "<table:table-cell/>";
  } else if (count > 1) {
    out += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(count) + "\"/>";
  }
}

// Empty cells as one run each; those at the end of the row left out, but
// for the one cell a row must have.
void appendRow(std::string& out, const std::vector<std::string>& cells, bool header) {
  out += "<table:table-row>";
  size_t empty = 0;
  bool any = false;
  for (const std::string& text : cells) {
    if (text.empty()) {
      ++empty;
      continue;
    }
    appendEmptyCells(out, empty);
    empty = 0;
    appendCell(out, text, header);
    any = true;
  }
  if (!any) out += "<table:table-cell/>";
  out += "</table:table-row>";
}

// Width of width characters, in millimetres with one decimal.
std::string columnWidth(int width) {
  // A width of 10 gives 245 tenths, written "24.5mm". Whole numbers keep the decimal point
  // whatever the locale.
  const int tenths = 22 * width + 25;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "mm";
}

bool writeContent(const std::string& sheetName, const SheetRowWalk& rows,
                  const std::vector<int>& widths, ZipWriter& zip) {
  PartWriter part(zip, "content.xml");
  std::string& out = part.out();
  out += R"(<?xml version="1.0" encoding="UTF-8"?>)";
  out += "\n<office:document-content";
  out += kNamespaces;
  out += "><office:automatic-styles>";
  std::map<int, std::string> columnStyles;  // by width
  for (const int width : widths) {
    if (columnStyles.count(width) != 0) continue;
    const std::string name = "co" + std::to_string(columnStyles.size() + 1);
    columnStyles[width] = name;
    out += R"(<style:style style:name=")" + name + R"(" style:family="table-column">)" +
           R"(<style:table-column-properties style:column-width=")" + columnWidth(width) +
           R"("/></style:style>)";
  }
  out += kCellStyleDefinitions;
  out += "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"";
  appendXmlEscaped(out, sheetName);
  out += "\">";
  for (const int width : widths) {
    out += R"(<table:table-column table:style-name=")" + columnStyles[width] +
           R"(" table:default-cell-style-name="ce0"/>)";
  }
  bool header = true;
  int64_t written = 0;
  rows([&](const std::vector<std::string>& cells) {
    if (!part.ok()) return;
    appendRow(out, cells, header);
    header = false;
    ++written;
    part.piece();
  });
  // LibreOffice gives a column's default style only to the cells of the
  // rows a file has: empty rows down to the sheet's end take the text style
  // to where a bottle is typed later. As one repeated row they cost nothing.
  if (written < kSheetRows && !widths.empty()) {
    out += "<table:table-row table:number-rows-repeated=\"" + std::to_string(kSheetRows - written) +
           "\">";
    appendEmptyCells(out, widths.size());
    out += "</table:table-row>";
  }
  out += "</table:table></office:spreadsheet></office:body></office:document-content>\n";
  return part.end();
}

}  // namespace

bool writeOds(const std::string& sheetName, const SheetRowWalk& rows, ZipWriter& zip,
              SheetMeasure& measure) {
  rows([&](const std::vector<std::string>& cells) { measure.add(SheetFormat::Ods, cells); });
  if (!measure.valid) return false;
  // The mimetype comes first and uncompressed, so that it can be found at a fixed offset.
  return zip.add("mimetype", kMimeType, true) && zip.add("META-INF/manifest.xml", kManifest) &&
         writeContent(sheetName, rows, measure.widths, zip) && zip.add("styles.xml", stylesXml()) &&
         zip.add("settings.xml", settingsXml(sheetName)) && zip.finish();
}
