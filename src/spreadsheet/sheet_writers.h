// The two format writers behind writeSpreadsheet, and what they share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_archive.h"

// What a walk over the rows finds, a row at a time.
struct SheetMeasure {
  void add(SheetFormat format, const std::vector<std::string>& cells);

  // Of each column in characters: its longest line, header included, within 6..50.
  std::vector<int> widths;
  std::vector<int32_t> rowsChanged;  // as SheetWriteReport says
  int32_t cellsChanged = 0;          // the cells of those rows that change
  bool valid = true;                 // every text is UTF-8
  int32_t rows = 0;
};

// Each measures the rows where it needs their widths: .ods in a walk of
// its own before its one part, .xlsx while it writes its shared strings,
// which come before its sheet. Both fail on a text that is not UTF-8, .ods
// before writing anything.
bool writeOds(const std::string& sheetName, const SheetRowWalk& rows, ZipWriter& zip,
              SheetMeasure& measure);
bool writeXlsx(const std::string& sheetName, const SheetRowWalk& rows, ZipWriter& zip,
               SheetMeasure& measure);

// The XML of one entry, handed to the deflater in pieces of about 64 KB.
class PartWriter {
 public:
  PartWriter(ZipWriter& zip, const std::string& name) : zip_(zip) { ok_ = zip_.begin(name); }
  PartWriter(const PartWriter&) = delete;
  PartWriter& operator=(const PartWriter&) = delete;

  // Where to append; piece() after each row or so.
  std::string& out() { return buffer_; }
  void piece() {
    if (buffer_.size() >= kPieceBytes) flush();
  }
  bool ok() const { return ok_; }
  bool end() {
    flush();
    return ok_ && zip_.end();
  }

 private:
  static constexpr size_t kPieceBytes = 64 * 1024;
  void flush() {
    if (ok_ && !buffer_.empty()) ok_ = zip_.write(buffer_);
    buffer_.clear();
  }

  ZipWriter& zip_;
  std::string buffer_;
  bool ok_ = false;
};

// Appends text with the five XML special characters escaped.
void appendXmlEscaped(std::string& out, std::string_view text);

// Control characters XML 1.0 cannot hold, even as references.
inline bool isXmlForbidden(unsigned char c) {
  return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}
