// Tests of telling a file's kind by its first bytes, on a database header, a zip archive and text.
#include "app/file_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A Palm database header up to its creator: name[32] ... type[4] creator[4].
std::string palmHeader(std::string_view typeAndCreator) {
  std::string header(60, '\0');
  header.replace(0, 16, "vinorelBottlesDB");
  header += typeAndCreator;
  return header;
}

TEST(FileKind, ToldByTheMarksAtTheStart) {
  struct Case {
    const char* label;
    std::string bytes;
    FileKind kind;
  } const cases[] = {
      {"the cellar's type and creator", palmHeader("BOTLVNRL") + std::string(10, '\0'),
       FileKind::CellarDatabase},
      {"a header that ends at the creator", palmHeader("BOTLVNRL"), FileKind::CellarDatabase},
      {"cut inside the creator", palmHeader("BOTLVNR"), FileKind::Csv},
      {"another Palm database", palmHeader("TEXtREAd"), FileKind::Csv},
      {"a zip archive", std::string("PK\x03\x04\x14\x00", 6), FileKind::Spreadsheet},
      {"a CSV header", "Quantity,Appellation\r\n", FileKind::Csv},
      {"empty", "", FileKind::Csv},
  };
  for (const Case& c : cases) EXPECT_EQ(kindOfFile(c.bytes), c.kind) << c.label;
}

}  // namespace
