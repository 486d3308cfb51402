// The two format readers behind SheetReader: each gives the sheets of an opened archive, a row at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "spreadsheet/row_assembler.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_archive.h"

struct SheetReader::Sheets {
  virtual ~Sheets() = default;
  // Moves to sheet index (0 the first; going back starts the reading
  // again): false when there is no such sheet, with reason set if the
  // reading failed.
  virtual bool start(size_t index, std::string& reason) = 0;
  // The current sheet is hidden or a chart.
  virtual bool skipped() const = 0;
  virtual const std::string& name() const = 0;
  // The next row of the current sheet; false at its end, with reason set if
  // the reading failed.
  virtual bool next(SheetRow& row, int64_t& number, std::string& reason) = 0;
  // Reads to the end of what was opened, only to check it.
  virtual bool close(std::string& reason) = 0;
  // The current sheet has ended: a format whose sheets share one part keeps
  // its place, so that later sheets are sought without reading it again.
  virtual bool sheetEnded(std::string& reason) { return close(reason); }
};

// The zip must outlive them; false with a reason when the parts that come
// before the sheets (an .xlsx file's workbook, styles and shared strings)
// can't be read.
bool openOdsSheets(ZipReader& zip, std::unique_ptr<SheetReader::Sheets>& sheets, std::string& reason);
bool openXlsxSheets(ZipReader& zip, std::unique_ptr<SheetReader::Sheets>& sheets,
                    std::string& reason);

// Bounds on repeat counts as files write them: anything larger is read as this.
constexpr int64_t kMaxRepeat = 1 << 30;
// A repeat or index count from an attribute; fallback when absent or not a number.
int64_t parseCount(const char* text, int64_t fallback);
