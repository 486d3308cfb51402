// What a file holds, told by its first bytes as the conversions tell it: the handheld's database, a spreadsheet, CSV text, or none of these.
#pragma once

#include <cstddef>
#include <string_view>

enum class ContentKind {
  CellarDatabase,  // type "BOTL" and creator "VNRL" at offset 60
  Spreadsheet,     // a ZIP archive, as every .ods and .xlsx file is
  Csv,             // text: a byte-order mark, or no NUL where a database header has some
  Other,           // empty, or binary: another or a damaged database, say
};

// Enough of a file's start to tell its kind: a database header's 78 bytes.
inline constexpr size_t kContentKindBytes = 78;

// bytes: the file's first bytes, kContentKindBytes or all of a shorter file.
// csv2pdb reads anything but a database as CSV; Csv is only what surely is.
ContentKind kindOfContent(std::string_view bytes);
