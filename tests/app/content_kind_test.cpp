// Tests of telling a file's kind by its first bytes: a database header, a zip archive, text and neither.
#include "app/content_kind.h"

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

TEST(ContentKind, ToldByTheMarksAtTheStart) {
  struct Case {
    const char* label;
    std::string bytes;
    ContentKind kind;
  } const cases[] = {
      {"the cellar's type and creator", palmHeader("BOTLVNRL") + std::string(10, '\0'),
       ContentKind::CellarDatabase},
      {"a header that ends at the creator", palmHeader("BOTLVNRL"), ContentKind::CellarDatabase},
      {"cut inside the creator", palmHeader("BOTLVNR"), ContentKind::Other},
      {"another Palm database", palmHeader("TEXtREAd"), ContentKind::Other},
      {"a zip archive", std::string("PK\x03\x04\x14\x00", 6), ContentKind::Spreadsheet},
      {"a CSV header", "Quantity,Appellation\r\n", ContentKind::Csv},
      {"Windows-1252 text past the header's length",
       "Quantit\xE9,Mill\xE9sime\r\n" + std::string(100, 'x') + std::string(1, '\0'), ContentKind::Csv},
      {"UTF-16 with its mark", std::string("\xFF\xFEQ\0u\0", 6), ContentKind::Csv},
      {"a NUL in the first line", std::string("Quantity\0,Note", 15), ContentKind::Other},
      {"empty", "", ContentKind::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(kindOfContent(c.bytes), c.kind) << c.label;
}

}  // namespace
