// The records of a large table set aside on a small disk, end to end: in a private tmpfs of a few hundred kilobytes.
#include <sched.h>
#include <sys/mount.h>

#include <string>

#include "cli_runner.h"
#include "formats/csv_export.h"
#include "tools/cellar_generator.h"

namespace {

using cli::readFile;
using cli::runCli;
using cli::writeFile;

constexpr char kNoRoom[] = "There is no room to set the records aside: nothing is written";

// Mounts a tmpfs of 256 KB on path, seen by this process and its children
// only; false where the test may not (no root, no namespaces).
bool mountSmallDisk(const std::string& path) {
  static const bool privateMounts =
      unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return privateMounts && mkdir(path.c_str(), 0700) == 0 &&
         mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256k") == 0;
}

// A UTF-8 cellar whose decoded texts pass the point where records are set aside.
std::string largeCsv() {
  Cellar cellar;
  makeCellar(cellar, 32767, 5);
  CsvExportOptions options;
  options.utf8 = true;
  std::string csv;
  exportCsv(cellar, options, csv);
  return csv;
}

TEST(SetAsideOnASmallDisk, GoesBesideTheOutputAndStopsWhereNothingHoldsIt) {
  cli::ScratchFolder folder;
  const std::string small = folder / "small";
  const std::string smallOutputs = folder / "small-outputs";
  if (!mountSmallDisk(small) || !mountSmallDisk(smallOutputs)) {
    GTEST_SKIP() << "no private tmpfs here";
  }
  writeFile(folder / "cellar.csv", largeCsv());
  const std::string old = "the old database";
  writeFile(smallOutputs + "/out.pdb", old);
  const std::vector<std::pair<std::string, const char*>> smallTemporary = {{"TMPDIR", small.c_str()}};

  // The output's folder holds the records, not the small temporary folder.
  cli::Result run = runCli({"csv2pdb", folder / "cellar.csv", folder / "out.pdb"}, {RLIM_INFINITY, smallTemporary});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_GT(readFile(folder / "out.pdb").size(), 1000000u);

  // Nowhere to go: a device as the output, the temporary folder full.
  run = runCli({"csv2pdb", folder / "cellar.csv", "/dev/null"}, {RLIM_INFINITY, smallTemporary});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(run.messages.empty());
  EXPECT_EQ(run.messages.back(), kNoRoom);

  // The output's own folder full: the old output stays.
  run = runCli({"csv2pdb", folder / "cellar.csv", smallOutputs + "/out.pdb"});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(run.messages.empty());
  EXPECT_EQ(run.messages.back(), kNoRoom);
  EXPECT_EQ(readFile(smallOutputs + "/out.pdb"), old);
  umount(small.c_str());
  umount(smallOutputs.c_str());
}

}  // namespace
