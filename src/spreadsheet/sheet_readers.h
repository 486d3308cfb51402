// The two format readers behind readSpreadsheet; each reads the first sheet of an opened archive.
#pragma once

#include <string>

#include "spreadsheet/row_assembler.h"
#include "spreadsheet/zip_archive.h"

bool readOdsSheet(ZipReader& zip, RowAssembler& rows, std::string& reason);
bool readXlsxSheet(ZipReader& zip, RowAssembler& rows, std::string& reason);

// Bounds on repeat counts as files write them: anything larger is read as this.
constexpr int64_t kMaxRepeat = 1 << 30;
// A repeat or index count from an attribute; fallback when absent or not a number.
int64_t parseCount(const char* text, int64_t fallback);
