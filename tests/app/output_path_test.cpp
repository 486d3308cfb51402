// Derived output paths and the test that an output would overwrite its input.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "../foundation/scratch_folder.h"
#include "app/output_path.h"

namespace {

// Puts two functions through tables of paths. The first table is pure text: deriveOutputPath gets
// a path and an extension, and its answer is compared as a string, so Windows and Unix spellings
// are tried on one system. The second needs real files, because a link or a detour through "." is
// told from a second file only by asking the file system; SetUp therefore fills a scratch folder
// before the test body runs.
struct DerivedCase {
  const char* input;
  const char* extension;
  const char* expected;
};

TEST(DeriveOutputPath, ReplacesTheExtensionOfTheFileNameOnly) {
  // Only the last dot after the last separator counts: "cellar.2024.csv" loses ".csv" and keeps
  // ".2024". Both slashes separate folders, even mixed in one path, so "/a.b/c.d\\cellar" has no
  // extension to replace and ".pdb" is appended.
  const DerivedCase cases[] = {
      {"e:\\data\\cellar.csv", ".pdb", "e:\\data\\cellar.pdb"},
      {"e:\\data\\cellar.pdb", ".txt", "e:\\data\\cellar.txt"},
      {"/home/me/cellar.csv", ".pdb", "/home/me/cellar.pdb"},
      {"cellar.2024.csv", ".pdb", "cellar.2024.pdb"},
      {"cellar.", ".pdb", "cellar.pdb"},
      // A dot in a folder name is not an extension.
      {"/home/a.b/cellar", ".pdb", "/home/a.b/cellar.pdb"},
      {"e:\\my.data\\cellar", ".txt", "e:\\my.data\\cellar.txt"},
      {"e:\\my.data/sub\\cellar", ".pdb", "e:\\my.data/sub\\cellar.pdb"},
      {"/a.b/c.d\\cellar", ".pdb", "/a.b/c.d\\cellar.pdb"},
      {"cellar", ".pdb", "cellar.pdb"},
      {"", ".pdb", ".pdb"},
      // A leading dot hides a file; it starts no extension.
      {".hidden", ".pdb", ".hidden.pdb"},
      {"/home/me/.hidden", ".txt", "/home/me/.hidden.txt"},
      {"e:\\data\\.cellar.csv", ".pdb", "e:\\data\\.cellar.pdb"},
  };
  for (const DerivedCase& c : cases) {
    EXPECT_EQ(deriveOutputPath(c.input, c.extension), c.expected)
        << "input " << c.input;
  }
}

class SameFile : public ::testing::Test {
 protected:
  // Both files hold the same bytes, so a comparison by content would wrongly take them for one
  // file and fail the table's row for other.csv.
  void SetUp() override {
    write("cellar.csv", "Quantite\r\n");
    write("other.csv", "Quantite\r\n");
  }
  std::string path(const char* name) const { return folder_.file(name); }
  // The assertion leaves only this helper, but as SetUp is its caller, a fatal failure here also
  // keeps the test body from running.
  void write(const char* name, const char* text) const {
    FILE* file = std::fopen(path(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
  }

  ScratchFolder folder_;
};

TEST_F(SameFile, TellsOneFileFromTwo) {
  // The two links differ: a symbolic link is a file of its own that has to be followed, while a
  // hard link is a second name of the same file, which resolving the path would not reveal.
  ASSERT_EQ(symlink(path("cellar.csv").c_str(), path("link.csv").c_str()), 0);
  ASSERT_EQ(link(path("cellar.csv").c_str(), path("hard.csv").c_str()), 0);
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
  const Case cases[] = {
      {path("cellar.csv"), path("cellar.csv"), true},
      // The same text counts even when no such file exists yet.
      {path("missing.pdb"), path("missing.pdb"), true},
      {path("cellar.csv"), path("link.csv"), true},
      {path("link.csv"), path("cellar.csv"), true},
      {path("cellar.csv"), path("hard.csv"), true},
      {path("cellar.csv"), folder_.path() + "/./cellar.csv", true},
      {path("cellar.csv"), path("other.csv"), false},
      {path("cellar.csv"), path("missing.pdb"), false},
      {path("missing.csv"), path("missing.pdb"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isSameFile(c.a, c.b), c.same)
        << c.a << " / " << c.b;
  }
}

}  // namespace
