// The two format writers behind writeSpreadsheet, and what they share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using SheetTexts = std::vector<std::vector<std::string>>;

bool writeOds(const std::string& sheetName, const SheetTexts& rows, std::string& bytes);
bool writeXlsx(const std::string& sheetName, const SheetTexts& rows, std::string& bytes);

// Width of each column in characters: its longest line, header included,
// within 6..50.
std::vector<int> columnWidths(const SheetTexts& rows);

// Appends text with the five XML special characters escaped.
void appendXmlEscaped(std::string& out, std::string_view text);

// Control characters XML 1.0 cannot hold, even as references.
inline bool isXmlForbidden(unsigned char c) {
  return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}
