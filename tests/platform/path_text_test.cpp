// Splitting paths into folder and name, as the output's temporary file is placed beside it.
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Split {
  const char* path;
  const char* folder;
  const char* name;
};

#ifdef _WIN32
constexpr Split kSplits[] = {
    {"cellar.pdb", ".", "cellar.pdb"},
    {"sub\\cellar.pdb", "sub", "cellar.pdb"},
    {"sub/deeper\\cellar.pdb", "sub/deeper", "cellar.pdb"},
    {"C:\\cellar.pdb", "C:\\", "cellar.pdb"},
    {"C:cellar.pdb", "C:", "cellar.pdb"},
    {"\\cellar.pdb", "\\", "cellar.pdb"},
    {"\\\\server\\share\\cellar.pdb", "\\\\server\\share", "cellar.pdb"},
};
#else
constexpr Split kSplits[] = {
    {"cellar.pdb", ".", "cellar.pdb"},
    {"sub/cellar.pdb", "sub", "cellar.pdb"},
    {"/cellar.pdb", "/", "cellar.pdb"},
    {"/a/b/cellar.pdb", "/a/b", "cellar.pdb"},
    {"a//cellar.pdb", "a/", "cellar.pdb"},
    // On POSIX a backslash and a drive-like prefix are parts of a file name.
    {"sub\\cellar.pdb", ".", "sub\\cellar.pdb"},
    {"dir/C:cellar.pdb", "dir", "C:cellar.pdb"},
    {"C:\\cellar.pdb", ".", "C:\\cellar.pdb"},
};
#endif

TEST(PathText, SplitsFolderAndName) {
  for (const Split& split : kSplits) {
    SCOPED_TRACE(split.path);
    EXPECT_EQ(folderOf(split.path), split.folder);
    EXPECT_EQ(nameOf(split.path), split.name);
  }
}

}  // namespace
