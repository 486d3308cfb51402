// What a file holds, told by its first bytes as the conversions tell it: the handheld's database, a spreadsheet, or text read as CSV.
#pragma once

#include <cstddef>
#include <string_view>

enum class FileKind {
  CellarDatabase,  // type "BOTL" and creator "VNRL" at offset 60
  Spreadsheet,     // a ZIP archive, as every .ods and .xlsx file is
  Csv,             // anything else, which csv2pdb reads as CSV
};

// Enough of a file's start to tell its kind.
inline constexpr size_t kFileKindBytes = 68;

// bytes: the file's first bytes, kFileKindBytes or all of a shorter file.
FileKind kindOfFile(std::string_view bytes);
