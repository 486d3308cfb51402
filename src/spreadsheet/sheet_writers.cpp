#include "spreadsheet/sheet_writers.h"

#include <algorithm>

#include "foundation/windows1252.h"

namespace {

constexpr int kMinWidth = 6;
constexpr int kMaxWidth = 50;

// The longest line of text, in characters (UTF-8 continuation bytes do not count).
int longestLine(std::string_view text) {
  int longest = 0;
  int current = 0;
  for (const char c : text) {
    if (c == '\n') {
      current = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      longest = std::max(longest, ++current);
    }
  }
  return longest;
}

// What .ods can't keep as it is: a control character or a carriage return,
// which a line break between paragraphs does not keep, alone or before a
// line feed.
bool odsChanges(std::string_view text) {
  for (const char c : text) {
    if (isXmlForbidden(static_cast<unsigned char>(c)) || c == '\r') return true;
  }
  return false;
}

}  // namespace

void SheetMeasure::add(SheetFormat format, const std::vector<std::string>& cells) {
  if (cells.size() > widths.size()) widths.resize(cells.size(), kMinWidth);
  bool changed = false;
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::string& text = cells[i];
    if (text.empty()) continue;
    widths[i] = std::max(widths[i], std::min(longestLine(text), kMaxWidth));
    if (!checkUtf8(text.data(), text.size()).valid) valid = false;
    if (format == SheetFormat::Ods && odsChanges(text)) {
      changed = true;
      ++cellsChanged;
    }
  }
  if (changed) rowsChanged.push_back(rows);
  ++rows;
}

void appendXmlEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.push_back(c); break;
    }
  }
}
