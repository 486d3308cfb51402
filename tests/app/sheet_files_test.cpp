// A cellar written as a spreadsheet file: what the log tells and the exit status it gives.
#include "app/sheet_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conversion.h"
#include "front_end_stand_ins.h"
#include "foundation/log.h"

namespace {

using Lines = std::vector<std::string>;

std::string pdbOf(const std::string& csv) {
  RecordingSink sink;
  Log log(sink);
  std::string pdb;
  EXPECT_EQ(convertBytes(ConversionRequest(), SharedBytes::copyOf(csv), log, pdb).exitStatus(), 0);
  return pdb;
}

TEST(SheetFiles, TellTheRecordsWhoseCharactersTheFileCanNotHold) {
  // A bell in the first note, a lone carriage return in the third; the
  // second's CR LF is a line break both formats keep.
  const std::string pdb = pdbOf(
      "Quantite,Appelation,Commentaire\r\n1,Pauillac,\"a\x07" "b\"\r\n2,Cahors,\"two\r\nlines\"\r\n"
      "3,Chablis,\"lone\rCR\"\r\n");
  const struct {
    CellarFormat format;
    Lines lines;
    int exitStatus;
  } cases[] = {
      {CellarFormat::Ods,
       {"The record #1 holds characters that the spreadsheet file can not hold; they are left out",
        "The record #3 holds characters that the spreadsheet file can not hold; they are left out",
        "There was '3' bottles dumped in the spreadsheet file", "OK, all right."},
       3},
      {CellarFormat::Xlsx,
       {"There was '3' bottles dumped in the spreadsheet file", "OK, all right."},
       0},
      {CellarFormat::Csv, {"There was '3' bottles dumped in CSV file", "OK, all right."}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(extensionOf(c.format));
    RecordingSink sink;
    Log log(sink);
    ConversionRequest request;
    request.direction = Direction::PdbToCsv;
    request.outputFormat = c.format;
    std::string out;
    EXPECT_EQ(convertBytes(request, SharedBytes::copyOf(pdb), log, out).exitStatus(), c.exitStatus);
    EXPECT_EQ(sink.lines, c.lines);
    EXPECT_FALSE(out.empty());
  }
}

}  // namespace
