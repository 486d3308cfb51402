// Real spreadsheets in the loop: LibreOffice and Gnumeric re-save our files, and make files of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

#include "../foundation/scratch_folder.h"
#include "sheet_fixtures.h"
#include "spreadsheet/spreadsheet.h"

namespace {

using Texts = std::vector<std::vector<std::string>>;

// Runs a shell command; its output goes to log so that a failure can show it.
bool run(const std::string& command, const ScratchFolder& folder) {
  // Both output streams go to the one log, which each run overwrites, so a failure message has to
  // read it before the next command.
  const std::string full = command + " > " + folder.file("log") + " 2>&1";
  // A command counts as successful only when the shell returns zero.
  return std::system(full.c_str()) == 0;
}

Texts readFile(const std::string& path) {
  std::vector<SheetRow> rows;
  std::string reason;
  // The bytes stay in a variable while the reader works on a view of them.
  const std::string bytes = readWholeFile(path);
  // GoogleTest allows ASSERT only in functions that return nothing, so this one uses EXPECT and
  // goes on. After a failed read the caller compares whatever rows hold.
  EXPECT_TRUE(readSpreadsheet(asBytes(bytes), rows, reason)) << path << ": " << reason;
  return textsOf(rows);
}

// The full path is returned, ready to be put into a command line.
std::string writeFile(const ScratchFolder& folder, const std::string& name, SheetFormat format) {
  std::string bytes;
  EXPECT_TRUE(writeSpreadsheet(format, "Cave", trickyCellar(), bytes));
  writeWholeFile(folder.file(name), bytes);
  return folder.file(name);
}

// Cell by cell, so that a failure names the cell.
void expectSameCells(const Texts& actual, const Texts& expected, const std::string& label) {
  // Differing sizes are reported but do not end the comparison: the loops run over the part both
  // sides have, which keeps every index in range and still shows which cells differ.
  EXPECT_EQ(actual.size(), expected.size()) << label;
  for (size_t r = 0; r < std::min(actual.size(), expected.size()); ++r) {
    EXPECT_EQ(actual[r].size(), expected[r].size()) << label << " row " << r;
    for (size_t c = 0; c < std::min(actual[r].size(), expected[r].size()); ++c) {
      EXPECT_EQ(actual[r][c], expected[r][c]) << label << " row " << r << " column " << c;
    }
  }
}

// LibreOffice with a profile of its own, so that runs side by side do not meet.
std::string soffice(const ScratchFolder& folder, const std::string& arguments) {
  // The profile lies in the test's scratch folder, so it vanishes from one test to the next but is
  // shared by the runs within a test. The typing test depends on that: it places a macro in the
  // profile for later runs.
  return std::string(SOFFICE_PATH) + " -env:UserInstallation=file://" + folder.file("profile") +
         " --headless --norestore " + arguments;
}

TEST(LibreOffice, ResavesOurSpreadsheetsWithTheSameCells) {
  ASSERT_STRNE(SOFFICE_PATH, "") << "soffice not found: install libreoffice-calc-nogui";
  ScratchFolder folder;
  const std::string ods = writeFile(folder, "ours.ods", SheetFormat::Ods);
  // The base name differs from that of the .ods file on purpose: LibreOffice names its output
  // after the input, so two files called "ours" would overwrite each other in the same output
  // folder.
  const std::string xlsx = writeFile(folder, "ours_xlsx.xlsx", SheetFormat::Xlsx);
  // One run converts both files, and each target format gets a folder of its own, which gives the
  // four combinations read below.
  for (const char* format : {"ods", "xlsx"}) {
    ASSERT_TRUE(run(soffice(folder, std::string("--convert-to ") + format + " --outdir " +
                                        folder.file(format) + " " + ods + " " + xlsx),
                    folder))
        << readWholeFile(folder.file("log"));
  }
  for (const char* resaved : {"ods/ours.ods", "xlsx/ours.xlsx", "ods/ours_xlsx.ods",
                              "xlsx/ours_xlsx.xlsx"}) {
    expectSameCells(readFile(folder.file(resaved)), trickyCellar(), resaved);
  }
}

TEST(LibreOffice, FileMadeFromCsvReadsAsNumbersAndDates) {
  ASSERT_STRNE(SOFFICE_PATH, "") << "soffice not found: install libreoffice-calc-nogui";
  ScratchFolder folder;
  writeWholeFile(folder.file("cellar.csv"),
                 "Quantity,Appellation,Price,Vintage,Purchase date,Rating,Open\n"
                 "6,Margaux,14.5,1998,2024-03-15,0.75,TRUE\n"
                 "12,\"Saint-Émilion\",89,2001,1999-12-31,1,FALSE\n");
  // Comma-separated UTF-8 from line 1, English (US) numbers, special numbers (dates) detected.
  const std::string filter = "--infilter=CSV:44,34,76,1,,1033,false,true";
  // The results are named cellar.ods and cellar.xlsx after the CSV file and land beside it.
  for (const char* format : {"ods", "xlsx"}) {
    ASSERT_TRUE(run(soffice(folder, filter + " --convert-to " + format + " --outdir " +
                                        folder.path() + " " + folder.file("cellar.csv")),
                    folder))
        << readWholeFile(folder.file("log"));
    // Only the purchase dates carry the date mark. The numbers come back without any added
    // decimals, and the truth values as TRUE and FALSE.
    EXPECT_EQ(readFile(folder.file(std::string("cellar.") + format)),
              (Texts{{"Quantity", "Appellation", "Price", "Vintage", "Purchase date", "Rating", "Open"},
                     {"6", "Margaux", "14.5", "1998", "date:2024-03-15", "0.75", "TRUE"},
                     {"12", "Saint-Émilion", "89", "2001", "date:1999-12-31", "1", "FALSE"}}))
        << format;
  }
}

// A LibreOffice Basic macro that types texts into a row as a user does at the
// keyboard: each cell's number format decides what the text becomes. It
// notes "done", or where it failed, in the log it is given. (A macro URL
// reads a number only as its last argument.)
constexpr const char* kTypingMacro = R"(<?xml version="1.0" encoding="UTF-8"?>
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub Note(logUrl As String, text As String)
  f = FreeFile
  Open ConvertFromURL(logUrl) For Append As #f
  Print #f, text
  Close #f
End Sub

Sub TypeRow(url As String, logUrl As String, joined As String, rowIndex As Long)
  On Error GoTo Failed
  Dim hidden(0) As New com.sun.star.beans.PropertyValue
  hidden(0).Name = "Hidden"
  hidden(0).Value = True
  doc = StarDesktop.loadComponentFromURL(url, "_blank", 0, hidden())
  sheet = doc.Sheets.getByIndex(0)
  dispatcher = createUnoService("com.sun.star.frame.DispatchHelper")
  texts = Split(joined, "|")
  Dim jump(0) As New com.sun.star.beans.PropertyValue
  Dim enter(0) As New com.sun.star.beans.PropertyValue
  For i = 0 To UBound(texts)
    jump(0).Name = "ToPoint"
    jump(0).Value = sheet.getCellByPosition(i, rowIndex).AbsoluteName
    dispatcher.executeDispatch(doc.CurrentController.Frame, ".uno:GoToCell", "", 0, jump())
    enter(0).Name = "StringName"
    enter(0).Value = texts(i)
    dispatcher.executeDispatch(doc.CurrentController.Frame, ".uno:EnterString", "", 0, enter())
  Next i
  doc.store()
  doc.close(True)
  Note(logUrl, "done")
  Exit Sub
Failed:
  Note(logUrl, "failed: " &amp; Error$)
End Sub
</script:module>
)";

TEST(LibreOffice, KeepsWhatIsTypedBelowOurRowsAsText) {
  ASSERT_STRNE(SOFFICE_PATH, "") << "soffice not found: install libreoffice-calc-nogui";
  ScratchFolder folder;
  // A profile's first start lays out its macros anew: the macro goes in after it.
  ASSERT_TRUE(run(soffice(folder, "--terminate_after_init"), folder))
      << readWholeFile(folder.file("log"));
  // The path must match the macro URL below: Standard is the library and Module1 the module.
  writeWholeFile(folder.file("profile/user/basic/Standard/Module1.xba"), kTypingMacro);
  // The texts are joined with "|" for the macro to split, and they sit inside double quotes within
  // a single-quoted shell argument, so none of them may contain any of these three characters.
  const std::vector<std::string> typed = {"007", "3/4", "=2 bouteilles"};
  Texts expected = trickyCellar();
  // The typed row is expected directly under ours, as it was typed, with no date mark and no lost
  // zeros.
  expected.push_back(typed);
  for (const SheetFormat format : {SheetFormat::Ods, SheetFormat::Xlsx}) {
    SCOPED_TRACE(format);
    const std::string file =
        writeFile(folder, format == SheetFormat::Ods ? "typed.ods" : "typed.xlsx", format);
    // The macro gets a log of its own for each file, apart from the one that takes the shell
    // output. It appends to it, so the log has to start out absent.
    const std::string typingLog = file + ".log";
    // Row indexes count from 0, so the number of rows, 5 with the heading, is the index of the
    // first free row.
    const std::string macro = "macro:///Standard.Module1.TypeRow(\"file://" + file + "\",\"file://" +
                              typingLog + "\",\"" + typed[0] + "|" + typed[1] + "|" + typed[2] +
                              "\"," + std::to_string(trickyCellar().size()) + ")";
    // The single quotes keep the shell from acting on the parentheses, double quotes and bars in
    // the URL.
    ASSERT_TRUE(run(soffice(folder, "'" + macro + "'"), folder)) << readWholeFile(folder.file("log"));
    // A zero exit status does not show that the macro succeeded. It notes "done" only after
    // storing and closing the document, and Print adds the line break.
    ASSERT_EQ(readWholeFile(typingLog), "done\n");
    expectSameCells(readFile(file), expected, file);
  }
}

// Gnumeric's view of a cell's number format, from the style regions of its own file.
std::string gnumericFormatAt(const std::string& xml, long column, long row) {
  // The raw string needs the delimiter "re" because the pattern itself contains a parenthesis
  // followed by a quote. The first four groups are the region's bounds, the fifth its format.
  static const std::regex region(
      R"re(<gnm:StyleRegion startCol="(\d+)" startRow="(\d+)" endCol="(\d+)" endRow="(\d+)">\s*<gnm:Style [^>]*Format="([^"]*)")re");
  // Regions are tried in file order and the first that holds the cell wins; a default-made
  // iterator marks the end.
  for (std::sregex_iterator it(xml.begin(), xml.end(), region), end; it != end; ++it) {
    const std::smatch& m = *it;
    // Both ends of a region belong to it, and columns and rows count from 0.
    if (std::stol(m[1]) <= column && column <= std::stol(m[3]) && std::stol(m[2]) <= row &&
        row <= std::stol(m[4])) {
      return m[5];
    }
  }
  // This text can never equal "@", so a cell outside all regions fails with a message that tells
  // why.
  return "no region";
}

// What a user types into a cell formatted "@" Gnumeric keeps as text.
TEST(Gnumeric, FormatsOurColumnsAsTextDownToTheSheetsEnd) {
  ASSERT_STRNE(SSCONVERT_PATH, "") << "ssconvert not found: install gnumeric";
  ScratchFolder folder;
  // Our five rows have the indexes 0 to 4, so 5 is the first row below them.
  const long below = static_cast<long>(trickyCellar().size());
  const long lastColumn = static_cast<long>(trickyCellar()[0].size()) - 1;
  for (const SheetFormat format : {SheetFormat::Ods, SheetFormat::Xlsx}) {
    SCOPED_TRACE(format);
    const std::string file =
        writeFile(folder, format == SheetFormat::Ods ? "ours.ods" : "ours.xlsx", format);
    // Gnumeric's own file is gzipped XML.
    ASSERT_TRUE(run(std::string(SSCONVERT_PATH) + " -T Gnumeric_XmlIO:sax " + file + " " + file +
                        ".xml.gz && gzip -d " + file + ".xml.gz",
                    folder))
        << readWholeFile(folder.file("log"));
    const std::string xml = readWholeFile(file + ".xml");
    // The cells are the first heading, one inside our rows, the first empty row, the last column
    // one row further down, and the sheet's last row: 1,048,576 rows end at index 1048575.
    const struct {
      long column, row;
    } cells[] = {{0, 0}, {4, 1}, {0, below}, {lastColumn, below + 1}, {lastColumn, 1048575}};
    for (const auto& cell : cells) {
      EXPECT_EQ(gnumericFormatAt(xml, cell.column, cell.row), "@")
          << "column " << cell.column << " row " << cell.row;
    }
  }
}

TEST(Gnumeric, ResavesOurSpreadsheetsWithTheSameCells) {
  ASSERT_STRNE(SSCONVERT_PATH, "") << "ssconvert not found: install gnumeric";
  ScratchFolder folder;
  const std::string xlsx = writeFile(folder, "ours.xlsx", SheetFormat::Xlsx);
  const std::string ods = writeFile(folder, "ours.ods", SheetFormat::Ods);
  // Each conversion writes a name of its own, so no result replaces an input or another result.
  const struct {
    std::string from;
    const char* to;
  } conversions[] = {{xlsx, "xlsx_again.xlsx"}, {xlsx, "xlsx_as.ods"}, {ods, "ods_as.xlsx"}};
  for (const auto& c : conversions) {
    ASSERT_TRUE(run(std::string(SSCONVERT_PATH) + " " + c.from + " " + folder.file(c.to), folder))
        << readWholeFile(folder.file("log"));
    expectSameCells(readFile(folder.file(c.to)), trickyCellar(), c.to);
  }
}

// With mimetype first and uncompressed, a program can tell the file's type from its opening bytes
// without unpacking anything.
TEST(OurOds, StartsWithAStoredMimetype) {
  ASSERT_STRNE(UNZIP_PATH, "") << "unzip not found";
  ScratchFolder folder;
  const std::string ods = writeFile(folder, "ours.ods", SheetFormat::Ods);
  ASSERT_TRUE(run(std::string(UNZIP_PATH) + " -v " + ods, folder));
  // The listing is what unzip printed, which run sent to the log.
  const std::string listing = readWholeFile(folder.file("log"));
  // After the title lines, the first entry: its length, "Stored", its size, ...
  const size_t first = listing.find("\n", listing.find("-------"));
  // The line begins one past the break that ends the dashes and runs up to the next break; the
  // extra 1 taken from the length leaves that break out.
  const std::string line = listing.substr(first + 1, listing.find('\n', first + 1) - first - 1);
  EXPECT_NE(line.find("Stored"), std::string::npos) << listing;
  // The blank before the name makes sure that it is the whole name and not the end of a longer
  // one.
  EXPECT_TRUE(line.ends_with(" mimetype")) << listing;
}

}  // namespace
