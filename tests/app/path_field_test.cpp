// Which field a dropped file or a command-line file goes to: by content, else by name.
#include "app/path_field.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../foundation/scratch_folder.h"

namespace {

// Writes known bytes under chosen names and asks fieldForFile which path field they belong to. The
// first test pairs each content with a name that misleads or says nothing, so that content has to
// win; the second takes contents that settle nothing, or no readable file at all, so that the name
// decides. A file that can't be opened reads here as an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PathField, GoesByContentWhateverTheName) {
  const std::string pdb = readAll(std::string(TEST_DATA_DIR) + "/../../examples/cellar.pdb");
  const std::string csv = readAll(std::string(TEST_DATA_DIR) + "/../../examples/cellar.csv");
  const std::string utf16 = readAll(std::string(TEST_DATA_DIR) + "/unicode_text_utf16.txt");
  // Guards the table: were the example missing, pdb would be empty and its rows would no longer
  // test a database's content.
  ASSERT_GT(pdb.size(), 78u);
  const struct {
    const char* name;
    // A reference is enough even for the last row's concatenated string: brace initialization of
    // an aggregate extends that temporary to the life of cases.
    const std::string& bytes;
    PathField expected;
  } cases[] = {
      {"cellar.txt", pdb, PathField::Pdb},  {"CELLAR.PDB", pdb, PathField::Pdb},
      {"cellar", pdb, PathField::Pdb},      {"notes.pdb", csv, PathField::Csv},
      {"unicode.pdb", utf16, PathField::Csv}, {"sheet.pdb", std::string("PK\x03\x04", 4) + csv, PathField::Csv},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    const std::string path = folder.file(c.name);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before fieldForFile opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(fieldForFile(path), c.expected) << c.name;
  }
}

TEST(PathField, GoesByNameWhenTheContentCannotTell) {
  ScratchFolder folder;
  std::string otherDatabase = readAll(std::string(TEST_DATA_DIR) + "/../../examples/cellar.pdb");
  // Type and creator take bytes 60 to 67. Eight bytes replace eight, so the rest of the header
  // keeps its place and only the marks stop being the cellar's.
  otherDatabase.replace(60, 8, "DATAMEMO");
  std::ofstream(folder.file("memos.pdb"), std::ios::binary) << otherDatabase;
  std::ofstream(folder.file("memos.bin"), std::ios::binary) << otherDatabase;
  std::ofstream(folder.file("empty.pdb"), std::ios::binary);
  // The extension counts in any case (".Pdb"), but needs its dot: a file called just "pdb" goes to
  // the CSV field, as does a folder.
  const struct {
    std::string path;
    PathField expected;
  } cases[] = {
      {folder.file("memos.pdb"), PathField::Pdb},   {folder.file("memos.bin"), PathField::Csv},
      {folder.file("empty.pdb"), PathField::Pdb},   {folder.file("missing.Pdb"), PathField::Pdb},
      {folder.file("missing.csv"), PathField::Csv}, {folder.file("pdb"), PathField::Csv},
      {folder.path(), PathField::Csv},
  };
  for (const auto& c : cases) EXPECT_EQ(fieldForFile(c.path), c.expected) << c.path;
}

}  // namespace
