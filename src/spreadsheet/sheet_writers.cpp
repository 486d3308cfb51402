/*
 * Measures column widths and escapes text for the format writers; neither function keeps state.
 */
#include "spreadsheet/sheet_writers.h"

#include <algorithm>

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

}  // namespace

std::vector<int> columnWidths(const SheetTexts& rows) {
  std::vector<int> widths;
  for (const auto& row : rows) {
    // Rows may differ in length: the result grows to the longest one, and columns added on the way
    // start at the minimum.
    if (row.size() > widths.size()) widths.resize(row.size(), kMinWidth);
    for (size_t i = 0; i < row.size(); ++i) {
      // The cap applies to each line length before the maximum is taken: 70 characters give 50, 3
      // leave the width at 6.
      widths[i] = std::max(widths[i], std::min(longestLine(row[i]), kMaxWidth));
    }
  }
  return widths;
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
